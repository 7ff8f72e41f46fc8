/*
 * Reads a dining table from the server's JSON and answers two questions about its bill. The id is
 * required, while status and pricing mode fall back to the same values as the struct's defaults.
 */
#include "orders/DiningTable.h"

#include "core/net/RecordFields.h"

namespace quoven {

DiningTable DiningTable::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    DiningTable t;
    t.id = rf::requiredText(json, QLatin1StringView("id"));
    t.tableNumber = rf::text(json, QLatin1StringView("table_number"));
    t.status = rf::text(json, QLatin1StringView("status"), QStringLiteral("ACTIVE"));
    t.qrEnabled = rf::flag(json, QLatin1StringView("qr_enabled"));
    t.scanCount = rf::integer(json, QLatin1StringView("scan_count"));
    t.hasActiveSession = rf::flag(json, QLatin1StringView("has_active_session"));
    t.qrUrl = rf::text(json, QLatin1StringView("qr_url"));
    t.pricingMode = rf::text(json, QLatin1StringView("pricing_mode"), QStringLiteral("NONE"));
    t.hourlyPrice = rf::integer(json, QLatin1StringView("hourly_price"));
    t.sessionStartedAt = rf::optionalTime(json, QLatin1StringView("session_started_at"));
    t.sessionTotal = rf::integer(json, QLatin1StringView("session_total"));
    t.sessionUnpaidTotal = rf::integer(json, QLatin1StringView("session_unpaid_total"));
    // Read for their types only.
    rf::optionalTime(json, QLatin1StringView("last_scanned_at"));
    rf::optionalText(json, QLatin1StringView("session_id"));
    return t;
}

bool hourlyPricingActive(const DiningTable &table)
{
    // Both parts are needed: "HOURLY" at price 0 charges nothing, and a price of 50000 under
    // "NONE" is ignored.
    return table.pricingMode == u"HOURLY" && table.hourlyPrice > 0;
}

bool tableSessionSettled(const DiningTable &table)
{
    // With hourly pricing active a table is not settled even at an unpaid total of 0. The answer
    // looks at neither hasActiveSession nor sessionTotal.
    return table.sessionUnpaidTotal == 0 && !hourlyPricingActive(table);
}

}  // namespace quoven
