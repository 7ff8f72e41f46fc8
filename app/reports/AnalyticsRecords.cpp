/*
 * Turns the JSON of the analytics replies into plain records. Each parser fetches a value with
 * analyticsField and passes it to a typed reader, while nested lists go through analyticsList,
 * which runs one row parser over each object. Nothing is caught here, so a reader's failure deep
 * in a row abandons the whole reply and the caller gets no half-filled record. The parsers share
 * no state and can be called in any order.
 */
#include "reports/AnalyticsRecords.h"

#include "reports/ReportJson.h"

#include <QJsonArray>

namespace quoven {

namespace {

QJsonValue analyticsField(const QJsonObject &json, const char *key)
{
    // A missing key comes back as an undefined value, not an error, so the reader that receives it
    // decides what absence means. The key is taken as Latin-1, which the ASCII names used here
    // satisfy.
    return json.value(QLatin1StringView(key));
}

// T appears only in the result, so callers must name it, while Reader is deduced and may be a
// function or a lambda. Rows keep the order they have in the reply.
template<class T, class Reader>
QList<T> analyticsList(const QJsonObject &json, const char *key, Reader read)
{
    QList<T> list;
    for (const QJsonObject &o : jsonMapList(analyticsField(json, key)))
        list.append(read(o));
    return list;
}

}  // namespace

ShiftAnalysisRow parseShiftAnalysisRow(const QJsonObject &json)
{
    ShiftAnalysisRow r;
    r.shiftId = jsonText(analyticsField(json, "shift_id"));
    r.name = jsonText(analyticsField(json, "name"));
    r.startTime = jsonText(analyticsField(json, "start_time"));
    r.endTime = jsonText(analyticsField(json, "end_time"));
    r.days = jsonInt(analyticsField(json, "days"));
    r.revenue = jsonInt(analyticsField(json, "revenue"));
    r.orders = jsonInt(analyticsField(json, "orders"));
    r.avgRevenuePerDay = jsonInt(analyticsField(json, "avg_revenue_per_day"));
    r.avgOrder = jsonInt(analyticsField(json, "avg_order"));
    r.staffHours = jsonDouble(analyticsField(json, "staff_hours"));
    // An absent value leaves the field at none. One that is present goes back through jsonInt, so
    // it becomes a whole number by the same rule as the other qint64 fields.
    if (const std::optional<double> perHour = jsonDoubleOrNull(analyticsField(json, "revenue_per_staff_hour")))
        r.revenuePerStaffHour = jsonInt(QJsonValue(*perHour));
    r.scheduledStaff = jsonInt(analyticsField(json, "scheduled_staff"));
    r.attendedStaff = jsonInt(analyticsField(json, "attended_staff"));
    r.cancelledOrders = jsonInt(analyticsField(json, "cancelled_orders"));
    // The result is dropped and the call stays for the failure it can throw. Without it, a reply
    // with text under this key would be accepted.
    jsonDouble(analyticsField(json, "guests"));
    return r;
}

ShiftAnalysis parseShiftAnalysis(const QJsonObject &json)
{
    ShiftAnalysis a;
    a.shifts = analyticsList<ShiftAnalysisRow>(json, "shifts", parseShiftAnalysisRow);
    // These totals sit one level down in their own object and are flattened into the record.
    const QJsonObject outside = jsonObject(analyticsField(json, "outside_shifts"));
    a.outsideRevenue = jsonInt(analyticsField(outside, "revenue"));
    a.outsideOrders = jsonInt(analyticsField(outside, "orders"));
    jsonText(analyticsField(json, "from"));
    jsonText(analyticsField(json, "to"));
    return a;
}

TrendPeriod parseTrendPeriod(const QJsonObject &json)
{
    // The values fill the struct by position. Both are strings, so swapping them, or the struct's
    // fields, would still compile and quietly reverse the period.
    return TrendPeriod{jsonText(analyticsField(json, "from")), jsonText(analyticsField(json, "to"))};
}

ProductTrendRow parseProductTrendRow(const QJsonObject &json)
{
    ProductTrendRow r;
    r.menuItemId = jsonText(analyticsField(json, "menu_item_id"));
    r.name = jsonText(analyticsField(json, "name"));
    r.qtyNow = jsonInt(analyticsField(json, "qty_now"));
    r.qtyPrev = jsonInt(analyticsField(json, "qty_prev"));
    // Kept optional so that a change of 0 percent stays distinct from no figure at all.
    r.changePct = jsonDoubleOrNull(analyticsField(json, "change_pct"));
    r.revenueNow = jsonInt(analyticsField(json, "revenue_now"));
    r.orderPenetration = jsonDouble(analyticsField(json, "order_penetration"));
    r.weekly = jsonIntList(analyticsField(json, "weekly"));
    jsonDouble(analyticsField(json, "revenue_prev"));
    return r;
}

ProductTrends parseProductTrends(const QJsonObject &json)
{
    ProductTrends t;
    t.period = parseTrendPeriod(jsonObject(analyticsField(json, "period")));
    t.previous = parseTrendPeriod(jsonObject(analyticsField(json, "previous")));
    // The four lists hold rows of the same shape and share one parser. What sets a product apart
    // as rising or gone is only the list it arrived in; nothing here recomputes it from the
    // quantities.
    t.rising = analyticsList<ProductTrendRow>(json, "rising", parseProductTrendRow);
    t.falling = analyticsList<ProductTrendRow>(json, "falling", parseProductTrendRow);
    // The key "new" is a C++ keyword, so the field has to carry another name.
    t.added = analyticsList<ProductTrendRow>(json, "new", parseProductTrendRow);
    t.gone = analyticsList<ProductTrendRow>(json, "gone", parseProductTrendRow);
    t.stableCount = jsonInt(analyticsField(json, "stable_count"));
    t.lowVolumeCount = jsonInt(analyticsField(json, "low_volume_count"));
    return t;
}

WeekdayStats parseWeekdayStats(const QJsonObject &json)
{
    WeekdayStats s;
    s.weekday = jsonInt(analyticsField(json, "weekday"));
    s.occurrences = jsonInt(analyticsField(json, "occurrences"));
    s.avgRevenue = jsonInt(analyticsField(json, "avg_revenue"));
    s.avgOrders = jsonDouble(analyticsField(json, "avg_orders"));
    s.avgGuests = jsonDouble(analyticsField(json, "avg_guests"));
    // Stays none when the reply has no figure, so a reader must test it before use.
    s.index = jsonDoubleOrNull(analyticsField(json, "index"));
    jsonDouble(analyticsField(json, "revenue"));
    return s;
}

WeekdayAnalysis parseWeekdayAnalysis(const QJsonObject &json)
{
    WeekdayAnalysis a;
    a.insufficientData = jsonBool(analyticsField(json, "insufficient_data"));
    a.avgRevenueAllDays = jsonInt(analyticsField(json, "avg_revenue_all_days"));
    a.weekdays = analyticsList<WeekdayStats>(json, "weekdays", parseWeekdayStats);
    // Filled by position: weekday and hour are both qint64, so the order here must follow
    // HeatmapCell's fields or the grid would be transposed without a compile error.
    a.heatmap = analyticsList<HeatmapCell>(json, "heatmap", [](const QJsonObject &o) {
        return HeatmapCell{jsonInt(analyticsField(o, "weekday")), jsonInt(analyticsField(o, "hour")),
                           jsonDouble(analyticsField(o, "avg_orders"))};
    });
    jsonText(analyticsField(json, "from"));
    jsonText(analyticsField(json, "to"));
    return a;
}

DaypartStats parseDaypartStats(const QJsonObject &json)
{
    DaypartStats s;
    s.key = jsonText(analyticsField(json, "key"));
    s.fromHour = jsonInt(analyticsField(json, "from_hour"));
    s.toHour = jsonInt(analyticsField(json, "to_hour"));
    s.revenue = jsonInt(analyticsField(json, "revenue"));
    s.share = jsonDouble(analyticsField(json, "share"));
    s.orders = jsonInt(analyticsField(json, "orders"));
    s.topItems = analyticsList<DaypartTopItem>(json, "top_items", [](const QJsonObject &o) {
        // Checked for its type only; the record keeps the name and the quantity, so items cannot
        // be matched by id later.
        jsonText(analyticsField(o, "menu_item_id"));
        return DaypartTopItem{jsonText(analyticsField(o, "name")), jsonInt(analyticsField(o, "quantity"))};
    });
    return s;
}

HourlySales parseHourlySales(const QJsonObject &json)
{
    HourlySales h;
    h.hour = jsonInt(analyticsField(json, "hour"));
    h.orders = jsonInt(analyticsField(json, "orders"));
    h.avgRevenuePerDay = jsonInt(analyticsField(json, "avg_revenue_per_day"));
    // None of these three reaches the record; the loop just puts each one through the number
    // check.
    for (const char *kept : {"revenue", "guests", "avg_order"})
        jsonDouble(analyticsField(json, kept));
    return h;
}

DaypartAnalysis parseDaypartAnalysis(const QJsonObject &json)
{
    DaypartAnalysis a;
    a.daysInRange = jsonInt(analyticsField(json, "days_in_range"));
    a.hours = analyticsList<HourlySales>(json, "hours", parseHourlySales);
    a.dayparts = analyticsList<DaypartStats>(json, "dayparts", parseDaypartStats);
    jsonText(analyticsField(json, "from"));
    jsonText(analyticsField(json, "to"));
    // The weekdays echo is not kept, but a list holding anything but numbers
    // is a reply of the wrong shape.
    const QJsonValue weekdays = analyticsField(json, "weekdays");
    // A missing or null echo is accepted, so only a value that is really there gets checked.
    if (!weekdays.isNull() && !weekdays.isUndefined()) {
        if (!weekdays.isArray())
            jsonMapList(weekdays);  // throws the list type failure
        // The array is walked by hand because its elements are bare numbers, not the objects
        // jsonMapList gives. An empty array passes.
        for (const QJsonValue &w : weekdays.toArray()) {
            // isDouble holds for every JSON number, whole ones included, so jsonDouble runs only
            // on a bad element and is there to throw. A null is first replaced by a string, so
            // that it fails as a wrong type and is not taken for an absent number: [1, 2] passes,
            // [1, null] does not.
            if (!w.isDouble())
                jsonDouble(w.isNull() ? QJsonValue(QString()) : w);
        }
    }
    return a;
}

}  // namespace quoven
