#include "SampleAreas.h"
#include "SampleStore.h"

#include <QJsonObject>

namespace quoven::standin {

// The support team's public contacts. Sent without a sign-in: the sign-in
// page shows them to people who cannot get in.
void installSupportArea(SampleStore &store)
{
    store.on(QStringLiteral("GET"), QStringLiteral("/support/contact"), [](const RecordedRequest &) {
        return Reply::json(QJsonObject{
            {QStringLiteral("email"), QStringLiteral("hotro@quoven.example")},
            {QStringLiteral("phone"), QStringLiteral("1900 6868")},
            {QStringLiteral("zalo"), QStringLiteral("0901 234 567")},
            {QStringLiteral("hours"), QStringLiteral("8:00 – 22:00")},
        });
    });
}

}  // namespace quoven::standin
