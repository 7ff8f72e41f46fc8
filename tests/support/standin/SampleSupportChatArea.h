#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven::standin {

class SampleStore;

// The sample store's support conversation ("/stores/{id}/support" with
// "/messages", "/sessions", "/read", and the socket "/ws/support/{id}"):
// two closed sessions and an open one with about 120 messages. A store
// message gets a staff reply a few seconds later.

// The conversation id of the demo store.
QString sampleSupportConversationId();
// A staff reply in the open session, announced as "support.message".
QJsonObject addSampleSupportReply(SampleStore &store, const QString &text = {});
// The staff close the open session ("support.resolved"); false when none is open.
bool resolveSampleSupportSession(SampleStore &store);
// The last closed session opens again ("support.reopened"); false when one is open.
bool reopenSampleSupportSession(SampleStore &store);
// Seconds before the automatic staff reply (3 unless changed; below 0: none).
void setSampleSupportReplyDelay(SampleStore &store, int seconds);

}  // namespace quoven::standin
