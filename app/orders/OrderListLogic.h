#pragma once

#include "orders/OrderRecords.h"
#include "core/state/AsyncValue.h"
#include "core/texts/AppTexts.h"
#include "ui/dates/StoreTime.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quoven {


// The list keys of the orders screen.
QString ordersKeyOf(const QString &from, const QString &to, const QString &status);
QString ordersKeyAllStatusesOf(const QString &from, const QString &to);

// The table filter value of remote orders.
inline const QString remoteTableFilter = QStringLiteral("REMOTE");

// The folded texts the search compares, made once per loaded list so that a
// keystroke over thousands of orders folds nothing but the query.
class OrderSearchIndex
{
public:
    OrderSearchIndex() = default;
    explicit OrderSearchIndex(const QList<OrderSummary> &orders);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // Whether order `index` matches the folded query; `numberQuery` is the
    // query with its first "#" removed, compared with the order number.
    bool matchesQuery(qsizetype index, const QString &foldedQuery, const QString &numberQuery) const;

private:
    struct Entry
    {
        QString number;
        QString table;
        QString customer;
    };
    std::vector<Entry> m_entries;
};

// The orders kept by the table filter and the search query (folded and
// trimmed), in the server's order. `index` must be built from `orders`.
QList<qsizetype> narrowOrders(const QList<OrderSummary> &orders, const OrderSearchIndex &index,
                              const QString &tableFilter, const QString &foldedQuery);
// The same without a prepared index (folds as it goes).
QList<OrderSummary> narrowOrders(const QList<OrderSummary> &orders, const QString &tableFilter,
                                 const QString &foldedQuery);

// One entry of the pager: a page index, or a gap mark (-1).
inline constexpr int pagerGap = -1;
// 0, P−1, p−1, p, p+1 within range, ascending, with a gap between
// neighbours more than 1 apart: P = 10, p = 5 gives 0 … 4 5 6 … 9.
QList<int> pagerSlots(int page, int pageCount);

// The table view's sizes for a card of height H.
struct OrdersTableLayout
{
    bool wide = false;
    int cellPadding = 14;
    int rowHeight = 99;
    int headerHeight = 50;
    static constexpr int pagerHeight = 40;
    double available = 0;
    int rowsPerPage = 3;
    double rowSlot = 1;
    // The header, one row and the pager do not fit: everything scrolls as one.
    bool scrollsAsWhole = false;

    static OrdersTableLayout forHeight(double height, bool wide);
};

// The page shown for `pageIndex` among n orders (clamped, the index itself
// left alone) and the range of orders on it.
struct OrdersPage
{
    int page = 0;
    int pageCount = 1;
    qsizetype first = 0;
    qsizetype end = 0;  // one past the last
    static OrdersPage of(qsizetype orderCount, int rowsPerPage, int pageIndex);
};

// "N đơn hôm nay · M đang chạy" / "N orders · M running": none while the
// list loads for the first time or while its last load failed.
std::optional<QString> ordersHeaderSummary(const AsyncValue<QList<OrderSummary>> &allStatuses, const QString &from,
                                           const QString &to, const QString &today, int windowWidth,
                                           const AppLocalizations &texts);

// Running: pending, preparing or ready.
bool isRunningOrder(const QString &status);

}  // namespace quoven
