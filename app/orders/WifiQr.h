#pragma once

#include <QString>

namespace quoven {

// The text a phone camera reads as "join this network":
// "WIFI:T:WPA;S:<name>;P:<password>;H:false;;", or "T:nopass" without the
// "P:" part when there is no password. Backslash, ";", ",", ":" and '"'
// in the name and the password get a backslash in front.
QString buildWifiQrPayload(const QString &ssid, const QString &password);

}  // namespace quoven
