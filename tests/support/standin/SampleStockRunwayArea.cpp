/*
 * Answers the inventory runway report: how long each stock line will last and how much to reorder.
 * The route checks the session, the store and the permission, then runwayReply() checks lead_days
 * and builds one row per stock line, with runwayStatusOf() naming its state. The stock lines are
 * fetched afresh for each request, and no results are kept in between.
 */
#include "SampleAreas.h"
#include "SampleInventoryArea.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <optional>

namespace quoven::standin {

namespace {

// The sample store's stock forecast over the inventory sample's stock as it
// stands: the use of the last week and of the last four weeks spread around
// the seeded daily use, a little stock taken out other than by sales, and
// suggestions that grow with the lead days.
QString runwayStatusOf(const SampleStockLine &line, double rate, std::optional<double> daysLeft, int leadDays)
{
    // The first match wins, so the order matters: an empty line is OUT even when nothing was used
    // lately.
    if (line.stock <= 0)
        return QStringLiteral("OUT");
    if (rate <= 0 || !daysLeft)
        return QStringLiteral("NO_RECENT_USE");
    // With 3 lead days, 3 days left is CRITICAL, 10 is still LOW, and 10.5 goes on to the
    // remaining tests.
    if (*daysLeft <= leadDays)
        return QStringLiteral("CRITICAL");
    // Stock at or below the threshold is LOW however many days it would last.
    if (line.stock <= line.threshold || *daysLeft <= leadDays + 7)
        return QStringLiteral("LOW");
    // With a threshold of 4, stock above 20 is OVERSTOCK. A threshold of 0 is left out, or every
    // line without one would land here.
    if (line.threshold > 0 && line.stock > line.threshold * 5)
        return QStringLiteral("OVERSTOCK");
    return QStringLiteral("OK");
}

double runwayRound(double value)
{
    return std::round(value * 100) / 100;
}

Reply runwayReply(SampleStore &store, const RecordedRequest &request)
{
    bool ok = false;
    const int leadDays = request.queryValue(QStringLiteral("lead_days")).toInt(&ok);
    // lead_days has no default: a missing or non-numeric value fails the conversion and is refused
    // like one out of range.
    if (!ok || leadDays < 1 || leadDays > 14)
        return Reply::refusal(400, QStringLiteral("INVALID_LEAD_DAYS"),
                              {QStringLiteral("lead_days phải từ 1 đến 14."),
                               QStringLiteral("lead_days must be 1 to 14")});
    QSet<QString> wanted;
    // Takes a comma-separated list such as "LOW, OUT"; an empty one means no filter.
    for (const QString &piece : request.queryValue(QStringLiteral("status")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        wanted.insert(piece.trimmed());
    QJsonObject counts;
    QJsonArray items;
    for (const SampleStockLine &item : sampleStockLines(store)) {
        const double rate7d = item.rate7d;
        const double rate28d = item.dailyUse;
        // Four percent of four weeks' use: at 10 a day, 11.2 of 280 went out other than by sales,
        // which leaves 268.8 sold.
        const double otherOut28d = runwayRound(item.dailyUse * 28 * 0.04);
        const double rate = sampleRunwayRate(rate7d, rate28d);
        // The same runway the inventory list answers.
        const std::optional<double> daysLeft = sampleDaysLeft(item.stock, rate7d, rate28d);
        const QString status = runwayStatusOf(item, rate, daysLeft, leadDays);
        // Counted before the filter, so the totals cover all stock lines even when only some are
        // returned.
        counts[status] = counts.value(status).toInt() + 1;
        if (!wanted.isEmpty() && !wanted.contains(status))
            continue;
        const double sold = rate28d * 28 - otherOut28d;
        // The suggestion covers the lead days plus a week: at 2 a day, 3 lead days and 5 in stock
        // it is 2 * 10 - 5 = 15, and never below 0. days_left is null when no runway could be
        // worked out.
        QJsonObject row{
            {QStringLiteral("inventory_item_id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("unit"), item.unit},
            {QStringLiteral("current_quantity"), item.stock},
            {QStringLiteral("min_quantity"), item.threshold},
            {QStringLiteral("rate_7d"), rate7d},
            {QStringLiteral("rate_28d"), rate28d},
            {QStringLiteral("daily_rate"), rate},
            {QStringLiteral("sales_out_28d"), std::max(0.0, sold)},
            {QStringLiteral("other_out_28d"), otherOut28d},
            {QStringLiteral("days_left"), daysLeft ? QJsonValue(*daysLeft) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("status"), status},
            {QStringLiteral("reorder_suggestion"), runwayRound(std::max(0.0, rate * (leadDays + 7) - item.stock))},
        };
        items.append(row);
    }
    return Reply::json(QJsonObject{
        {QStringLiteral("generated_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("lead_days"), leadDays},
        {QStringLiteral("items"), items},
        {QStringLiteral("counts"), counts},
    });
}

}  // namespace

void installStockRunwayArea(SampleStore &store)
{
    SampleStore *owner = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"),
             [owner](const RecordedRequest &request) {
                 const std::optional<SampleStore::Account> account = owner->accountOf(request);
                 if (!account)
                     return SampleStore::unauthorized();
                 // The owner passes by role; others need "reports".
                 if (request.param(QStringLiteral("storeId")) != account->storeId
                     || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("reports"))))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                 return runwayReply(*owner, request);
             });
}

}  // namespace quoven::standin
