/*
 * Does the calculations behind the order list: cache keys, filtering, paging, table measurements
 * and the header line. Filtering yields positions in the original list, which the search index
 * shares, so an index is valid only for the exact list it was built from. The layout's row count
 * is meant to feed the page calculation, which turns it into a half-open range of rows. Nothing
 * here keeps state between calls apart from the index, which its caller holds.
 */
#include "orders/OrderListLogic.h"

#include "ui/Folding.h"
#include "ui/dates/StoreTime.h"

#include <algorithm>
#include <numeric>
#include <cmath>

namespace quoven {

QString ordersKeyOf(const QString &from, const QString &to, const QString &status)
{
    return from + u'|' + to + u'|' + status;
}

// Must equal ordersKeyOf with an empty status, trailing separator included, or the two would name
// different entries.
QString ordersKeyAllStatusesOf(const QString &from, const QString &to)
{
    return from + u'|' + to + u'|';
}

namespace {

// A remote order matches only the remote filter, even if it carries a table number equal to the
// one asked for.
bool tableFilterKeeps(const OrderSummary &order, const QString &tableFilter)
{
    if (tableFilter.isEmpty())
        return true;
    if (tableFilter == remoteTableFilter)
        return order.isRemote;
    return !order.isRemote && order.tableNumber == tableFilter;
}

// Lets "#12" find order 12. Only the first # is removed, and only for the number; table and
// customer are still searched with the query as typed.
QString numberQueryOf(const QString &foldedQuery)
{
    QString numberQuery = foldedQuery;
    const qsizetype hash = numberQuery.indexOf(u'#');
    if (hash >= 0)
        numberQuery.remove(hash, 1);
    return numberQuery;
}

}  // namespace

// The folding is done once per order here, so that matching a query is only substring checks.
OrderSearchIndex::OrderSearchIndex(const QList<OrderSummary> &orders)
{
    m_entries.reserve(size_t(orders.size()));
    for (const OrderSummary &order : orders) {
        m_entries.push_back(Entry{QString::number(order.orderNumber), foldVietnamese(order.tableNumber),
                                  foldVietnamese(order.customerName)});
    }
}

// The query must already be folded the way the entries are, as it is not folded again here.
bool OrderSearchIndex::matchesQuery(qsizetype index, const QString &foldedQuery, const QString &numberQuery) const
{
    if (foldedQuery.isEmpty())
        return true;
    const Entry &entry = m_entries[size_t(index)];
    return entry.number.contains(numberQuery) || entry.table.contains(foldedQuery)
        || entry.customer.contains(foldedQuery);
}

QList<qsizetype> narrowOrders(const QList<OrderSummary> &orders, const OrderSearchIndex &index,
                              const QString &tableFilter, const QString &foldedQuery)
{
    QList<qsizetype> kept;
    // With no filter at all, every position is returned in order without looking at the orders.
    if (tableFilter.isEmpty() && foldedQuery.isEmpty()) {
        kept.resize(orders.size());
        std::iota(kept.begin(), kept.end(), qsizetype(0));
        return kept;
    }
    const QString numberQuery = numberQueryOf(foldedQuery);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (tableFilterKeeps(orders.at(i), tableFilter) && index.matchesQuery(i, foldedQuery, numberQuery))
            kept.append(i);
    }
    return kept;
}

// Builds a fresh index on each call, so repeated searches over one list are cheaper through the
// overload that takes an index.
QList<OrderSummary> narrowOrders(const QList<OrderSummary> &orders, const QString &tableFilter,
                                 const QString &foldedQuery)
{
    const OrderSearchIndex index(orders);
    QList<OrderSummary> out;
    for (qsizetype i : narrowOrders(orders, index, tableFilter, foldedQuery))
        out.append(orders.at(i));
    return out;
}

// Pages count from 0. Page 5 of 10 collects 0, 9, 5, 4, 6 and yields 0, gap, 4, 5, 6, gap, 9.
QList<int> pagerSlots(int page, int pageCount)
{
    if (pageCount <= 0)
        return {};
    QList<int> pages{0, pageCount - 1, page};
    if (page - 1 >= 0)
        pages.append(page - 1);
    if (page + 1 <= pageCount - 1)
        pages.append(page + 1);
    std::sort(pages.begin(), pages.end());
    // std::unique drops only adjacent repeats, so it relies on the sort. Repeats arise near the
    // ends: page 0 of 1 puts 0 in three times.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    QList<int> entries;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && pages[i] - pages[i - 1] > 1)
            entries.append(pagerGap);
        entries.append(pages[i]);
    }
    return entries;
}

OrdersTableLayout OrdersTableLayout::forHeight(double height, bool wide)
{
    OrdersTableLayout l;
    l.wide = wide;
    l.cellPadding = wide ? 24 : 14;
    l.rowHeight = wide ? 78 : 99;
    l.headerHeight = wide ? 38 + 16 : 34 + 16;
    l.available = std::max(0.0, height - l.headerHeight - pagerHeight);
    // At least three rows are planned however low the window is. In the wide layout 600 available
    // gives floor(612 / 78) = 7 rows.
    l.rowsPerPage = std::max(3, int(std::floor((12 + l.available) / l.rowHeight)));
    // The rows share the whole available height, so 7 rows in 600 get about 85.7 each. With the
    // minimum of three rows a slot can be smaller than rowHeight.
    l.rowSlot = std::max(1.0, l.available / l.rowsPerPage);
    l.scrollsAsWhole = height < l.headerHeight + pagerHeight + l.rowHeight;
    return l;
}

// An index past the end is pulled back to the last page, as when a filter shortens the list. With
// 45 orders, 20 rows and index 7 the page is 2, covering 40 up to but not including 45.
OrdersPage OrdersPage::of(qsizetype orderCount, int rowsPerPage, int pageIndex)
{
    OrdersPage p;
    const int rows = std::max(1, rowsPerPage);
    // Subtracting 1 keeps a full last page from adding an empty one: 40 orders at 20 rows give 39
    // / 20 = 1, so two pages. No orders still count as one page, with an empty range.
    const int lastPage = orderCount > 0 ? int((orderCount - 1) / rows) : 0;
    p.pageCount = lastPage + 1;
    p.page = std::clamp(pageIndex, 0, lastPage);
    p.first = std::min<qsizetype>(qsizetype(rows) * p.page, orderCount);
    p.end = std::min<qsizetype>(p.first + rows, orderCount);
    return p;
}

bool isRunningOrder(const QString &status)
{
    return status == u"PENDING" || status == u"PREPARING" || status == u"READY";
}

std::optional<QString> ordersHeaderSummary(const AsyncValue<QList<OrderSummary>> &allStatuses, const QString &from,
                                           const QString &to, const QString &today, int windowWidth,
                                           const AppLocalizations &texts)
{
    // An error hides the summary even when an earlier value is still held beside it.
    if (!allStatuses.hasValue() || allStatuses.hasError())
        return std::nullopt;
    const QList<OrderSummary> &orders = *allStatuses.value;
    const qsizetype running = std::count_if(orders.begin(), orders.end(),
                                            [](const OrderSummary &o) { return isRunningOrder(o.status); });
    const QString n = QString::number(orders.size());
    const QString m = QString::number(running);
    // The "today" wording needs a range of just that one day and a window at least 600 wide;
    // otherwise the shorter text is used.
    const bool todayOnly = from == to && from == today && windowWidth >= 600;
    if (todayOnly)
        return pickText(texts, n + QStringLiteral(" đơn hôm nay · ") + m + QStringLiteral(" đang chạy"),
                        n + QStringLiteral(" orders today · ") + m + QStringLiteral(" running"));
    return pickText(texts, n + QStringLiteral(" đơn · ") + m + QStringLiteral(" đang chạy"),
                    n + QStringLiteral(" orders · ") + m + QStringLiteral(" running"));
}

}  // namespace quoven
