/*
 * Holds the analytics replies as plain value types, with the functions that fill them from JSON. A
 * reply's record owns its rows by value, so a copy stands on its own and keeps no link to the
 * JSON. Numbers start at 0, and an optional marks a figure whose absence must not be read as 0.
 * Every struct has a defaulted equality that goes through all its fields, nested lists included,
 * so two whole replies can be compared with ==.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The records of the four analytics replies (shifts, product trends,
// weekdays, day parts). Readers throw RecordParseFailure for a value of the
// wrong JSON type; keys read and not kept are still type-checked.

struct ShiftAnalysisRow
{
    QString shiftId;
    QString name;
    QString startTime;
    QString endTime;
    qint64 days = 0;
    qint64 revenue = 0;
    qint64 orders = 0;
    qint64 avgRevenuePerDay = 0;
    qint64 avgOrder = 0;
    double staffHours = 0;
    std::optional<qint64> revenuePerStaffHour;  // none when absent, not 0
    qint64 scheduledStaff = 0;
    qint64 attendedStaff = 0;
    qint64 cancelledOrders = 0;
    // Doubles are compared exactly and lists in order, and a none differs from a 0. A field added
    // later joins the comparison by itself.
    bool operator==(const ShiftAnalysisRow &) const = default;
};

struct ShiftAnalysis
{
    QList<ShiftAnalysisRow> shifts;
    // Read from the reply's "outside_shifts" object and held apart from the rows, so summing the
    // shifts does not include them.
    qint64 outsideRevenue = 0;
    qint64 outsideOrders = 0;
    bool operator==(const ShiftAnalysis &) const = default;
};

struct TrendPeriod
{
    // parseTrendPeriod fills these by position, so their order matters.
    QString from;
    QString to;
    bool operator==(const TrendPeriod &) const = default;
};

struct ProductTrendRow
{
    QString menuItemId;
    QString name;
    qint64 qtyNow = 0;
    qint64 qtyPrev = 0;
    // None when the reply gives no figure; test it before formatting, since 0 is a real value.
    std::optional<double> changePct;
    qint64 revenueNow = 0;
    double orderPenetration = 0;
    QList<qint64> weekly;  // a null element reads as 0
    bool operator==(const ProductTrendRow &) const = default;
};

struct ProductTrends
{
    // The two spans being compared: a row's qtyNow and revenueNow go with this one, its qtyPrev
    // with the one below.
    TrendPeriod period;
    TrendPeriod previous;
    QList<ProductTrendRow> rising;
    QList<ProductTrendRow> falling;
    QList<ProductTrendRow> added;  // "new"
    QList<ProductTrendRow> gone;
    // Counts only: the products behind these two numbers are not listed in the record.
    qint64 stableCount = 0;
    qint64 lowVolumeCount = 0;
    bool operator==(const ProductTrends &) const = default;
};

struct WeekdayStats
{
    qint64 weekday = 0;  // 1 = Monday … 7 = Sunday
    qint64 occurrences = 0;
    qint64 avgRevenue = 0;
    double avgOrders = 0;
    double avgGuests = 0;
    std::optional<double> index;
    bool operator==(const WeekdayStats &) const = default;
};

struct HeatmapCell
{
    // parseWeekdayAnalysis fills the cell by position, so reordering these fields would mix up day
    // and hour.
    qint64 weekday = 0;
    qint64 hour = 0;
    double avgOrders = 0;
    bool operator==(const HeatmapCell &) const = default;
};

struct WeekdayAnalysis
{
    bool insufficientData = false;
    qint64 avgRevenueAllDays = 0;
    QList<WeekdayStats> weekdays;
    QList<HeatmapCell> heatmap;  // empty unless asked for
    bool operator==(const WeekdayAnalysis &) const = default;
};

struct DaypartTopItem
{
    // Also filled by position, name before quantity.
    QString name;
    qint64 quantity = 0;
    bool operator==(const DaypartTopItem &) const = default;
};

struct DaypartStats
{
    QString key;  // "MORNING", "LUNCH", "AFTERNOON", "EVENING", "NIGHT"
    qint64 fromHour = 0;
    qint64 toHour = 0;
    qint64 revenue = 0;
    double share = 0;
    qint64 orders = 0;
    QList<DaypartTopItem> topItems;
    bool operator==(const DaypartStats &) const = default;
};

struct HourlySales
{
    // The reply's revenue, guests and average order for the hour are checked in parsing but have
    // no field here.
    qint64 hour = 0;
    qint64 orders = 0;
    qint64 avgRevenuePerDay = 0;
    bool operator==(const HourlySales &) const = default;
};

struct DaypartAnalysis
{
    qint64 daysInRange = 0;
    QList<HourlySales> hours;
    QList<DaypartStats> dayparts;
    bool operator==(const DaypartAnalysis &) const = default;
};

// The row parsers take one list element, the analysis and trends parsers a whole reply object.
// Each returns a fresh record or throws.
ShiftAnalysisRow parseShiftAnalysisRow(const QJsonObject &json);
ShiftAnalysis parseShiftAnalysis(const QJsonObject &json);
TrendPeriod parseTrendPeriod(const QJsonObject &json);
ProductTrendRow parseProductTrendRow(const QJsonObject &json);
ProductTrends parseProductTrends(const QJsonObject &json);
WeekdayStats parseWeekdayStats(const QJsonObject &json);
WeekdayAnalysis parseWeekdayAnalysis(const QJsonObject &json);
DaypartStats parseDaypartStats(const QJsonObject &json);
HourlySales parseHourlySales(const QJsonObject &json);
DaypartAnalysis parseDaypartAnalysis(const QJsonObject &json);

}  // namespace quoven
