#pragma once

#include "core/state/ProviderContainer.h"
#include "reports/ui/DaypartCard.h"
#include "reports/ui/ProductTrendsCard.h"
#include "reports/ui/ShiftAnalysisCard.h"
#include "reports/ui/WeekdayCard.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class DateRangeBar;

// "/reports/analytics": the reports bar with the range control (at most 365
// days), then the four cards for that range, 16 px apart. Opens on the 28
// store days ending today; a new range builds the cards again for it,
// keeping the weekdays picked and the heat-map switch.
class AnalyticsReportScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<void(const QString &)> replaceLocation{};
    };

    AnalyticsReportScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    void setRange(const QString &from, const QString &to);

    DateRangeBar *rangeBar() const { return m_rangeBar; }
    DaypartCard *daypartCard() const { return m_daypart; }
    WeekdayCard *weekdayCard() const { return m_weekday; }
    ProductTrendsCard *trendsCard() const { return m_trends; }
    ShiftAnalysisCard *shiftCard() const { return m_shifts; }

    // The page's refresh: every member of the four families reloads; it
    // does not wait for them.
    static QCoro::Task<> refreshAnalyticsReport(ProviderContainer *container);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildCards();

    ProviderContainer &m_container;
    Settings m_settings;
    QString m_from;
    QString m_to;
    QList<int> m_weekdays;
    bool m_heatmap = false;
    DateRangeBar *m_rangeBar = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QPointer<QWidget> m_cardsBox;
    QPointer<DaypartCard> m_daypart;
    QPointer<WeekdayCard> m_weekday;
    QPointer<ProductTrendsCard> m_trends;
    QPointer<ShiftAnalysisCard> m_shifts;
};

}  // namespace quoven
