#pragma once

#include "orders/OrderListLogic.h"
#include "orders/OrderRecords.h"
#include "core/state/AsyncValue.h"
#include "ui/NewRowsTracker.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class OrdersDataFace;
class ProviderContainer;
template<class T>
class AsyncValueView;

// What the orders screen hands its list at every change.
struct OrdersListInputs
{
    AsyncValue<QList<OrderSummary>> list;
    QString ordersKey;
    QString tableFilter;
    QString query;      // folded and trimmed
    QString rawSearch;  // as typed
    int pageIndex = 0;
};

// The list area of the orders screen: loading, failure and data faces over
// the status-filtered list; the data face narrows by table and search and
// shows cards below 600 px, else the paged table (wide from 900 px).
class OrdersListArea final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<void(int)> setPageIndex;
        std::function<void()> onRetry;
        std::function<void(const QString &orderId)> openOrder;
    };
    OrdersListArea(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~OrdersListArea() override;

    void setInputs(const OrdersListInputs &inputs);
    // Every face made again in the language now in use, the inputs and the
    // card list's place kept.
    void retext();
    const OrdersListInputs &inputs() const { return m_inputs; }
    // The data face on screen, if any.
    OrdersDataFace *dataFace() const;

private:
    friend class OrdersDataFace;
    AsyncValueView<QList<OrderSummary>> *makeView();
    ProviderContainer &m_container;
    Settings m_settings;
    OrdersListInputs m_inputs;
    AsyncValueView<QList<OrderSummary>> *m_view = nullptr;
    QPointer<OrdersDataFace> m_face;
    // Kept across data faces, so rows brought by a reload are highlighted.
    NewRowsState m_rowsState;
    // Where the card list was, kept across data faces: a reload (a new order
    // in a busy hour) leaves the owner at the same card with the same number
    // of cards built; other filters start at the top.
    struct CardsPlace
    {
        QString scope;
        int built = 0;
        QString anchorId;     // the first card in view
        int anchorOffset = 0; // how far the view starts below its top
        int scroll = 0;
    };
    CardsPlace m_cardsPlace;
};

// The data face: the stale line, then the empty state, the card list or the
// table view with its pager.
class OrdersDataFace final : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { cards, table, wideTable, empty };

    OrdersDataFace(OrdersListArea *area, std::shared_ptr<const QList<OrderSummary>> orders, bool stale);
    void applyFilters();

    Mode mode() const { return m_mode; }
    const QList<qsizetype> &kept() const { return m_kept; }
    const QList<OrderSummary> &orders() const { return *m_orders; }
    // The table view's arithmetic of the current height (table modes only).
    const OrdersTableLayout &tableLayout() const { return m_layout; }
    const OrdersPage &shownPage() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Mode modeFor(int width) const;
    void rebuild();
    void buildCards();
    void appendCards(int count);
    void buildTable();
    void fillTableRows();
    QWidget *makePager();
    QString rowsScopeKey() const;
    void narrow();
    void saveRowsState(NewRowsTracker *tracker);
    friend class OrdersListArea;
    // Card mode: notes where the list is, before a new list replaces it.
    void saveCardsPlace();
    void restoreCardsPlace();
    QWidget *cardRow(int k) const;

    OrdersListArea *m_area;
    std::shared_ptr<const QList<OrderSummary>> m_orders;
    // Folded texts, made at the first search of this list.
    std::optional<OrderSearchIndex> m_index;
    bool m_stale;
    QList<qsizetype> m_kept;
    Mode m_mode = Mode::empty;
    bool m_built = false;
    OrdersTableLayout m_layout;
    OrdersPage m_page;
    QWidget *m_staleLine = nullptr;
    QPointer<QWidget> m_body;
    // Table mode: the card whose height sets the rows per page.
    QPointer<QWidget> m_tableCard;
    QPointer<QWidget> m_rowsHost;
    QPointer<QWidget> m_pagerHost;
    // Card mode: cards are built as the list scrolls.
    QPointer<QWidget> m_cardColumn;
    int m_cardsBuilt = 0;
    bool m_restoringPlace = false;
    QString m_builtKey;
};

}  // namespace quoven
