/*
 * Turns the server's stock forecast into typed rows and supplies the texts shown for them. A
 * runway key packs lead days and status into one string; stockRunwayProvider unpacks it,
 * fetchStockRunway() builds the query and awaits the reply, and parseStockRunway() converts it row
 * by row. The figures are taken over rather than recomputed, and the label functions at the end
 * work from parsed values only.
 */
#include "menu/StockRunway.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "menu/InventoryItem.h"
#include "reports/ReportJson.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"

namespace quoven {

namespace {

QJsonValue runwayField(const QJsonObject &json, const char *key)
{
    // A missing key gives an Undefined value instead of failing here, so the json helper wrapped
    // around the call decides what absence means.
    return json.value(QLatin1StringView(key));
}

}  // namespace

StockRunwayRow parseStockRunwayRow(const QJsonObject &json)
{
    StockRunwayRow r;
    r.inventoryItemId = jsonText(runwayField(json, "inventory_item_id"));
    r.name = jsonText(runwayField(json, "name"));
    r.unit = jsonText(runwayField(json, "unit"));
    r.currentQuantity = jsonDouble(runwayField(json, "current_quantity"));
    r.minQuantity = jsonDouble(runwayField(json, "min_quantity"));
    r.rate7d = jsonDouble(runwayField(json, "rate_7d"));
    r.rate28d = jsonDouble(runwayField(json, "rate_28d"));
    r.dailyRate = jsonDouble(runwayField(json, "daily_rate"));
    jsonDouble(runwayField(json, "sales_out_28d"));  // checked, not kept
    r.otherOut28d = jsonDouble(runwayField(json, "other_out_28d"));
    jsonDoubleOrNull(runwayField(json, "days_left"));  // its type checked like the other figures
    r.daysLeft = stockDaysLeftOf(json);
    r.status = jsonText(runwayField(json, "status"));
    r.reorderSuggestion = jsonDouble(runwayField(json, "reorder_suggestion"));
    return r;
}

StockRunwayReport parseStockRunway(const QJsonObject &json)
{
    StockRunwayReport report;
    const QString generated = jsonText(runwayField(json, "generated_at"));
    // Both an empty text and one that does not parse as a time leave generatedAt unset; neither
    // rejects the report.
    if (!generated.isEmpty()) {
        if (const std::optional<QDateTime> at = recordfields::parseIsoTime(generated))
            report.generatedAt = toStoreTime(*at);
    }
    jsonDouble(runwayField(json, "lead_days"));  // checked, not kept
    // There is no per-row recovery: a row that throws ends the whole parse, and the rows read
    // before it are lost with the report.
    for (const QJsonObject &row : jsonMapList(runwayField(json, "items")))
        report.items.append(parseStockRunwayRow(row));
    const QJsonObject counts = jsonObject(runwayField(json, "counts"));
    // The codes are kept as the server sends them, so a code that stockLevelCodes() does not list
    // still gets its count.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        report.counts.insert(it.key(), jsonInt(it.value()));
    return report;
}

const QStringList &stockLevelCodes()
{
    static const QStringList codes{QStringLiteral("OUT"),       QStringLiteral("CRITICAL"),
                                   QStringLiteral("LOW"),       QStringLiteral("OVERSTOCK"),
                                   QStringLiteral("OK"),        QStringLiteral("NO_RECENT_USE")};
    return codes;
}

QString stockLevelLabel(const AppLocalizations &texts, const QString &code)
{
    if (code == u"OUT")
        return pickText(texts, QStringLiteral("Đã hết"), QStringLiteral("Out of stock"));
    if (code == u"CRITICAL")
        return pickText(texts, QStringLiteral("Nguy cấp"), QStringLiteral("Critical"));
    if (code == u"LOW")
        return pickText(texts, QStringLiteral("Sắp hết"), QStringLiteral("Low stock"));
    if (code == u"OVERSTOCK")
        return pickText(texts, QStringLiteral("Tồn nhiều"), QStringLiteral("Overstocked"));
    if (code == u"OK")
        return pickText(texts, QStringLiteral("Ổn"), QStringLiteral("OK"));
    // NO_RECENT_USE has no branch of its own and lands here together with codes this function does
    // not know.
    return pickText(texts, QStringLiteral("Không dùng gần đây"), QStringLiteral("Not used recently"));
}

QString runwayKey(int leadDays, const QString &status)
{
    // Lead days 3 with status LOW give "3|LOW", and an empty status gives "3|". runwayKeyOf()
    // reads this form back, so the two must change together.
    return QString::number(leadDays) + QLatin1Char('|') + status;
}

RunwayKeyParts runwayKeyOf(const QString &key)
{
    const QStringList parts = splitRangeKey(key);
    RunwayKeyParts result;
    bool ok = false;
    // value(0) yields an empty string when the part is missing, and toInt() then reports failure,
    // which selects the default of 2. A number that does read is not clamped to minLeadDays and
    // maxLeadDays.
    const int lead = parts.value(0).toInt(&ok);
    result.leadDays = ok ? lead : defaultLeadDays;
    // Splitting an empty string still yields one empty piece, so without the test below a key with
    // no status would ask for a status of "". A second part of "LOW,,OUT" gives LOW and OUT.
    for (const QString &piece : parts.value(1).split(QLatin1Char(',')))
        if (!piece.isEmpty())
            result.statuses.append(piece);
    return result;
}

QueryItems stockRunwayQuery(int leadDays, const QStringList &statuses)
{
    // Lead days 2 with LOW and OUT give lead_days=2 and status=LOW,OUT as one item, not a repeated
    // parameter.
    QueryItems query{{QStringLiteral("lead_days"), QString::number(leadDays)}};
    if (!statuses.isEmpty())
        query.append({QStringLiteral("status"), statuses.join(QLatin1Char(','))});
    return query;
}

QCoro::Task<StockRunwayReport> fetchStockRunway(std::shared_ptr<ReportsRepository> repository, QString storeId,
                                                int leadDays, QStringList statuses)
{
    // The arguments of this coroutine are taken by value, so its frame owns them for as long as
    // the request is pending.
    QString path = reportPath(storeId, QStringLiteral("inventory-runway"));
    QueryItems query = stockRunwayQuery(leadDays, statuses);
    QCoro::Task<QJsonObject> fetch = repository->fetchReportJson(std::move(path), std::move(query));
    const QJsonObject reply = co_await std::move(fetch);
    co_return parseStockRunway(reply);
}

const AsyncFamily<StockRunwayReport> stockRunwayProvider(
    "stockRunway", [](Ref &ref, const QString &key) -> QCoro::Task<StockRunwayReport> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const RunwayKeyParts parts = runwayKeyOf(key);
        std::shared_ptr<ReportsRepository> repository = ref.read(reportsRepositoryProvider);
        QCoro::Task<StockRunwayReport> fetch = fetchStockRunway(std::move(repository), storeId, parts.leadDays,
                                                                parts.statuses);
        StockRunwayReport report = co_await std::move(fetch);
        co_return report;
    });

namespace {
// Built during static initialization from the provider's address alone, so it does not depend on
// the provider having been used.
const AppResetListEntry stockRunwayResetEntry{&stockRunwayProvider};
}  // namespace

}  // namespace quoven

namespace quoven {

QString stockDaysLeftText(const AppLocalizations &texts, const StockRunwayRow &row)
{
    // Whether the row is out of stock is passed separately from daysLeft, as the status alone
    // decides it. The dash stands in when the shared overload returns no text.
    return stockDaysLeftText(texts, row.daysLeft, row.status == u"OUT").value_or(QStringLiteral("—"));
}

QString leadTimeLabel(const AppLocalizations &texts, int leadDays)
{
    const QString n = QString::number(leadDays);
    // Only the English text has a singular: 1 gives "Delivery takes 1 day" and 3 gives "Delivery
    // takes 3 days", while the Vietnamese wording stays the same for both.
    return pickText(texts, QStringLiteral("Hàng về sau ") + n + QStringLiteral(" ngày"),
                    QStringLiteral("Delivery takes ") + (leadDays == 1 ? QStringLiteral("1 day") : n + QStringLiteral(" days")));
}

}  // namespace quoven
