#include "SampleAreas.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <optional>

namespace quoven::standin {

namespace {

// The sample store's stock forecast over a fixed set of ingredients, chosen
// so that every status shows; the suggestions grow with the lead days.
struct RunwaySampleIngredient
{
    const char *id;
    const char *name;
    const char *unit;
    double stock;
    double rate7d;
    double rate28d;
    double otherOut28d;
    double minQuantity;
};

const QList<RunwaySampleIngredient> &runwaySampleIngredients()
{
    static const QList<RunwaySampleIngredient> items{
        {"inv-ca-phe", "Cà phê hạt", "g", 900, 520, 470, 150, 1000},
        {"inv-sua-dac", "Sữa đặc", "ml", 0, 640, 600, 0, 1500},
        {"inv-sua-tuoi", "Sữa tươi", "ml", 5200, 780, 720, 400, 3000},
        {"inv-duong", "Đường", "g", 21000, 260, 240, 0, 2000},
        {"inv-tra-den", "Trà đen", "g", 850, 95, 90, 20, 500},
        {"inv-tran-chau", "Trân châu", "g", 2400, 210, 230, 300, 750},
        {"inv-trung", "Trứng gà", "quả", 9, 14, 12.5, 6, 30},
        {"inv-kem", "Kem cheese", "g", 1800, 0, 0, 0, 600},
        {"inv-banh-mi", "Bánh mì", "ổ", 34, 11, 10.3, 2, 20},
        {"inv-bo", "Bơ lạt", "g", 2900, 35, 40, 0, 750},
    };
    return items;
}

QString runwayStatusOf(double stock, double rate, std::optional<double> daysLeft, int leadDays)
{
    if (stock <= 0)
        return QStringLiteral("OUT");
    if (rate <= 0 || !daysLeft)
        return QStringLiteral("NO_RECENT_USE");
    if (*daysLeft <= leadDays)
        return QStringLiteral("CRITICAL");
    if (*daysLeft <= leadDays + 7)
        return QStringLiteral("LOW");
    if (*daysLeft > 45)
        return QStringLiteral("OVERSTOCK");
    return QStringLiteral("OK");
}

double runwayRound(double value)
{
    return std::round(value * 100) / 100;
}

Reply runwayReply(const RecordedRequest &request)
{
    bool ok = false;
    const int leadDays = request.queryValue(QStringLiteral("lead_days")).toInt(&ok);
    if (!ok || leadDays < 1 || leadDays > 14)
        return Reply::error(400, QStringLiteral("INVALID_LEAD_DAYS"), QStringLiteral("lead_days must be 1 to 14"));
    QSet<QString> wanted;
    for (const QString &piece : request.queryValue(QStringLiteral("status")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        wanted.insert(piece.trimmed());
    QJsonObject counts;
    QJsonArray items;
    for (const RunwaySampleIngredient &item : runwaySampleIngredients()) {
        // The forecast leans on the last week when it runs faster.
        const double rate = std::max(item.rate7d, item.rate28d);
        std::optional<double> daysLeft;
        if (rate > 0)
            daysLeft = runwayRound(item.stock / rate);
        const QString status = runwayStatusOf(item.stock, rate, daysLeft, leadDays);
        counts[status] = counts.value(status).toInt() + 1;
        if (!wanted.isEmpty() && !wanted.contains(status))
            continue;
        const double sold = rate * 28 - item.otherOut28d;
        QJsonObject row{
            {QStringLiteral("inventory_item_id"), QString::fromUtf8(item.id)},
            {QStringLiteral("name"), QString::fromUtf8(item.name)},
            {QStringLiteral("unit"), QString::fromUtf8(item.unit)},
            {QStringLiteral("current_quantity"), item.stock},
            {QStringLiteral("min_quantity"), item.minQuantity},
            {QStringLiteral("rate_7d"), item.rate7d},
            {QStringLiteral("rate_28d"), item.rate28d},
            {QStringLiteral("daily_rate"), rate},
            {QStringLiteral("sales_out_28d"), std::max(0.0, sold)},
            {QStringLiteral("other_out_28d"), item.otherOut28d},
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
                 if (request.param(QStringLiteral("storeId")) != account->storeId
                     || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("reports"))))
                     return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
                 return runwayReply(request);
             });
}

}  // namespace quoven::standin
