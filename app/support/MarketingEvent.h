#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/session/SignedInUser.h"

namespace quoven {

// An event body as sent: its keys in the documented order, each value
// already written as JSON text (a QJsonObject would sort the keys).
using MarketingEventBody = QList<QPair<QString, QByteArray>>;

// The read failure of a marketing reply, with what did not read.
inline RecordParseFailure marketingReadFailure(const QString &what)
{
    return RecordParseFailure(what.toStdString());
}

// One promotion of the store, as the events list sends it. "rules" keeps the
// type's parameters as they came (numbers or texts).
struct MarketingEvent
{
    QString id;
    QString name;
    QString description;
    QString type = QStringLiteral("CUSTOM");
    QString status = QStringLiteral("DRAFT");
    QString startDate;  // "yyyy-MM-dd"; "" open at the start
    QString endDate;    // "yyyy-MM-dd"; "" open at the end
    QString startTime;  // "HH:mm"; "" from midnight
    QString endTime;    // "HH:mm"; "" until midnight
    QString bannerImageUrl;
    QString targetType = QStringLiteral("STORE");
    QStringList targetCategoryIds;
    QStringList targetItemIds;
    QJsonObject rules;
    qint64 usageCount = 0;

    bool operator==(const MarketingEvent &) const = default;
};

// Reads one element of the list; throws RecordParseFailure when "id" is not
// a text or a known key holds the wrong JSON type.
MarketingEvent marketingEventFromJson(const QJsonObject &json);

// "DRAFT", "DISABLED", "UPCOMING", "ENDED" or "ONGOING" for the store's day.
QString eventPhase(const MarketingEvent &event, const QDate &today);
// Switched on ("ACTIVE") and its dates hold the day of the store-time moment.
bool isEventLiveOn(const MarketingEvent &event, const QDateTime &moment);
// Whether the store-time moment's time of day lies inside the daily hours
// (both ends included; hours may run over midnight).
bool isWithinDisplayHours(const QString &startTime, const QString &endTime, const QDateTime &moment);
// Minutes of the day of "H:mm" at the start of the text, else the fallback.
int displayTimeMinutes(const QString &text, int fallback);

// What customers see at `moment`: the live events inside their hours, in
// list order, and how many live ones are outside their hours.
QList<MarketingEvent> liveBannerEvents(const QList<MarketingEvent> &events, const QDateTime &moment);
int outsideHoursCount(const QList<MarketingEvent> &events, const QDateTime &moment);

}  // namespace quoven
