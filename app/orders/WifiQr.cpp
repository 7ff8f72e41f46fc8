/*
 * Assembles the join text field by field, running the name and the password through the same
 * escaping so that neither can end its field early.
 */
#include "orders/WifiQr.h"

namespace quoven {

namespace {
QString escapeWifiField(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // The name `a;b` goes out as `a\;b`.
        if (c == u'\\' || c == u';' || c == u',' || c == u':' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}
}  // namespace

QString buildWifiQrPayload(const QString &ssid, const QString &password)
{
    QString payload = QStringLiteral("WIFI:T:");
    payload += password.isEmpty() ? QStringLiteral("nopass") : QStringLiteral("WPA");
    payload += QStringLiteral(";S:") + escapeWifiField(ssid) + u';';
    if (!password.isEmpty())
        payload += QStringLiteral("P:") + escapeWifiField(password) + u';';
    // The first semicolon closes the field, the second ends the whole text.
    payload += QStringLiteral("H:false;;");
    return payload;
}

}  // namespace quoven
