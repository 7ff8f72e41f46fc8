/*
 * Reads the JSON reply of the dashboard into plain value records. parseDashboardSummary is the
 * entry point: it takes the reply apart and hands each nested object to the reader of its record,
 * appending list elements in the order they arrive. Nothing here catches a failure, so one value
 * of the wrong type abandons the whole summary instead of leaving a partly filled one.
 */
#include "reports/DashboardSummary.h"

#include "reports/ReportJson.h"
#include "core/net/RecordFields.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

namespace quoven {

namespace {

// An absent key comes back as an undefined value and not as an error, which leaves it to the typed
// reader around the call to choose between a default and a failure.
QJsonValue dashField(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1StringView(key));
}

}  // namespace

DayTotals parseDayTotals(const QJsonObject &json)
{
    DayTotals t;
    t.revenue = jsonInt(dashField(json, "revenue"));
    t.orders = jsonInt(dashField(json, "orders"));
    t.guests = jsonInt(dashField(json, "guests"));
    t.avg = jsonInt(dashField(json, "avg"));
    return t;
}

SeriesPoint parseSeriesPoint(const QJsonObject &json)
{
    SeriesPoint p;
    p.revenue = jsonInt(dashField(json, "revenue"));
    p.orders = jsonInt(dashField(json, "orders"));
    p.guests = jsonInt(dashField(json, "guests"));
    // The result is dropped on purpose: the call remains for its type check, and without it a
    // reply with a label of the wrong type would be accepted.
    jsonText(dashField(json, "label"));
    return p;
}

NextShift parseNextShift(const QJsonObject &json)
{
    NextShift s;
    s.name = jsonText(dashField(json, "name"));
    s.startTime = jsonText(dashField(json, "start_time"));
    s.isTomorrow = jsonBool(dashField(json, "is_tomorrow"));
    s.assignedCount = jsonInt(dashField(json, "assigned_count"));
    return s;
}

OnShiftStaff parseOnShiftStaff(const QJsonObject &json)
{
    OnShiftStaff s;
    s.name = jsonText(dashField(json, "name"));
    s.position = jsonText(dashField(json, "position"));
    const std::optional<QDateTime> at = recordfields::parseIsoTime(jsonText(dashField(json, "clock_in_at")));
    // The fallback goes through the same conversion as a sent time, so clockInAt is on the store's
    // clock either way. As it reads the clock anew, parsing the same reply twice can give records
    // that do not compare equal.
    s.clockInAt = toStoreTime(at ? *at : appClock().now());
    return s;
}

RecentOrder parseRecentOrder(const QJsonObject &json)
{
    RecentOrder o;
    o.number = jsonInt(dashField(json, "number"));
    o.total = jsonInt(dashField(json, "total"));
    o.summary = jsonText(dashField(json, "summary"));
    o.tableNumber = jsonText(dashField(json, "table_number"));
    o.isRemote = jsonBool(dashField(json, "is_remote"));
    o.status = jsonText(dashField(json, "status"));
    o.paymentStatus = jsonText(dashField(json, "payment_status"));
    return o;
}

DashboardSummary parseDashboardSummary(const QJsonObject &json)
{
    DashboardSummary s;
    s.today = parseDayTotals(jsonObject(dashField(json, "today")));
    s.yesterday = parseDayTotals(jsonObject(dashField(json, "yesterday")));
    for (const QJsonObject &p : jsonMapList(dashField(json, "series")))
        s.series.append(parseSeriesPoint(p));
    for (const QJsonObject &p : jsonMapList(dashField(json, "on_shift")))
        s.onShift.append(parseOnShiftStaff(p));
    for (const QJsonObject &o : jsonMapList(dashField(json, "recent_orders")))
        s.recentOrders.append(parseRecentOrder(o));
    s.currentShiftName = jsonText(dashField(json, "current_shift_name"));
    // Anything but an object means no next shift; the server sends null
    // between the day's last shift and the next day's plan.
    const QJsonValue next = dashField(json, "next_shift");
    // The test has to come before toObject, which turns any other value into an empty object.
    // Without it a null would become a NextShift full of defaults instead of none.
    if (next.isObject())
        s.nextShift = parseNextShift(next.toObject());
    return s;
}

}  // namespace quoven
