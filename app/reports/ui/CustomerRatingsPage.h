#pragma once

#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QStackedWidget;

namespace quoven {

class ChoicePill;
class CustomerCommentsTab;
class DateRangeBar;
class PageRefresh;

// The customer ratings at "/hr/reviews": the reports bar, the pills
// "Khách nhận xét" / "Customer comments" and "Hiệu suất" / "Performance",
// the range (on Performance only), then both tab bodies, only the selected
// one shown, each keeping its state. Tab and range start anew each time the
// page is made: the comments, and the last 30 days of the PC's calendar.
class CustomerRatingsPage final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // Replaces the location (the section bar's other reports).
        std::function<void(const QString &location)> replaceLocation;
        // The performance body of another area, made for a range, and how it
        // is moved to a new range.
        std::function<QWidget *(ProviderContainer &container, const QString &from, const QString &to)> performanceView;
        std::function<void(QWidget *view, const QString &from, const QString &to)> setPerformanceRange;
    };

    CustomerRatingsPage(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    int tab() const { return m_tab; }
    void selectTab(int index);
    QString from() const { return m_from; }
    QString to() const { return m_to; }
    void setRange(const QString &from, const QString &to);

    QList<ChoicePill *> tabPills() const;
    DateRangeBar *rangeBar() const { return m_rangeBar; }
    CustomerCommentsTab *commentsBody() const { return m_comments; }
    QWidget *performanceBody() const { return m_performance; }
    QStackedWidget *bodies() const { return m_bodies; }
    PageRefresh *pageRefresh() const { return m_refresh; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPills();

    ProviderContainer &m_container;
    Settings m_settings;
    AppLocalizations m_texts;
    int m_tab = 0;
    QString m_from;
    QString m_to;
    QHBoxLayout *m_pillRow = nullptr;
    QList<QPointer<ChoicePill>> m_pills;
    DateRangeBar *m_rangeBar = nullptr;
    QWidget *m_header = nullptr;
    QStackedWidget *m_bodies = nullptr;
    CustomerCommentsTab *m_comments = nullptr;
    QPointer<QWidget> m_performance;
    PageRefresh *m_refresh = nullptr;
};

}  // namespace quoven
