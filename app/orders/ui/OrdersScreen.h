#pragma once

#include "orders/DiningTable.h"
#include "orders/OrderRecords.h"
#include "reports/UnpaidOrders.h"
#include "core/state/Providers.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace quoven {

class ChipBar;
class ChoicePill;
class DateRangeBar;
class OrdersListArea;
class PressScaleButton;

// The page at "/orders": the store's orders for a date range, narrowed by a
// status pill, by a table or the remote channel and by the shell's page
// search; the unpaid-orders link; every order opens in its detail dialog.
class OrdersScreen final : public QWidget
{
    Q_OBJECT
public:
    // What the shell hands the page: its search text, its header subtitle
    // and the way to the create-order page.
    struct Settings
    {
        const StateProvider<QString> *searchText = nullptr;
        const StateProvider<std::optional<QString>> *headerSubtitle = nullptr;
        std::function<void()> openCreateOrder;
    };
    OrdersScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~OrdersScreen() override;

    QString fromDate() const { return m_from; }
    QString toDate() const { return m_to; }
    QString statusFilter() const { return m_status; }
    QString tableFilter() const { return m_table; }
    int pageIndex() const { return m_pageIndex; }
    bool isTablePanelOpen() const { return m_tablePanelOpen; }
    bool isDatePanelOpen() const { return m_datePanelOpen; }
    QString ordersKey() const;
    QString ordersKeyAllStatuses() const;
    OrdersListArea *listArea() const { return m_list; }
    QWidget *tablePanel() const { return m_tablePanel; }
    QWidget *datePanel() const { return m_datePanel; }

    void setStatusFilter(const QString &status);
    void setTableFilter(const QString &table);
    void setDateRange(const QString &from, const QString &to);
    void setPageIndex(int page);
    void openTablePanel();
    void openDatePanel();
    // The header text the page publishes now (none while the list loads or
    // after a failed load).
    std::optional<QString> headerSummary() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The table and date flyouts closed; while the page goes, without their
    // closing reaching back into it.
    void closeFlyouts(bool pageGoing);
    // The page's texts in the language now in use, its state kept.
    void retext();
    void subscribeLists();
    void pushListInputs();
    void buildFilterBar();
    // The status pills beside the buttons while every pill fits there at its
    // whole text, else on a line of their own above them.
    void placePills(bool force);
    void refreshFilterBar();
    void refreshUnpaidLink();
    void scheduleHeaderSummary();
    void invalidateLists();
    QString tableButtonLabel() const;
    int widthBand() const;

    ProviderContainer &m_container;
    Settings m_settings;
    QString m_from;
    QString m_to;
    QString m_status;
    QString m_table;
    int m_pageIndex = 0;
    bool m_tablePanelOpen = false;
    bool m_datePanelOpen = false;
    QString m_searchText;

    AsyncValue<QList<OrderSummary>> m_filtered;
    AsyncValue<QList<OrderSummary>> m_allStatuses;
    AsyncValue<QList<DiningTable>> m_tables;
    AsyncValue<UnpaidOrdersSummary> m_unpaid;
    Subscription m_filteredSub;
    Subscription m_allSub;
    QString m_filteredKey;
    QString m_allKey;

    QWidget *m_filterBar = nullptr;
    QVBoxLayout *m_filterRows = nullptr;
    QHBoxLayout *m_pillsLine = nullptr;
    QHBoxLayout *m_filterLine = nullptr;
    bool m_pillsOwnLine = false;
    ChipBar *m_pillStrip = nullptr;
    QList<ChoicePill *> m_pills;
    PressScaleButton *m_tableButton = nullptr;
    DateRangeBar *m_dateBar = nullptr;
    QWidget *m_createButton = nullptr;
    OrdersListArea *m_list = nullptr;
    QWidget *m_unpaidBox = nullptr;
    PressScaleButton *m_unpaidLink = nullptr;
    QPointer<QWidget> m_tablePanel;
    QPointer<QWidget> m_datePanel;
    int m_band = -1;
    bool m_summaryScheduled = false;
};

}  // namespace quoven
