#pragma once

#include "core/state/Providers.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace quoven {

// The owner's home page: today against yesterday, the 7- or 30-day revenue
// chart, recent orders, low stock, who is on shift and the HR items waiting.
// It only reads; every action navigates or opens another area's dialog
// through the hooks the shell gives it.
class DashboardScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<void(const QString &location)> navigate;
        // The owner-profile banner of the staff area (none: no banner).
        std::function<QWidget *(ProviderContainer &, QWidget *parent)> ownerProfileBanner;
        // The clock-in review of the attendance area for a date range; none
        // sends the user to the attendance page instead.
        std::function<void(QWidget *context, const QDate &from, const QDate &to)> openClockInReview;
    };

    DashboardScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    // Whether the seen flag was already set when this dashboard opened (its
    // motions then start at their end).
    bool shownAtOpen() const { return m_shownAtOpen; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void followSeriesKey();
    void markSeenAfterFrame();
    QWidget *buildKpiGrid(bool wide);
    QWidget *buildRevenueCard(bool wide);
    QWidget *buildHrCard();
    QWidget *buildRecentOrdersCard(int width);

    ProviderContainer &m_container;
    Settings m_settings;
    bool m_shownAtOpen = false;
    bool m_markScheduled = false;
    bool m_rebuildPending = false;
    int m_builtWidth = -1;
    QString m_seriesKey;
    Subscription m_seriesSubscription;
    QScrollArea *m_scroll = nullptr;
};

}  // namespace quoven
