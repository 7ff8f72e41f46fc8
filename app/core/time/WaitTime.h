#pragma once

#include <QJsonValue>
#include <QString>

namespace quoven {

class AppLocalizations;

// A server's "retry_after" (top level, else inside "error") in whole
// seconds; 0 when there is none or it is unusable.
int retryAfterSeconds(const QJsonValue &body);

// "45 giây" / "45 s", "2 phút 5 giây" / "2 min 5 s", "1 giờ 1 phút" /
// "1 h 1 min" (minutes rounded up from an hour on).
QString formatWaitTime(int seconds, const AppLocalizations &texts);

}  // namespace quoven
