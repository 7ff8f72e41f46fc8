/*
 * Reduces the events of one websocket link to a single course: ready, frames, then one end. Two
 * flags steer it: m_ready tells a refused or broken handshake, reported as failed, from a working
 * connection that ended, reported as done; m_ended lets only the first end through. An error that
 * comes after ready reports nothing itself and leaves the end to the disconnect.
 */
#include "core/realtime/RealtimeChannel.h"

#include "core/realtime/WebSocketLink.h"

#include <QRegularExpression>
#include <QTimer>

namespace quoven {

bool isAuthRejection(const ChannelError &error)
{
    // A known status decides alone; the text is searched only when there is no number.
    if (error.httpStatus)
        return *error.httpStatus == 401 || *error.httpStatus == 403;
    return error.text.contains(QLatin1String("HTTP status code: 401"), Qt::CaseInsensitive)
        || error.text.contains(QLatin1String("HTTP status code: 403"), Qt::CaseInsensitive);
}

std::optional<int> handshakeStatusFromErrorText(const QString &text)
{
    // The word boundary keeps a longer number from being read by its first three digits: 401 gives
    // 401, but 4010 gives none.
    static const QRegularExpression pattern(QStringLiteral("http status code: (\\d{3})\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

RealtimeChannel::RealtimeChannel(const WebSocketTarget &target, QObject *parent)
    : QObject(parent)
{
    WebSocketLink::Events events;
    events.connected = [this] {
        m_ready = true;
        Q_EMIT ready();
    };
    events.text = [this](const QString &text) { Q_EMIT textFrame(text); };
    events.binary = [this](const QByteArray &data) { Q_EMIT binaryFrame(data); };
    events.error = [this] { onError(); };
    events.disconnected = [this] { onDisconnected(); };
    m_link = makeWebSocketLink(std::move(events));
    if (!m_link) {
        // Reported later, as any outcome is: the caller connects first.
        QTimer::singleShot(0, this, [this] {
            if (m_ended)
                return;
            m_ended = true;
            Q_EMIT failed(ChannelError{QStringLiteral("the websocket module could not be loaded"), std::nullopt});
        });
        return;
    }
    m_link->open(target);
}

RealtimeChannel::~RealtimeChannel()
{
    if (m_link)
        m_link->abort();
}

void RealtimeChannel::onError()
{
    // Once the upgrade succeeded, the disconnect that follows any error
    // reports the end, with the close code when the server sent one.
    if (m_ended || m_ready)
        return;
    m_ended = true;
    const QString text = m_link->errorString();
    Q_EMIT failed(ChannelError{text, handshakeStatusFromErrorText(text)});
}

void RealtimeChannel::onDisconnected()
{
    if (m_ended)
        return;
    m_ended = true;
    // A disconnect before ready, with no error reported first, still counts as a failed handshake.
    if (!m_ready) {
        const QString text = m_link->errorString();
        Q_EMIT failed(ChannelError{text, handshakeStatusFromErrorText(text)});
        return;
    }
    Q_EMIT done(m_link->closeCode());
}

void RealtimeChannel::close()
{
    // Set before the link closes, and it also silences the delayed report of a missing link.
    m_ended = true;
    if (!m_link)
        return;
    m_link->close();
    m_link.reset();
}

bool RealtimeChannel::isOpen() const
{
    return m_link && m_link->isConnected();
}

void RealtimeChannel::sendText(const QString &text)
{
    if (m_link)
        m_link->sendText(text);
}

}  // namespace quoven
