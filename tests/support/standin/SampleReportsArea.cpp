/*
 * Answers the report requests of the sample store: a dashboard and four reports over a date range.
 * installReportsArea registers the routes; a handler checks access first, then reads the dates if
 * the report takes them, and then hands the orders to a function that folds them into JSON.
 * Nothing is kept between requests, so a change to the orders or clock-ins shows in the next
 * reply. The totals take their orders from reportsOrdersIn, which filters by date and cancellation
 * in one place, while the dashboard's recent orders read the list directly. Without order data the
 * reports answer with zeros or empty lists.
 */
#include "SampleAreas.h"
#include "SampleOrdersArea.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QTimeZone>
#include <algorithm>
#include <optional>

namespace quoven::standin {

namespace {

// The reports of the sample store, worked out from the sample orders at each
// request so that they agree with "/orders": revenue counts every order that
// is not cancelled, paid revenue the paid ones. Dates are store dates
// (UTC+7).

const QTimeZone &reportsStoreZone()
{
    // A fixed offset of 7 * 3600 = 25200 seconds has no daylight saving and needs no time zone
    // database. The zone is built at the first call, and the returned reference stays valid after
    // that.
    static const QTimeZone zone(7 * 3600);
    return zone;
}

// Read in UTC and then moved to the store zone, so the day and hour do not depend on the zone of
// the machine. At 18:30 UTC on 1 March this gives 01:30 on 2 March.
QDateTime reportsNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(reportsStoreZone());
}

// Puts an order on the same clock as reportsNow, so its day and hour can be compared with today's.
// A missing or unreadable created_at gives an invalid time, whose date sorts below any real one,
// and reportsOrdersIn then leaves the order out.
QDateTime reportsOrderTime(const QJsonObject &order)
{
    return QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODate)
        .toTimeZone(reportsStoreZone());
}

// Only the exact text CANCELLED leaves an order out. A missing status reads as an empty string, so
// that order still counts.
bool reportsCounts(const QJsonObject &order)
{
    return order.value(QStringLiteral("status")).toString() != u"CANCELLED";
}

// Guests are not on the sample orders: a table order seats one to four, a
// delivery is one.
qint64 reportsGuestsOf(const QJsonObject &order)
{
    if (order.value(QStringLiteral("is_remote")).toBool())
        return 1;
    // Derived from the order number, so an order has the same guest count in every report: number
    // 7 gives 1 + 7 % 4 = 4, number 8 gives 1 + 0 = 1.
    return 1 + order.value(QStringLiteral("order_number")).toInteger() % 4;
}

Reply reportsForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// The owner, or an account of this store holding "reports".
std::optional<Reply> refuseReportsAccess(const SampleStore &store, const RecordedRequest &request)
{
    // A returned reply means stop and send it; an empty optional means go on. The account is
    // checked first, since the store and permission tests below read it.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // This comes before the role test, so an owner account is also refused the reports of a store
    // other than its own.
    if (request.param(QStringLiteral("storeId")) != account->storeId)
        return reportsForbidden();
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("reports")))
        return reportsForbidden();
    return std::nullopt;
}

// A span of store dates with both ends included, so one day has from equal to to. The users of a
// range rely on from not being later than to, which reportsRangeOf checks for requests.
struct ReportsRange
{
    QDate from;
    QDate to;
};

// "from" and "to" as "yyyy-MM-dd", today when empty; none for a date that
// does not read or a range that runs backwards.
std::optional<ReportsRange> reportsRangeOf(const RecordedRequest &request)
{
    // Today is read once, so two empty ends get the same date even when midnight passes during the
    // request.
    const QDate today = reportsNow().date();
    const auto read = [&](const char *key) -> std::optional<QDate> {
        const QString text = request.queryValue(QString::fromLatin1(key));
        if (text.isEmpty())
            return today;
        // A text in another format, or a day the calendar does not have such as 2024-02-30, gives
        // an invalid date and so no range.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return std::nullopt;
        return date;
    };
    const std::optional<QDate> from = read("from");
    const std::optional<QDate> to = read("to");
    // An empty end has already become today here, so a single given end can fail too. If today is
    // 10 May, a lone "to" of 1 May leaves from at 10 May and is refused, while a lone "from" of 1
    // May gives 1 to 10 May.
    if (!from || !to || *from > *to)
        return std::nullopt;
    return ReportsRange{*from, *to};
}

Reply reportsBadRange()
{
    return Reply::refusal(400, QStringLiteral("INVALID_RANGE"),
                          {QStringLiteral("Ngày bắt đầu và ngày kết thúc phải là ngày, bắt đầu trước kết thúc."),
                           QStringLiteral("from and to must be dates, from before to")});
}

// Returns pointers into data.orders instead of copies. The data must outlive the list and its
// orders must not change while the list is in use. The orders keep their stored sequence.
QList<const QJsonObject *> reportsOrdersIn(const SampleOrdersData &data, const ReportsRange &range)
{
    QList<const QJsonObject *> found;
    for (const QJsonObject &order : data.orders) {
        const QDate day = reportsOrderTime(order).date();
        if (day >= range.from && day <= range.to && reportsCounts(order))
            found.append(&order);
    }
    return found;
}

// Totals for one store day, made by passing that day as both ends of a range. The dashboard uses
// it for today, for yesterday and for the points of its series.
QJsonObject reportsDayTotals(const SampleOrdersData &data, const QDate &day)
{
    qint64 revenue = 0;
    qint64 orders = 0;
    qint64 guests = 0;
    for (const QJsonObject *order : reportsOrdersIn(data, {day, day})) {
        // Amounts are cut to whole numbers one order at a time, before they are added.
        revenue += qint64(order->value(QStringLiteral("total_amount")).toDouble());
        guests += reportsGuestsOf(*order);
        ++orders;
    }
    // The average is a whole-number division: 100000 over 3 orders gives 33333. The test on orders
    // keeps an empty day from dividing by zero.
    return QJsonObject{{QStringLiteral("revenue"), revenue},
                       {QStringLiteral("orders"), orders},
                       {QStringLiteral("guests"), guests},
                       {QStringLiteral("avg"), orders > 0 ? revenue / orders : 0}};
}

QString reportsItemsSummary(const QJsonObject &order)
{
    QStringList parts;
    for (const QJsonValue &line : order.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = line.toObject();
        // Builds text such as "2× Tea". The quantity is filled in first and the name last, so a
        // percent sign followed by a digit in a name is not taken for a placeholder by a later arg
        // call.
        parts.append(QStringLiteral("%1× %2").arg(item.value(QStringLiteral("quantity")).toInteger())
                         .arg(item.value(QStringLiteral("item_name")).toString()));
    }
    return parts.join(QStringLiteral(", "));
}

// Who is on shift: the sample staff's clock-ins still open, as the staff
// pages show them (names, positions, times), earliest first; then the shift
// running now and the one after it.
void reportsAddShifts(QJsonObject &reply, const QDateTime &now, const QJsonArray &worked)
{
    QList<QJsonObject> open;
    for (const QJsonValue &value : worked) {
        const QJsonObject row = value.toObject();
        // The missing key is what marks a clock-in as open. A row that has clock_out_at counts as
        // closed whatever its value is.
        if (!row.contains(QStringLiteral("clock_out_at")))
            open.append(row);
    }
    // The times are parsed before they are compared, because texts with different UTC offsets
    // would not sort by the moment they name.
    std::sort(open.begin(), open.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return QDateTime::fromString(a.value(QStringLiteral("clock_in_at")).toString(), Qt::ISODate)
            < QDateTime::fromString(b.value(QStringLiteral("clock_in_at")).toString(), Qt::ISODate);
    });
    QJsonArray onShift;
    for (const QJsonObject &row : std::as_const(open)) {
        onShift.append(QJsonObject{{QStringLiteral("name"), row.value(QStringLiteral("staff_name"))},
                                   {QStringLiteral("position"), row.value(QStringLiteral("position_name"))},
                                   {QStringLiteral("clock_in_at"), row.value(QStringLiteral("clock_in_at"))}});
    }
    reply.insert(QStringLiteral("on_shift"), onShift);
    // The day splits at 6, 14 and 22 with the start hour included: 13:59 is still the morning
    // shift, 14:00 the afternoon one. The names, start times and assigned counts are fixed sample
    // values, not worked out from the clock-ins.
    const int hour = now.time().hour();
    QString current;
    QJsonObject next;
    if (hour >= 6 && hour < 14) {
        current = QStringLiteral("Ca sáng");
        next = {{QStringLiteral("name"), QStringLiteral("Ca chiều")}, {QStringLiteral("start_time"), QStringLiteral("14:00")},
                {QStringLiteral("is_tomorrow"), false}, {QStringLiteral("assigned_count"), 3}};
    } else if (hour >= 14 && hour < 22) {
        current = QStringLiteral("Ca chiều");
        next = {{QStringLiteral("name"), QStringLiteral("Ca sáng")}, {QStringLiteral("start_time"), QStringLiteral("06:00")},
                {QStringLiteral("is_tomorrow"), true}, {QStringLiteral("assigned_count"), 4}};
    } else {
        // No shift runs at night, so current stays empty. At 23 the 06:00 start falls on the next
        // date and is_tomorrow is true; at 3 it falls on the same date and is_tomorrow is false.
        next = {{QStringLiteral("name"), QStringLiteral("Ca sáng")}, {QStringLiteral("start_time"), QStringLiteral("06:00")},
                {QStringLiteral("is_tomorrow"), hour >= 22}, {QStringLiteral("assigned_count"), 4}};
    }
    reply.insert(QStringLiteral("current_shift_name"), current);
    reply.insert(QStringLiteral("next_shift"), next);
}

Reply reportsDashboard(const SampleOrdersData &data, const QJsonArray &worked)
{
    // One reading of the clock serves the totals, the series and the shifts, so they agree on the
    // day even around midnight.
    const QDateTime now = reportsNow();
    const QDate today = now.date();
    QJsonObject reply{{QStringLiteral("today"), reportsDayTotals(data, today)},
                      {QStringLiteral("yesterday"), reportsDayTotals(data, today.addDays(-1))}};
    QJsonArray series;
    // Counts down so that the seven points run from oldest to newest, ending with today. On 10 May
    // the labels go from 04/05 to 10/05, and a day without orders still gets a point with zeros.
    for (int back = 6; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        QJsonObject point = reportsDayTotals(data, day);
        point.remove(QStringLiteral("avg"));
        point.insert(QStringLiteral("label"), day.toString(QStringLiteral("dd/MM")));
        series.append(point);
    }
    reply.insert(QStringLiteral("series"), series);
    QJsonArray recent;
    // Takes the first eight orders as they are stored, with no sorting, date limit or status
    // filter. A cancelled order can therefore be listed here although the totals above leave it
    // out.
    for (const QJsonObject &order : data.orders) {
        if (recent.size() == 8)
            break;
        recent.append(QJsonObject{{QStringLiteral("number"), order.value(QStringLiteral("order_number"))},
                                  {QStringLiteral("total"), order.value(QStringLiteral("total_amount"))},
                                  {QStringLiteral("summary"), reportsItemsSummary(order)},
                                  {QStringLiteral("table_number"), order.value(QStringLiteral("table_number"))},
                                  {QStringLiteral("is_remote"), order.value(QStringLiteral("is_remote"))},
                                  {QStringLiteral("status"), order.value(QStringLiteral("status"))},
                                  {QStringLiteral("payment_status"), order.value(QStringLiteral("payment_status"))}});
    }
    reply.insert(QStringLiteral("recent_orders"), recent);
    reportsAddShifts(reply, now, worked);
    return Reply::json(reply);
}

// Hourly points for a one-day range, daily ones otherwise.
Reply reportsSalesSeries(const SampleOrdersData &data, const ReportsRange &range)
{
    const QList<const QJsonObject *> orders = reportsOrdersIn(data, range);
    QJsonArray points;
    const bool hourly = range.from == range.to;
    if (hourly) {
        // QMap keeps the hours sorted, and filling 6 to 22 in advance gives quiet hours a zero
        // point. An order outside those hours adds its own slot: one at 23:10 appears as "23h"
        // after "22h".
        QMap<int, std::pair<double, int>> byHour;
        for (int h = 6; h <= 22; ++h)
            byHour[h] = {0, 0};
        for (const QJsonObject *order : orders) {
            auto &slot = byHour[reportsOrderTime(*order).time().hour()];
            slot.first += order->value(QStringLiteral("total_amount")).toDouble();
            ++slot.second;
        }
        for (auto it = byHour.cbegin(); it != byHour.cend(); ++it)
            points.append(QJsonObject{{QStringLiteral("label"), QStringLiteral("%1h").arg(it.key(), 2, 10, QLatin1Char('0'))},
                                      {QStringLiteral("revenue"), it.value().first},
                                      {QStringLiteral("orders"), it.value().second}});
    } else {
        QHash<QDate, std::pair<double, int>> byDay;
        for (const QJsonObject *order : orders) {
            auto &slot = byDay[reportsOrderTime(*order).date()];
            slot.first += order->value(QStringLiteral("total_amount")).toDouble();
            ++slot.second;
        }
        // Walks the calendar instead of the hash, which has no useful order and holds just the
        // days with sales. For other days value() returns a pair of zeros, so the chart has no
        // gaps.
        for (QDate day = range.from; day <= range.to; day = day.addDays(1)) {
            const auto slot = byDay.value(day);
            points.append(QJsonObject{{QStringLiteral("label"), day.toString(QStringLiteral("dd/MM"))},
                                      {QStringLiteral("revenue"), slot.first},
                                      {QStringLiteral("orders"), slot.second}});
        }
    }
    return Reply::json(QJsonObject{{QStringLiteral("granularity"), hourly ? QStringLiteral("hour") : QStringLiteral("day")},
                                   {QStringLiteral("points"), points}});
}

Reply reportsPaymentMix(const SampleOrdersData &data, const ReportsRange &range)
{
    QMap<QString, std::pair<double, int>> byMethod;
    // The map is sorted by method name, so this separate list of names is what gets sorted by
    // revenue. A name is added when its method is first met, which keeps it free of duplicates.
    QStringList order;
    double total = 0;
    for (const QJsonObject *o : reportsOrdersIn(data, range)) {
        // Unpaid orders are skipped before anything is added, so total_revenue is the sum of the
        // methods listed and can be lower than the revenue of the sales series.
        if (o->value(QStringLiteral("payment_status")).toString() != u"PAID")
            continue;
        QString method = o->value(QStringLiteral("payment_method")).toString();
        if (method.isEmpty())
            method = QStringLiteral("UNKNOWN");
        if (!byMethod.contains(method))
            order.append(method);
        auto &slot = byMethod[method];
        slot.first += o->value(QStringLiteral("total_amount")).toDouble();
        ++slot.second;
        total += o->value(QStringLiteral("total_amount")).toDouble();
    }
    std::sort(order.begin(), order.end(),
              [&](const QString &a, const QString &b) { return byMethod.value(a).first > byMethod.value(b).first; });
    QJsonArray methods;
    for (const QString &method : order)
        methods.append(QJsonObject{{QStringLiteral("method"), method},
                                   {QStringLiteral("revenue"), byMethod.value(method).first},
                                   {QStringLiteral("orders"), byMethod.value(method).second}});
    return Reply::json(QJsonObject{{QStringLiteral("total_revenue"), total}, {QStringLiteral("methods"), methods}});
}

// Adds up order lines by item name, so lines with the same name merge even if their prices differ.
// Revenue is quantity times item_price, line by line: 2 at 30000 and 1 at 35000 give 3 sold for
// 95000. The order's total_amount is not used.
Reply reportsBestSellers(const SampleOrdersData &data, const ReportsRange &range)
{
    struct Sold
    {
        QString name;
        qint64 quantity = 0;
        double revenue = 0;
    };
    QHash<QString, Sold> byName;
    for (const QJsonObject *o : reportsOrdersIn(data, range)) {
        for (const QJsonValue &line : o->value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = line.toObject();
            const QString name = item.value(QStringLiteral("item_name")).toString();
            Sold &sold = byName[name];
            sold.name = name;
            const qint64 quantity = item.value(QStringLiteral("quantity")).toInteger();
            sold.quantity += quantity;
            sold.revenue += quantity * item.value(QStringLiteral("item_price")).toDouble();
        }
    }
    QList<Sold> ranked = byName.values();
    // Equal quantities fall back to the name, which is unique here as the hash key. Without that,
    // ties would come out in hash order, which can change from run to run.
    std::sort(ranked.begin(), ranked.end(), [](const Sold &a, const Sold &b) {
        return a.quantity != b.quantity ? a.quantity > b.quantity : a.name < b.name;
    });
    QJsonArray items;
    // mid() returns what there is when fewer than ten items were sold.
    for (const Sold &sold : ranked.mid(0, 10))
        items.append(QJsonObject{{QStringLiteral("name"), sold.name},
                                 {QStringLiteral("quantity_sold"), sold.quantity},
                                 {QStringLiteral("revenue"), sold.revenue}});
    return Reply::json(QJsonObject{{QStringLiteral("items"), items}});
}

// One pass fills three overlapping groups: the orders in the range, the paid ones and the offline
// ones. An order that is both paid and offline adds to all three.
Reply reportsDailySales(const SampleOrdersData &data, const ReportsRange &range)
{
    qint64 orders = 0, paidOrders = 0, guests = 0, offline = 0, mismatch = 0, notDeducted = 0;
    double gross = 0, paid = 0, offlineRevenue = 0;
    for (const QJsonObject *o : reportsOrdersIn(data, range)) {
        const double total = o->value(QStringLiteral("total_amount")).toDouble();
        ++orders;
        gross += total;
        guests += reportsGuestsOf(*o);
        if (o->value(QStringLiteral("payment_status")).toString() == u"PAID") {
            ++paidOrders;
            paid += total;
        }
        if (o->value(QStringLiteral("source")).toString() == u"OFFLINE") {
            ++offline;
            offlineRevenue += total;
            if (o->value(QStringLiteral("price_mismatch")).toBool())
                ++mismatch;
            // A missing stock_deducted reads as false and is counted here, while a missing
            // price_mismatch is not counted above.
            if (!o->value(QStringLiteral("stock_deducted")).toBool())
                ++notDeducted;
        }
    }
    // The unpaid figures are found by subtraction, so paid and unpaid add up to the totals: 5
    // orders for 500000 with 3 paid for 320000 leave 2 orders and 180000. The average keeps its
    // fraction, unlike the one on the dashboard.
    return Reply::json(QJsonObject{{QStringLiteral("total_orders"), orders},
                                   {QStringLiteral("gross_revenue"), gross},
                                   {QStringLiteral("paid_revenue"), paid},
                                   {QStringLiteral("paid_orders"), paidOrders},
                                   {QStringLiteral("unpaid_orders"), orders - paidOrders},
                                   {QStringLiteral("unpaid_amount"), gross - paid},
                                   {QStringLiteral("guests"), guests},
                                   {QStringLiteral("avg_order"), orders > 0 ? gross / double(orders) : 0.0},
                                   {QStringLiteral("offline_orders"), offline},
                                   {QStringLiteral("offline_revenue"), offlineRevenue},
                                   {QStringLiteral("offline_price_mismatch"), mismatch},
                                   {QStringLiteral("offline_stock_not_deducted"), notDeducted}});
}

using RangedReport = Reply (*)(const SampleOrdersData &, const ReportsRange &);

}  // namespace

void installReportsArea(SampleStore &store)
{
    // The handlers capture this address, not a copy of the store, so the store must stay alive and
    // in place for as long as they can be called.
    SampleStore *owner = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/dashboard"),
             [owner](const RecordedRequest &request) {
                 if (auto refused = refuseReportsAccess(*owner, request))
                     return *refused;
                 const SampleOrdersData *data = sampleOrdersOf(*owner);
                 const QJsonArray &worked = sampleTimePayOf(*owner).history;
                 return data ? reportsDashboard(*data, worked) : reportsDashboard(SampleOrdersData{}, worked);
             });
    const QList<std::pair<const char *, RangedReport>> ranged{
        {"sales-series", reportsSalesSeries},
        {"payment-mix", reportsPaymentMix},
        {"best-selling-items", reportsBestSellers},
        {"daily-sales", reportsDailySales},
    };
    // The function pointer is copied into a plain local because a structured binding cannot be
    // captured by a lambda before C++20. All four routes share this handler and differ only in the
    // function called.
    for (const auto &[name, report] : ranged) {
        const RangedReport answer = report;
        store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/") + QString::fromLatin1(name),
                 [owner, answer](const RecordedRequest &request) {
                     if (auto refused = refuseReportsAccess(*owner, request))
                         return *refused;
                     // The dates are read after the access check, so a caller without the
                     // permission gets that refusal even when the dates are bad.
                     const std::optional<ReportsRange> range = reportsRangeOf(request);
                     if (!range)
                         return reportsBadRange();
                     const SampleOrdersData *data = sampleOrdersOf(*owner);
                     // The conditional makes a temporary in both cases. It lives until answer
                     // returns, so the order pointers used inside the report stay valid.
                     return answer(data ? *data : SampleOrdersData{}, *range);
                 });
    }
}

}  // namespace quoven::standin
