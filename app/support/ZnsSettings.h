#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// The store's two Zalo message switches and what keeps them from working
// (GET and PUT "/stores/{id}/zns").
struct ZnsSettings
{
    bool orderReceivedEnabled = false;  // remote orders get the confirmation
    bool platformReady = false;         // the service can send confirmations
    bool onSiteReadyEnabled = false;    // on-site orders get the food-ready message
    bool onSitePlatformReady = false;   // the service can send food-ready messages
    bool pickupAtCounter = false;       // the store hands food out at the counter
    qint64 unitFee = 0;                 // đồng per message from the wallet
    QString updatedByName;
    std::optional<QDateTime> updatedAt;

    // Fails with RecordParseFailure when a text field is not text.
    static ZnsSettings fromJson(const QJsonObject &json);
    bool operator==(const ZnsSettings &) const = default;
};

// Which of the two switches.
enum class ZnsSwitch { remote, onSite };

// The one key a change of `which` sends.
QString znsSwitchKey(ZnsSwitch which);

// A switch change sent and not yet settled: the requested value and the
// switch it was asked for.
struct ZnsPendingChange
{
    bool value = false;
    ZnsSwitch which = ZnsSwitch::remote;
    bool operator==(const ZnsPendingChange &) const = default;
};

// What a switch shows: the requested value while its own change is
// pending, else the stored one.
bool znsSwitchValue(const ZnsSettings &settings, ZnsSwitch which, const std::optional<ZnsPendingChange> &pending);
// Whether a switch takes a change: never while any change is pending; the
// on-site one only while the store hands out at the counter or it is on (so
// it can still be turned off).
bool znsSwitchEnabled(const ZnsSettings &settings, ZnsSwitch which, const std::optional<ZnsPendingChange> &pending);

}  // namespace quoven
