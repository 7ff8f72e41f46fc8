/*
 * Answers the analytics report routes of the sample store by counting over its order history on
 * each request. The handler made in installAnalyticsArea checks the account, its access and the
 * date range, turns the history into dated orders and passes them to one report function. The
 * reports filter that list through analyticsOrdersIn and add up totals in local variables, so
 * nothing is carried from one request to the next. The dated orders point into the store's own
 * order data, which must stay unchanged while a report runs.
 */
#include "SampleAreas.h"
#include "SampleOrdersArea.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace quoven::standin {

namespace {

// The analytics reports of the sample store, worked out from its order
// history at each request (store dates, UTC+7), so that they agree with
// "/orders" and the sales reports.

const QTimeZone &analyticsZone()
{
    // A fixed offset without daylight saving, so each store day has 24 hours; it is built once, on
    // the first call.
    static const QTimeZone zone(7 * 3600);
    return zone;
}

// The time moves to the store's zone before a day or hour is read from it: an order made at 18:30
// UTC counts at 01:30 on the next store day.
QDateTime analyticsTimeOf(const QJsonObject &order)
{
    return QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODate)
        .toTimeZone(analyticsZone());
}

bool analyticsCancelled(const QJsonObject &order)
{
    return order.value(QStringLiteral("status")).toString() == u"CANCELLED";
}

qint64 analyticsRevenueOf(const QJsonObject &order)
{
    // A missing or non-numeric amount reads as 0, and a fraction is cut off.
    return qint64(order.value(QStringLiteral("total_amount")).toDouble());
}

// Guests are derived from the order number, so an order gives the same figure in each answer:
// number 7 gives 1 + 7 % 4 = 4 guests and number 8 gives 1.
qint64 analyticsGuestsOf(const QJsonObject &order)
{
    if (order.value(QStringLiteral("is_remote")).toBool())
        return 1;
    return 1 + order.value(QStringLiteral("order_number")).toInteger() % 4;
}

double analyticsRound1(double value)
{
    // Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and comes back as 12.3.
    return std::round(value * 10) / 10;
}

struct AnalyticsRange
{
    QDate from;
    QDate to;
    // Both ends count, so a range that starts and ends on the same day has 1 day.
    qint64 days() const { return from.daysTo(to) + 1; }
};

// The range of the request; a 400 for dates that do not read, a reversed
// range or one over 365 days.
std::optional<AnalyticsRange> analyticsRangeOf(const RecordedRequest &request)
{
    // Today by the store's clock: at 20:00 UTC the store is already on the next day.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(analyticsZone()).date();
    const auto read = [&](const char *key) -> QDate {
        const QString text = request.queryValue(QString::fromLatin1(key));
        // A missing date means today, so a request with neither date covers today alone. Text that
        // is present but does not parse gives an invalid date, which the check below rejects.
        return text.isEmpty() ? today : QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    };
    const AnalyticsRange range{read("from"), read("to")};
    // days() includes both ends, so to may lie at most 364 days after from.
    if (!range.from.isValid() || !range.to.isValid() || range.from > range.to || range.days() > 365)
        return std::nullopt;
    return range;
}

// An order of the history with its store day and hour, read once per
// request: reading every order's time again for each dish and week made a
// trends answer take seconds.
struct AnalyticsOrder
{
    QDate day;
    int hour = 0;
    bool cancelled = false;
    // Borrowed from SampleOrdersData::orders, so it holds only while that list is neither changed
    // nor destroyed.
    const QJsonObject *order = nullptr;
};
using AnalyticsOrders = QList<AnalyticsOrder>;

AnalyticsOrders analyticsOrdersOf(const SampleOrdersData &data)
{
    AnalyticsOrders orders;
    orders.reserve(data.orders.size());
    // Must iterate by reference, because the address of the order is kept; with a copy the pointer
    // would dangle after each turn.
    for (const QJsonObject &order : data.orders) {
        const QDateTime at = analyticsTimeOf(order);
        orders.append({at.date(), at.time().hour(), analyticsCancelled(order), &order});
    }
    return orders;
}

// Gives either the live orders or the cancelled ones, never both together. The result points into
// orders, so that list has to outlive it.
QList<const AnalyticsOrder *> analyticsOrdersIn(const AnalyticsOrders &orders, const AnalyticsRange &range,
                                                bool cancelled = false)
{
    QList<const AnalyticsOrder *> found;
    for (const AnalyticsOrder &order : orders)
        if (order.day >= range.from && order.day <= range.to && order.cancelled == cancelled)
            found.append(&order);
    return found;
}

// Counts calendar days to divide averages by. An empty set means no filter; Qt numbers Monday 1 to
// Sunday 7, so 14 days with {6, 7} give 4.
qint64 analyticsDaysOn(const AnalyticsRange &range, const QSet<int> &weekdays)
{
    qint64 days = 0;
    for (QDate d = range.from; d <= range.to; d = d.addDays(1))
        if (weekdays.isEmpty() || weekdays.contains(d.dayOfWeek()))
            ++days;
    return days;
}

struct AnalyticsDaypart
{
    const char *key;
    int fromHour;
    int toHour;  // exclusive; NIGHT wraps past midnight
    bool holds(int hour) const
    {
        // A part whose fromHour is above its toHour wraps past midnight: NIGHT, 21 to 6, holds 23
        // by the first test and 5 by the second, but not 6.
        return fromHour < toHour ? hour >= fromHour && hour < toHour : hour >= fromHour || hour < toHour;
    }
};

// Together the parts cover each hour exactly once, so an order falls in one part and the parts'
// revenues add up to the total. Their number, 5, is also written into the arrays and loops of
// analyticsDayparts_, which must change along with this table.
const AnalyticsDaypart analyticsDayparts[] = {
    {"MORNING", 6, 11}, {"LUNCH", 11, 14}, {"AFTERNOON", 14, 17}, {"EVENING", 17, 21}, {"NIGHT", 21, 6},
};

Reply analyticsDayparts_(const AnalyticsOrders &data, const AnalyticsRange &range, const RecordedRequest &request)
{
    QSet<int> weekdays;
    for (const QString &piece : request.queryValue(QStringLiteral("weekdays")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int day = piece.toInt(&ok);
        // One bad piece refuses the whole request, while empty pieces are skipped: "1,,3" reads as
        // 1 and 3.
        if (!ok || day < 1 || day > 7)
            return Reply::refusal(400, QStringLiteral("INVALID_WEEKDAYS"),
                                  {QStringLiteral("Các thứ trong tuần phải từ 1 đến 7."),
                                   QStringLiteral("weekdays are 1 to 7")});
        weekdays.insert(day);
    }
    // Taken from the calendar and not from the orders, so that days without sales still lower the
    // averages.
    const qint64 days = analyticsDaysOn(range, weekdays);
    qint64 hourRevenue[24] = {};
    qint64 hourOrders[24] = {};
    qint64 total = 0;
    struct PartTotals
    {
        qint64 revenue = 0;
        qint64 orders = 0;
        // Keyed by name, so dishes that share a name are added together.
        QMap<QString, qint64> items;
    };
    PartTotals parts[5];
    for (const AnalyticsOrder *dated : analyticsOrdersIn(data, range)) {
        // Must use the same weekdays as the day count above, or revenue would be divided by days
        // it does not come from.
        if (!weekdays.isEmpty() && !weekdays.contains(dated->day.dayOfWeek()))
            continue;
        const QJsonObject *order = dated->order;
        const int hour = dated->hour;
        const qint64 revenue = analyticsRevenueOf(*order);
        // An order whose time did not parse has a null date, which sorts before any valid one, so
        // the range filter has dropped it and hour is 0 to 23 here.
        hourRevenue[hour] += revenue;
        ++hourOrders[hour];
        total += revenue;
        for (int p = 0; p < 5; ++p) {
            if (!analyticsDayparts[p].holds(hour))
                continue;
            parts[p].revenue += revenue;
            ++parts[p].orders;
            for (const QJsonValue &line : order->value(QStringLiteral("items")).toArray())
                parts[p].items[line[QStringLiteral("item_name")].toString()] += line[QStringLiteral("quantity")].toInteger();
        }
    }
    QJsonArray hours;
    // The average is an integer division: 250000 over 3 days gives 83333. days is 0 when the range
    // holds none of the chosen weekdays, hence the test.
    for (int h = 0; h < 24; ++h)
        hours.append(QJsonObject{{QStringLiteral("hour"), h},
                                 {QStringLiteral("orders"), hourOrders[h]},
                                 {QStringLiteral("avg_revenue_per_day"), days > 0 ? hourRevenue[h] / days : 0}});
    QJsonArray dayparts;
    for (int p = 0; p < 5; ++p) {
        QList<std::pair<QString, qint64>> items(parts[p].items.keyValueBegin(), parts[p].items.keyValueEnd());
        // The map yields items in name order and a stable sort keeps that order for ties: A 2, B
        // 5, C 2 always comes out as B, A, C.
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        QJsonArray top;
        for (qsizetype i = 0; i < std::min<qsizetype>(3, items.size()); ++i)
            top.append(QJsonObject{{QStringLiteral("name"), items.at(i).first}, {QStringLiteral("quantity"), items.at(i).second}});
        // Each share is rounded by itself, so three equal parts read 33.3 each and add up to 99.9.
        dayparts.append(QJsonObject{
            {QStringLiteral("key"), QString::fromLatin1(analyticsDayparts[p].key)},
            {QStringLiteral("from_hour"), analyticsDayparts[p].fromHour},
            {QStringLiteral("to_hour"), analyticsDayparts[p].toHour},
            {QStringLiteral("revenue"), parts[p].revenue},
            {QStringLiteral("share"), total > 0 ? analyticsRound1(100.0 * double(parts[p].revenue) / double(total)) : 0.0},
            {QStringLiteral("orders"), parts[p].orders},
            {QStringLiteral("top_items"), top},
        });
    }
    return Reply::json(QJsonObject{{QStringLiteral("days_in_range"), days},
                                   {QStringLiteral("hours"), hours},
                                   {QStringLiteral("dayparts"), dayparts}});
}

Reply analyticsWeekdays(const AnalyticsOrders &data, const AnalyticsRange &range, const RecordedRequest &request)
{
    // Slots 1 to 7 match dayOfWeek(), and slot 0 stays unused in all these arrays.
    qint64 occurrences[8] = {};
    // Counts how often each weekday comes up, with or without orders: 10 days from a Monday hold
    // Monday to Wednesday twice and the other days once.
    for (QDate d = range.from; d <= range.to; d = d.addDays(1))
        ++occurrences[d.dayOfWeek()];
    qint64 revenue[8] = {};
    qint64 orders[8] = {};
    qint64 guests[8] = {};
    QHash<int, qint64> cellOrders;
    qint64 total = 0;
    for (const AnalyticsOrder *dated : analyticsOrdersIn(data, range)) {
        const QJsonObject &order = *dated->order;
        const int day = dated->day.dayOfWeek();
        revenue[day] += analyticsRevenueOf(order);
        ++orders[day];
        guests[day] += analyticsGuestsOf(order);
        total += analyticsRevenueOf(order);
        // Packs weekday and hour into one key: Wednesday at 14 is 3 * 100 + 14 = 314. Hours stay
        // below 100, so cells cannot collide; the heatmap loop has to build its key the same way.
        ++cellOrders[day * 100 + dated->hour];
    }
    const qint64 allDays = range.days() > 0 ? total / range.days() : 0;
    QJsonArray weekdays;
    for (int day = 1; day <= 7; ++day) {
        // A weekday outside a short range is left out instead of shown as zero, which also keeps
        // the divisions below from dividing by 0.
        if (occurrences[day] == 0)
            continue;
        const qint64 avg = revenue[day] / occurrences[day];
        // index sets the weekday against the average day: an avg of 300 with allDays at 200 gives
        // 150.0. Without any average revenue there is nothing to compare with, and it is null.
        weekdays.append(QJsonObject{
            {QStringLiteral("weekday"), day},
            {QStringLiteral("occurrences"), occurrences[day]},
            {QStringLiteral("avg_revenue"), avg},
            {QStringLiteral("avg_orders"), analyticsRound1(double(orders[day]) / double(occurrences[day]))},
            {QStringLiteral("avg_guests"), analyticsRound1(double(guests[day]) / double(occurrences[day]))},
            {QStringLiteral("index"), allDays > 0 ? QJsonValue(analyticsRound1(100.0 * double(avg) / double(allDays)))
                                                  : QJsonValue(QJsonValue::Null)},
        });
    }
    // In fewer than 14 days at least one weekday comes up less than twice, so its average rests on
    // a single day or on none.
    QJsonObject reply{{QStringLiteral("insufficient_data"), range.days() < 14},
                      {QStringLiteral("avg_revenue_all_days"), allDays},
                      {QStringLiteral("weekdays"), weekdays}};
    // Only the exact text "true" adds the key. Cells without orders are left out, so a gap in the
    // heatmap stands for zero.
    if (request.queryValue(QStringLiteral("heatmap")) == u"true") {
        QJsonArray cells;
        for (int day = 1; day <= 7; ++day)
            for (int hour = 0; hour < 24; ++hour)
                if (const qint64 n = cellOrders.value(day * 100 + hour); n > 0 && occurrences[day] > 0)
                    cells.append(QJsonObject{{QStringLiteral("weekday"), day},
                                             {QStringLiteral("hour"), hour},
                                             {QStringLiteral("avg_orders"), analyticsRound1(double(n) / double(occurrences[day]))}});
        reply.insert(QStringLiteral("heatmap"), cells);
    }
    return Reply::json(reply);
}

struct AnalyticsDishTotals
{
    QString name;
    qint64 qty = 0;
    qint64 revenue = 0;
    qint64 orders = 0;
};

// Keyed by menu_item_id, so a dish renamed within the range stays one entry, under the name on the
// last line read. orderCount, when given, receives the number of live orders in the range,
// including any without lines.
QMap<QString, AnalyticsDishTotals> analyticsDishTotals(const AnalyticsOrders &data, const AnalyticsRange &range,
                                                       qint64 *orderCount = nullptr)
{
    QMap<QString, AnalyticsDishTotals> totals;
    const QList<const AnalyticsOrder *> orders = analyticsOrdersIn(data, range);
    if (orderCount)
        *orderCount = orders.size();
    for (const AnalyticsOrder *order : orders) {
        QSet<QString> seen;
        for (const QJsonValue &value : order->order->value(QStringLiteral("items")).toArray()) {
            const QJsonObject line = value.toObject();
            const QString id = line.value(QStringLiteral("menu_item_id")).toString();
            AnalyticsDishTotals &dish = totals[id];
            dish.name = line.value(QStringLiteral("item_name")).toString();
            const qint64 qty = line.value(QStringLiteral("quantity")).toInteger();
            dish.qty += qty;
            // Uses the price and quantity on the line itself, so dish revenues need not add up to
            // the total_amount that the other reports count.
            dish.revenue += qty * qint64(line.value(QStringLiteral("item_price")).toDouble());
            // Counts an order once per dish: lines of 1 and 2 of the same dish add 3 to qty but 1
            // to orders. This keeps order_penetration from passing 100.
            if (!seen.contains(id)) {
                seen.insert(id);
                ++dish.orders;
            }
        }
    }
    return totals;
}

// Each dish's quantity in each of the eight weeks ending on `to`, oldest
// week first.
QHash<QString, std::array<qint64, 8>> analyticsWeeklyQuantities(const AnalyticsOrders &data, const QDate &to)
{
    QHash<QString, std::array<qint64, 8>> weekly;
    // The 55 days before to, plus to itself, make 56 days or eight full weeks, whatever the length
    // of the requested range.
    for (const AnalyticsOrder *order : analyticsOrdersIn(data, {to.addDays(-55), to})) {
        // The distance is 0 to 55 days, so week is 0 for the latest and 7 for the oldest, and 7 -
        // week reverses that. An order 10 days before to has week 1 and goes into slot 6.
        const qint64 week = order->day.daysTo(to) / 7;
        for (const QJsonValue &value : order->order->value(QStringLiteral("items")).toArray()) {
            const QJsonObject line = value.toObject();
            weekly[line.value(QStringLiteral("menu_item_id")).toString()][7 - week] +=
                line.value(QStringLiteral("quantity")).toInteger();
        }
    }
    return weekly;
}

Reply analyticsTrends(const AnalyticsOrders &data, const AnalyticsRange &range, const RecordedRequest &request)
{
    // A missing or unreadable limit reads as 0 and is raised to 1; anything above 50 is lowered to
    // 50.
    const int limit = std::clamp(request.queryValue(QStringLiteral("limit")).toInt(), 1, 50);
    // The same number of days, ending the day before from: for the 10th to the 16th it is the 3rd
    // to the 9th, with no gap and no overlap.
    const AnalyticsRange previous{range.from.addDays(-range.days()), range.from.addDays(-1)};
    qint64 orderCount = 0;
    const QMap<QString, AnalyticsDishTotals> now = analyticsDishTotals(data, range, &orderCount);
    const QMap<QString, AnalyticsDishTotals> before = analyticsDishTotals(data, previous);
    // Collects dishes from both periods, since one sold only before belongs in gone and one sold
    // only now in new.
    QSet<QString> ids;
    for (auto it = now.keyBegin(); it != now.keyEnd(); ++it)
        ids.insert(*it);
    for (auto it = before.keyBegin(); it != before.keyEnd(); ++it)
        ids.insert(*it);
    const QHash<QString, std::array<qint64, 8>> weeks = analyticsWeeklyQuantities(data, range.to);
    QList<QString> sorted(ids.begin(), ids.end());
    // A QSet has no dependable order; sorting by id gives the rows the same order in each answer.
    std::sort(sorted.begin(), sorted.end());
    QJsonArray rising, falling, added, gone;
    qint64 steady = 0;
    qint64 lowVolume = 0;
    for (const QString &id : std::as_const(sorted)) {
        // value() gives zero totals and an empty name for a dish not sold in that period, hence
        // the choice of name in the row below.
        const AnalyticsDishTotals a = now.value(id);
        const AnalyticsDishTotals b = before.value(id);
        // Dishes with fewer than 3 sold over both periods are only counted: 1 now and 1 before is
        // left out, 1 now and 2 before gets a row.
        if (a.qty + b.qty < 3) {
            ++lowVolume;
            continue;
        }
        QJsonArray weekly;
        for (const qint64 qty : weeks.value(id))
            weekly.append(qty);
        QJsonObject row{{QStringLiteral("menu_item_id"), id},
                        {QStringLiteral("name"), a.name.isEmpty() ? b.name : a.name},
                        {QStringLiteral("qty_now"), a.qty},
                        {QStringLiteral("qty_prev"), b.qty},
                        {QStringLiteral("revenue_now"), a.revenue},
                        {QStringLiteral("order_penetration"),
                         orderCount > 0 ? analyticsRound1(100.0 * double(a.orders) / double(orderCount)) : 0.0},
                        {QStringLiteral("weekly"), weekly}};
        // Has to come before the division by b.qty: a dish with no earlier sales has no
        // percentage, so it gets null and goes to new.
        if (b.qty == 0) {
            row.insert(QStringLiteral("change_pct"), QJsonValue::Null);
            added.append(row);
            continue;
        }
        // From 8 to 10 sold is 25.0 and rising; from 20 to 19 is -5.0 and steady. Rounding comes
        // before the comparison, so 9.96 becomes 10.0 and counts as rising.
        const double change = analyticsRound1(100.0 * double(a.qty - b.qty) / double(b.qty));
        row.insert(QStringLiteral("change_pct"), change);
        // Tested first, because a dish no longer sold has a change of -100 and would otherwise
        // land in falling.
        if (a.qty == 0)
            gone.append(row);
        else if (change >= 10)
            rising.append(row);
        else if (change <= -10)
            falling.append(row);
        else
            ++steady;
    }
    // Rows are in id order, so the cut keeps the lowest ids, whatever the size of their change.
    // Each list is cut separately.
    const auto cut = [limit](QJsonArray list) {
        while (list.size() > limit)
            list.removeLast();
        return list;
    };
    const auto period = [](const AnalyticsRange &r) {
        return QJsonObject{{QStringLiteral("from"), r.from.toString(Qt::ISODate)}, {QStringLiteral("to"), r.to.toString(Qt::ISODate)}};
    };
    return Reply::json(QJsonObject{{QStringLiteral("period"), period(range)},
                                   {QStringLiteral("previous"), period(previous)},
                                   {QStringLiteral("rising"), cut(rising)},
                                   {QStringLiteral("falling"), cut(falling)},
                                   {QStringLiteral("new"), cut(added)},
                                   {QStringLiteral("gone"), cut(gone)},
                                   {QStringLiteral("stable_count"), steady},
                                   {QStringLiteral("low_volume_count"), lowVolume}});
}

struct AnalyticsShift
{
    const char *id;
    const char *name;
    int fromHour;
    int toHour;
    // This and attended are head counts for one day; the report multiplies them by the days in the
    // range.
    int scheduled;
    int attended;  // 0: nobody clocked in, so no revenue per staff hour
};

// The shifts run from 6 to 21 without overlap, so an order belongs to at most one. None may wrap
// past midnight, as the report tests hours with a plain from-to comparison. Their number, 3, is
// also written into the report's arrays and loops.
const AnalyticsShift analyticsShifts[] = {
    {"shift-sang", "Ca sáng", 6, 11, 4, 4},
    {"shift-trua", "Ca trưa", 11, 17, 5, 4},
    {"shift-toi", "Ca tối", 17, 21, 3, 0},
};

Reply analyticsShiftsReport(const AnalyticsOrders &data, const AnalyticsRange &range)
{
    const qint64 days = range.days();
    QJsonArray shifts;
    qint64 outsideRevenue = 0;
    qint64 outsideOrders = 0;
    qint64 revenue[3] = {};
    qint64 orders[3] = {};
    qint64 cancelled[3] = {};
    for (const AnalyticsOrder *order : analyticsOrdersIn(data, range)) {
        const int hour = order->hour;
        bool inShift = false;
        for (int s = 0; s < 3; ++s) {
            if (hour >= analyticsShifts[s].fromHour && hour < analyticsShifts[s].toHour) {
                revenue[s] += analyticsRevenueOf(*order->order);
                ++orders[s];
                inShift = true;
            }
        }
        // Hours from 21 to 6 end up here, so shift and outside revenue together make up the whole
        // range.
        if (!inShift) {
            outsideRevenue += analyticsRevenueOf(*order->order);
            ++outsideOrders;
        }
    }
    // A second pass, because analyticsOrdersIn returns one kind of order at a time. Cancelled
    // orders add to this count alone, not to revenue or orders, and those outside the shifts are
    // not reported.
    for (const AnalyticsOrder *order : analyticsOrdersIn(data, range, true)) {
        const int hour = order->hour;
        for (int s = 0; s < 3; ++s)
            if (hour >= analyticsShifts[s].fromHour && hour < analyticsShifts[s].toHour)
                ++cancelled[s];
    }
    for (int s = 0; s < 3; ++s) {
        const AnalyticsShift &shift = analyticsShifts[s];
        // For shift-sang over 7 days: 4 staff * 5 hours * 7 days * 0.9 = 126 hours. shift-toi has
        // nobody attending, so it gets 0 hours and a null revenue per staff hour.
        const double staffHours = double(shift.attended * (shift.toHour - shift.fromHour)) * double(days) * 0.9;
        // The names hold Vietnamese letters and need fromUtf8, while the ids are plain ASCII.
        // Start and end hours are padded to two digits, so 6 becomes 06:00.
        shifts.append(QJsonObject{
            {QStringLiteral("shift_id"), QString::fromLatin1(shift.id)},
            {QStringLiteral("name"), QString::fromUtf8(shift.name)},
            {QStringLiteral("start_time"), QStringLiteral("%1:00").arg(shift.fromHour, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("end_time"), QStringLiteral("%1:00").arg(shift.toHour, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("days"), days},
            {QStringLiteral("revenue"), revenue[s]},
            {QStringLiteral("orders"), orders[s]},
            {QStringLiteral("avg_revenue_per_day"), days > 0 ? revenue[s] / days : 0},
            {QStringLiteral("avg_order"), orders[s] > 0 ? revenue[s] / orders[s] : 0},
            {QStringLiteral("staff_hours"), analyticsRound1(staffHours)},
            {QStringLiteral("revenue_per_staff_hour"),
             staffHours > 0 ? QJsonValue(qint64(double(revenue[s]) / staffHours)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("scheduled_staff"), shift.scheduled * days},
            {QStringLiteral("attended_staff"), shift.attended * days},
            {QStringLiteral("cancelled_orders"), cancelled[s]},
        });
    }
    return Reply::json(QJsonObject{{QStringLiteral("shifts"), shifts},
                                   {QStringLiteral("outside_shifts"),
                                    QJsonObject{{QStringLiteral("revenue"), outsideRevenue},
                                                {QStringLiteral("orders"), outsideOrders}}}});
}

using AnalyticsAnswer = Reply (*)(const AnalyticsOrders &, const AnalyticsRange &, const RecordedRequest &);

// Gives the shifts report the signature the table of reports asks for; it reads no options from
// the request.
Reply analyticsShiftsAnswer(const AnalyticsOrders &data, const AnalyticsRange &range, const RecordedRequest &)
{
    return analyticsShiftsReport(data, range);
}

}  // namespace

void installAnalyticsArea(SampleStore &store)
{
    SampleStore *owner = &store;
    const QList<std::pair<const char *, AnalyticsAnswer>> reports{
        {"dayparts", analyticsDayparts_},
        {"weekdays", analyticsWeekdays},
        {"product-trends", analyticsTrends},
        {"shifts", analyticsShiftsAnswer},
    };
    for (const auto &[name, report] : reports) {
        // A plain variable for the lambda to capture by value, since a structured binding cannot
        // be captured before C++20 and the list itself ends with this function.
        const AnalyticsAnswer answer = report;
        store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/") + QString::fromLatin1(name),
                 [owner, answer](const RecordedRequest &request) {
                     const std::optional<SampleStore::Account> account = owner->accountOf(request);
                     if (!account)
                         return SampleStore::unauthorized();
                     // Access is settled before the dates are read, so a caller without it gets
                     // 403 even for a bad range. An owner needs no "reports" permission but is
                     // still held to the account's own store.
                     if (request.param(QStringLiteral("storeId")) != account->storeId
                         || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("reports"))))
                         return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                     const std::optional<AnalyticsRange> range = analyticsRangeOf(request);
                     if (!range)
                         return Reply::refusal(400, QStringLiteral("INVALID_RANGE"),
                                               {QStringLiteral("Ngày bắt đầu và ngày kết thúc phải là ngày, bắt đầu trước kết thúc, cách nhau tối đa 365 ngày."),
                                                QStringLiteral("from and to must be dates, from before to, at most 365 days")});
                     const SampleOrdersData *data = sampleOrdersOf(*owner);
                     // Missing order data counts as an empty history, so the report answers with
                     // zeros and empty lists, not an error. The dated list is a temporary that
                     // lives until answer returns, so a report must not keep pointers into it.
                     return answer(data ? analyticsOrdersOf(*data) : AnalyticsOrders{}, *range, request);
                 });
    }
}

}  // namespace quoven::standin
