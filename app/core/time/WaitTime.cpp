/*
 * Turns a server reply's wait hint into text: retryAfterSeconds reads a whole number, never below
 * zero, from loosely typed JSON, and formatWaitTime words it in Vietnamese or English. Neither
 * keeps any state.
 */
#include "core/time/WaitTime.h"

#include "core/texts/AppTexts.h"

#include <QJsonObject>
#include <cmath>

namespace quoven {

int retryAfterSeconds(const QJsonValue &body)
{
    if (!body.isObject())
        return 0;
    const QJsonObject object = body.toObject();
    QJsonValue value = object.value(QStringLiteral("retry_after"));
    // A null or malformed top-level value still counts as present, so only a missing key leads to
    // the nested lookup.
    if (value.isUndefined() && object.value(QStringLiteral("error")).isObject())
        value = object.value(QStringLiteral("error")).toObject().value(QStringLiteral("retry_after"));

    qint64 seconds = 0;
    if (value.isDouble()) {
        const double whole = std::trunc(value.toDouble());
        // Clamped before the cast, as converting a double beyond qint64's range is undefined; 1.9
        // gives 1 and an infinity gives 0.
        seconds = std::isfinite(whole) ? qint64(std::clamp(whole, -2147483647.0, 2147483647.0)) : 0;
    } else if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        seconds = ok ? std::clamp<qint64>(parsed, -2147483647, 2147483647) : 0;
    }
    return seconds < 0 ? 0 : int(seconds);
}

QString formatWaitTime(int seconds, const AppLocalizations &texts)
{
    const bool vi = texts.isVietnamese();
    const QString sec = vi ? QStringLiteral(" giây") : QStringLiteral(" s");
    const QString min = vi ? QStringLiteral(" phút") : QStringLiteral(" min");
    const QString hour = vi ? QStringLiteral(" giờ") : QStringLiteral(" h");
    const int s = std::max(0, seconds);
    if (s < 60)
        return QString::number(s) + sec;
    if (s < 3600) {
        const int m = s / 60;
        const int r = s % 60;
        if (r == 0)
            return QString::number(m) + min;
        return QString::number(m) + min + u' ' + QString::number(r) + sec;
    }
    int h = s / 3600;
    // Rounded up so the wait isn't understated: 3601 s gives 1 h 1 min, while 7199 s gives m = 60,
    // carried below into 2 h.
    int m = (s % 3600 + 59) / 60;
    if (m == 60) {
        ++h;
        m = 0;
    }
    if (m == 0)
        return QString::number(h) + hour;
    return QString::number(h) + hour + u' ' + QString::number(m) + min;
}

}  // namespace quoven
