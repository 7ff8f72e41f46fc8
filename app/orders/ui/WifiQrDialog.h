#pragma once

#include <QString>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// The guest network's join code: shown, saved as "wifi-qr.png" or printed
// as a poster. The payload and its image are made once, when it opens.
QWidget *buildWifiQrDialog(DialogRoute &route, ProviderContainer &container, const QString &ssid,
                           const QString &password);
// Opens it over `context`'s window (a click outside does not close it).
void openWifiQrDialog(QWidget *context, ProviderContainer &container, const QString &ssid, const QString &password);

}  // namespace quoven
