#pragma once

#include "core/state/Providers.h"
#include "reports/DashboardSummary.h"
#include "reports/SalesReport.h"
#include "ui/NewRowsTracker.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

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
        // Opens one of the recent orders by its number (the orders area's
        // detail); none leaves the rows without an action.
        std::function<void(QWidget *context, qint64 orderNumber)> openOrder;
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
    void followFlaggedMonth();
    void markSeenAfterFrame();
    QWidget *buildKpiGrid(bool wide);
    QWidget *buildRevenueCard(bool wide);
    QWidget *buildHrCard();
    QWidget *buildRecentOrdersCard(int width);

    // A part of the page built for the same inputs is moved into the next
    // page instead of being built again, so that a reload of another list
    // does not cut its motion short (or replay it).
    struct KeptPart
    {
        QPointer<QWidget> widget;
        QString inputs;  // what it was built for, besides the values below
    };

    ProviderContainer &m_container;
    Settings m_settings;
    KeptPart m_keptKpis;
    std::optional<DashboardSummary> m_keptKpisSummary;
    KeptPart m_keptRevenue;
    std::optional<SalesSeries> m_keptRevenueSeries;
    KeptPart m_keptRecent;
    std::optional<QList<RecentOrder>> m_keptRecentOrders;
    // The recent orders seen so far, over rebuilds: rows that arrive later
    // settle in.
    NewRowsState m_recentRows;
    bool m_entrancePlayed = false;
    bool m_countUpStarted = false;
    bool m_chartRevealStarted = false;
    bool m_shownAtOpen = false;
    bool m_markScheduled = false;
    bool m_rebuildPending = false;
    int m_builtWidth = -1;
    QString m_seriesKey;
    Subscription m_seriesSubscription;
    QString m_flaggedMonth;
    Subscription m_flaggedSubscription;
    QPointer<NewRowsTracker> m_recentTracker;
    QPointer<QWidget> m_buildingPage;
    QScrollArea *m_scroll = nullptr;
    // The scroll area's content for the screen's life; each build's page
    // is swapped inside it.
    QWidget *m_pageHolder = nullptr;
};

}  // namespace quoven
