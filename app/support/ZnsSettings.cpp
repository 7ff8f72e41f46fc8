/*
 * Reads the store's message settings and works out what its two switches show and whether they can
 * be changed. Both answers come from the stored settings plus an optional pending change, and
 * nothing is kept between calls. The platform-ready flags are read but do not affect either
 * answer.
 */
#include "support/ZnsSettings.h"

#include "support/ZnsFields.h"

namespace quoven {

ZnsSettings ZnsSettings::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsSettings s;
    s.orderReceivedEnabled = flag(json, QLatin1StringView("order_received_enabled"));
    s.platformReady = flag(json, QLatin1StringView("platform_ready"));
    s.onSiteReadyEnabled = flag(json, QLatin1StringView("on_site_ready_enabled"));
    s.onSitePlatformReady = flag(json, QLatin1StringView("on_site_platform_ready"));
    s.pickupAtCounter = flag(json, QLatin1StringView("pickup_at_counter"));
    s.unitFee = integer(json, QLatin1StringView("unit_fee"));
    s.updatedByName = text(json, QLatin1StringView("updated_by_name"));
    s.updatedAt = time(json, QLatin1StringView("updated_at"));
    return s;
}

QString znsSwitchKey(ZnsSwitch which)
{
    return which == ZnsSwitch::onSite ? QStringLiteral("on_site_ready_enabled")
                                      : QStringLiteral("order_received_enabled");
}

bool znsSwitchValue(const ZnsSettings &settings, ZnsSwitch which, const std::optional<ZnsPendingChange> &pending)
{
    // Only the switch that was asked for shows the requested value: with {true, onSite} pending,
    // the on-site switch shows on and the remote one keeps its stored value.
    if (pending && pending->which == which)
        return pending->value;
    return which == ZnsSwitch::onSite ? settings.onSiteReadyEnabled : settings.orderReceivedEnabled;
}

bool znsSwitchEnabled(const ZnsSettings &settings, ZnsSwitch which, const std::optional<ZnsPendingChange> &pending)
{
    // A pending change of either switch locks both, so a second change cannot start before the
    // first settles.
    if (pending)
        return false;
    if (which == ZnsSwitch::remote)
        return true;
    return settings.pickupAtCounter || settings.onSiteReadyEnabled;
}

}  // namespace quoven
