#pragma once

#include "core/realtime/WebSocketLink.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

// Why a channel failed. A refused upgrade carries the HTTP status the server
// answered with.
struct ChannelError
{
    QString text;
    std::optional<int> httpStatus;
};

// The upgrade was refused with 401 or 403: the server did not accept the
// token.
bool isAuthRejection(const ChannelError &error);

// One websocket connection, reporting in the order a connection lives:
// ready once the upgrade succeeded; then frames; then either failed (the
// upgrade was refused or the connection broke) or done with the close code
// the server sent (none when it sent none). After failed, done is not
// reported.
class RealtimeChannel : public QObject
{
    Q_OBJECT
public:
    // Opens at once; the outcome is reported later.
    explicit RealtimeChannel(const WebSocketTarget &target, QObject *parent = nullptr);
    ~RealtimeChannel() override;

    // Closes normally; nothing is reported afterwards.
    void close();
    bool isOpen() const;
    void sendText(const QString &text);

Q_SIGNALS:
    void ready();
    void textFrame(const QString &text);
    void binaryFrame(const QByteArray &data);
    void failed(const quoven::ChannelError &error);
    void done(std::optional<int> closeCode);

private:
    void onError();
    void onDisconnected();

    std::unique_ptr<WebSocketLink> m_link;
    bool m_ready = false;
    bool m_ended = false;
};

// Qt reports a refused upgrade only as text; the status number is taken from
// it here, in one place, so that nothing else matches sentences.
std::optional<int> handshakeStatusFromErrorText(const QString &text);

}  // namespace quoven
