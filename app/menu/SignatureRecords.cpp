/*
 * Reads the signature report and settings from JSON, works out which picks still run, and builds
 * the body that saves them. Report parsing goes from parseSignatureReport down through one parser
 * per record. On the editing side, readSignatureSettings gives the picks and end dates,
 * currentSignaturePicks filters them by day, and signatureSaveBody turns them back into JSON. The
 * functions keep no state.
 */
#include "menu/SignatureRecords.h"

#include "core/session/SignedInUser.h"
#include "reports/ReportJson.h"
#include "support/MarketingRepository.h"
#include "ui/dates/StoreTime.h"

#include <QDateTime>
#include <QJsonArray>
#include <cstdlib>

namespace quoven {

namespace {

QJsonValue signatureField(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1StringView(key));
}

// Treats a missing key and an explicit null alike, so callers need one test for "no value".
bool signatureNullish(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

// A flag that must be a boolean or absent; its value is not kept.
void checkSignatureFlag(const QJsonObject &json, const char *key)
{
    jsonBool(signatureField(json, key));
}

}  // namespace

QString storeSignaturePath(const QString &storeId)
{
    return marketingSignaturePath(storeId);
}

SignatureScore parseSignatureScore(const std::optional<QJsonObject> &json)
{
    // Without components every field below is looked up in an empty object, the same as if each
    // key were missing.
    const QJsonObject o = json.value_or(QJsonObject{});
    SignatureScore s;
    s.penetration = jsonDouble(signatureField(o, "penetration"));
    s.penetrationRank = jsonDouble(signatureField(o, "penetration_rank"));
    s.consistency = jsonDouble(signatureField(o, "consistency"));
    s.daysSold = jsonInt(signatureField(o, "days_sold"));
    s.openDays = jsonInt(signatureField(o, "open_days"));
    // The rating, the repeat share and the trend stay optional, so that no data remains distinct
    // from a real 0. signatureFiguresLine relies on this to leave a part out.
    s.rating = jsonDoubleOrNull(signatureField(o, "rating_bayes"));
    s.ratingCount = jsonInt(signatureField(o, "rating_count"));
    s.repeatShare = jsonDoubleOrNull(signatureField(o, "repeat_share"));
    s.trend = jsonDoubleOrNull(signatureField(o, "trend_pct"));
    s.quantityNow = jsonInt(signatureField(o, "qty_now"));
    return s;
}

SignatureCandidate parseSignatureCandidate(const QJsonObject &json)
{
    SignatureCandidate c;
    c.menuItemId = jsonText(signatureField(json, "menu_item_id"));
    c.name = jsonText(signatureField(json, "name"));
    c.score = jsonDouble(signatureField(json, "score"));
    c.components = parseSignatureScore(jsonObject(signatureField(json, "components")));
    checkSignatureFlag(json, "pinned");
    return c;
}

SignaturePin parseSignaturePin(const QJsonObject &json)
{
    SignaturePin p;
    p.menuItemId = jsonText(signatureField(json, "menu_item_id"));
    const QJsonValue name = signatureField(json, "name");
    // The name stays unset when the server has none, rather than becoming an empty text that looks
    // like a real name.
    if (!signatureNullish(name))
        p.name = jsonText(name);
    // A missing flag counts as not on sale, which makes signatureHiddenPins list the dish if it is
    // picked.
    p.onSale = jsonBool(signatureField(json, "menu_active"), false);
    // Read for its kind and then dropped: a wrong type still fails the report. The end dates used
    // for editing come from the settings instead.
    jsonText(signatureField(json, "until"));
    checkSignatureFlag(json, "active");
    return p;
}

ExcessIngredient parseExcessIngredient(const QJsonObject &json)
{
    ExcessIngredient e;
    e.name = jsonText(signatureField(json, "name"));
    e.unit = jsonText(signatureField(json, "unit"));
    e.excessQuantity = jsonDouble(signatureField(json, "excess_quantity"));
    // These two values are also checked for their type and not kept.
    jsonText(signatureField(json, "inventory_item_id"));
    jsonDoubleOrNull(signatureField(json, "days_left"));
    return e;
}

ClearanceItem parseClearanceItem(const QJsonObject &json)
{
    ClearanceItem c;
    c.menuItemId = jsonText(signatureField(json, "menu_item_id"));
    c.name = jsonText(signatureField(json, "name"));
    c.price = jsonInt(signatureField(json, "price"));
    c.excessPortions = jsonInt(signatureField(json, "excess_portions"));
    c.clearingRevenue = jsonInt(signatureField(json, "clearing_revenue"));
    // The ingredients keep the order the server sent. One that does not parse fails the entire
    // item.
    for (const QJsonObject &i : jsonMapList(signatureField(json, "ingredients")))
        c.ingredients.append(parseExcessIngredient(i));
    checkSignatureFlag(json, "pinned");
    return c;
}

// Fills a local report that is returned at the end, so a throw from a nested parser leaves nothing
// half filled behind.
SignatureReport parseSignatureReport(const QJsonObject &json)
{
    SignatureReport r;
    r.windowDays = jsonInt(signatureField(json, "window_days"));
    checkSignatureFlag(json, "rating_data");
    checkSignatureFlag(json, "repeat_data");
    // Read for its kind only: nothing shows when the report was computed.
    jsonText(signatureField(json, "computed_at"));
    jsonDoubleOrNull(signatureField(json, "limit"));
    // Each list below keeps the server's order, which signatureHiddenPins then passes on for the
    // pins.
    r.displayIds = jsonTextList(signatureField(json, "display_ids"));
    for (const QJsonObject &c : jsonMapList(signatureField(json, "auto")))
        r.autoPicks.append(parseSignatureCandidate(c));
    for (const QJsonObject &p : jsonMapList(signatureField(json, "pins")))
        r.pins.append(parseSignaturePin(p));
    for (const QJsonObject &c : jsonMapList(signatureField(json, "clear_stock")))
        r.clearStock.append(parseClearanceItem(c));
    return r;
}

// Values outside the steps end at the nearest edge: 0 gives 2 and 100 gives 10. For 5, both 4 and
// 6 are 1 away, so 4 is kept.
int snapSignatureLimit(qint64 n)
{
    static constexpr int steps[] = {2, 4, 6, 8, 10};
    int best = steps[0];
    for (int step : steps) {
        // Strictly closer only: on a tie the smaller step, met first, stays.
        if (std::llabs(n - step) < std::llabs(n - best))
            best = step;
    }
    return best;
}

SignatureEditorValues readSignatureSettings(const QJsonObject &settings)
{
    SignatureEditorValues v;
    const QJsonValue limit = signatureField(settings, "limit");
    // A missing or null limit starts at 6. A saved 7 lies between 6 and 8 and snaps down to 6, so
    // the editor can show a different number than the document holds.
    v.limit = snapSignatureLimit(signatureNullish(limit) ? 6 : jsonInt(limit));
    v.picks = jsonTextList(signatureField(settings, "item_ids"));
    const QJsonObject pins = jsonObject(signatureField(settings, "pin_until"));
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        // An entry that is not a text or is empty is skipped instead of failing the read. Its dish
        // then has no end date and counts as still running.
        if (it.value().isString() && !it.value().toString().isEmpty())
            v.pinUntil.insert(it.key(), it.value().toString());
    }
    return v;
}

bool isSignaturePickExpired(const QString &id, const QMap<QString, QString> &pinUntil, const QDate &today)
{
    const auto it = pinUntil.constFind(id);
    // An id without an entry does not expire. Year-first, zero-padded texts sort in date order, so
    // comparing them as strings is enough. The comparison is strict: a pick ending today still
    // runs, and expires tomorrow.
    return it != pinUntil.constEnd() && *it < formatQueryDate(today);
}

// Keeps the order of the picks and leaves the input alone, so expired picks remain in the caller's
// list.
QStringList currentSignaturePicks(const QStringList &picks, const QMap<QString, QString> &pinUntil,
                                  const QDate &today)
{
    QStringList current;
    for (const QString &id : picks) {
        if (!isSignaturePickExpired(id, pinUntil, today))
            current.append(id);
    }
    return current;
}

// Builds the body from the given values without checking them: the limit is not snapped here, and
// the ids are sent in the order of itemIds.
QJsonObject signatureSaveBody(const QStringList &itemIds, int limit,
                              const std::optional<QMap<QString, QString>> &pinUntil)
{
    QJsonObject body{{QStringLiteral("limit"), limit},
                     {QStringLiteral("ranking"), QStringLiteral("MANUAL")},
                     {QStringLiteral("item_ids"), QJsonArray::fromStringList(itemIds)}};
    // No map leaves "pin_until" out of the body, while an empty map sends it as an empty object.
    // The two are different requests.
    if (pinUntil) {
        QJsonObject pins;
        for (auto it = pinUntil->begin(); it != pinUntil->end(); ++it) {
            // Drops the end date of a dish that is no longer picked. With picks a and c and dates
            // for a and b, just the date of a is sent.
            if (itemIds.contains(it.key()))
                pins.insert(it.key(), it.value());
        }
        body.insert(QStringLiteral("pin_until"), pins);
    }
    return body;
}

}  // namespace quoven
