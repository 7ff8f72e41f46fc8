#pragma once

#include "reports/SalesReport.h"
#include "core/state/AsyncValue.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class DateRangeBar;
class PageRefresh;
class SalesChartsBlock;
class SalesSummaryBlock;
class SalesSummaryView;

// The sales report at "/reports": the day's or range's figures, revenue
// over time, top sellers, payment methods and, last, how customers rated
// each dish. The range starts on the PC's today each time the page is made.
class SalesReportScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // Replaces the location (the section bar's other reports).
        std::function<void(const QString &location)> replaceLocation;
        // The dish-ratings block of another area, made for a range, and how
        // it is moved to a new range (it keeps its own sort meanwhile).
        std::function<QWidget *(ProviderContainer &container, const QString &from, const QString &to)> dishRatingsBlock;
        std::function<void(QWidget *block, const QString &from, const QString &to)> setDishRatingsRange;
    };

    SalesReportScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    void setRange(const QString &from, const QString &to);
    PageRefresh *pageRefresh() const { return m_refresh; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();

    ProviderContainer &m_container;
    Settings m_settings;
    AppLocalizations m_texts;
    QString m_from;
    QString m_to;
    PageRefresh *m_refresh = nullptr;
    DateRangeBar *m_rangeBar = nullptr;
    SalesSummaryBlock *m_summary = nullptr;
    SalesChartsBlock *m_charts = nullptr;
    QPointer<QWidget> m_dishRatings;
    QString m_subscribedKey;
    Subscription m_dailySub;
    Subscription m_seriesSub;
    Subscription m_sellersSub;
    Subscription m_mixSub;
};

// The figures of the range: revenue with paid revenue and orders, plus
// guests and the average order from 900 of its own width; the offline note
// under them.
class SalesSummaryBlock final : public QWidget
{
    Q_OBJECT
public:
    SalesSummaryBlock(AppLocalizations texts, std::function<void()> retry, QWidget *parent = nullptr);
    void setValue(const AsyncValue<DailySalesSummary> &value);

private:
    SalesSummaryView *m_view;
};

// The series card, and the top sellers with the payment mix beside them from
// 900 of its own width (no payment mix below that). Each card fails on its
// own; a payment mix refused with 403 is not shown at all.
class SalesChartsBlock final : public QWidget
{
    Q_OBJECT
public:
    struct Retries
    {
        std::function<void()> series;
        std::function<void()> sellers;
        std::function<void()> mix;
    };
    SalesChartsBlock(AppLocalizations texts, Retries retries, QWidget *parent = nullptr);

    void setSeries(const AsyncValue<SalesSeries> &value);
    void setSellers(const AsyncValue<QList<BestSeller>> &value);
    void setMix(const AsyncValue<PaymentMix> &value);
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *seriesCard() const;
    QWidget *sellersCard() const;
    QWidget *mixCard() const;

    AppLocalizations m_texts;
    Retries m_retries;
    AsyncValue<SalesSeries> m_series;
    AsyncValue<QList<BestSeller>> m_sellers;
    AsyncValue<PaymentMix> m_mix;
    bool m_wide = false;
    QVBoxLayout *m_column;
};

}  // namespace quoven
