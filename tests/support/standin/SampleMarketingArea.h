#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>

namespace quoven::standin {

class SampleStore;

// The sample store's promotions: about sixteen events made from a fixed
// seed relative to the store's today (UTC+7), one of every type and phase.
struct SampleMarketingData
{
    QList<QJsonObject> events;  // in the server's order, newest first
    // Creates made under a client_request_id: the event's id and the body
    // (without the id) it was made from.
    struct KeyedCreate
    {
        QString eventId;
        QJsonObject body;
    };
    QHash<QString, KeyedCreate> byRequestId;
    int nextId = 1;
};

SampleMarketingData makeSampleMarketingEvents(const QDate &storeToday);
// The events the store serves (null before the area is installed).
SampleMarketingData *sampleMarketingOf(SampleStore &store);

}  // namespace quoven::standin
