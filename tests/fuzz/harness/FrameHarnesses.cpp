// The live channels' frames: the store socket's events and staff calls, the
// desk socket's messages with its close classification, and the support
// chat's frames.

#include "FuzzTargets.h"

#include "core/realtime/RealtimeChannel.h"
#include "core/realtime/StoreFrames.h"
#include "desktop/DeskMessage.h"
#include "desktop/DeskSocket.h"
#include "orders/StaffCalls.h"
#include "support/SupportChatSocket.h"

#include <QJsonObject>
#include <QString>

namespace quoven::fuzz {

void fuzzStoreFrames(QByteArrayView bytes)
{
    const QString frame = QString::fromUtf8(bytes);
    expectDocumentedResult([&] { (void)realtimeEventKind(frame); });
    expectDocumentedResult([&] {
        if (const std::optional<QJsonObject> message = staffCallMessage(frame))
            (void)parseStaffCall(*message);
    });
}

void fuzzDeskFrames(QByteArrayView bytes)
{
    const QString frame = QString::fromUtf8(bytes);
    expectDocumentedResult([&] { (void)decodeDeskMessage(frame); });
    // The same bytes as a close: a code from the first two bytes, the rest as
    // the socket's error text with a status from the next two.
    if (bytes.size() >= 2) {
        const int code = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
        std::optional<ChannelError> error;
        if (bytes.size() >= 4) {
            const int status = (quint8(bytes[2]) << 8) | quint8(bytes[3]);
            error = ChannelError{QString::fromUtf8(bytes.sliced(4)), status == 0 ? std::nullopt : std::optional<int>(status)};
        }
        expectDocumentedResult([&] { (void)classifyDeskClose(code, error); });
        expectDocumentedResult([&] { (void)classifyDeskClose(std::nullopt, error); });
    }
}

void fuzzSupportFrames(QByteArrayView bytes)
{
    const QString frame = QString::fromUtf8(bytes);
    expectDocumentedResult([&] { (void)parseSupportEvent(frame); });
}

}  // namespace quoven::fuzz
