#include "core/realtime/RealtimeChannel.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>

namespace quoven {

bool isAuthRejection(const ChannelError &error)
{
    if (error.httpStatus)
        return *error.httpStatus == 401 || *error.httpStatus == 403;
    return error.text.contains(QLatin1String("HTTP status code: 401"), Qt::CaseInsensitive)
        || error.text.contains(QLatin1String("HTTP status code: 403"), Qt::CaseInsensitive);
}

std::optional<int> handshakeStatusFromErrorText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("http status code: (\\d{3})\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

RealtimeChannel::RealtimeChannel(const QNetworkRequest &request, QObject *parent)
    : QObject(parent)
    , m_socket(std::make_unique<QWebSocket>())
{
    connect(m_socket.get(), &QWebSocket::connected, this, [this] {
        m_ready = true;
        Q_EMIT ready();
    });
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &RealtimeChannel::textFrame);
    connect(m_socket.get(), &QWebSocket::binaryMessageReceived, this, &RealtimeChannel::binaryFrame);
    connect(m_socket.get(), QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this] { onError(); });
    connect(m_socket.get(), &QWebSocket::disconnected, this, [this] { onDisconnected(); });
    m_socket->open(request);
}

RealtimeChannel::~RealtimeChannel()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
}

void RealtimeChannel::onError()
{
    // Once the upgrade succeeded, the disconnect that follows any error
    // reports the end, with the close code when the server sent one.
    if (m_ended || m_ready)
        return;
    m_ended = true;
    const QString text = m_socket->errorString();
    Q_EMIT failed(ChannelError{text, handshakeStatusFromErrorText(text)});
}

void RealtimeChannel::onDisconnected()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_ready) {
        const QString text = m_socket->errorString();
        Q_EMIT failed(ChannelError{text, handshakeStatusFromErrorText(text)});
        return;
    }
    const int code = int(m_socket->closeCode());
    Q_EMIT done(code == int(QWebSocketProtocol::CloseCodeMissingStatusCode) ? std::nullopt : std::optional<int>(code));
}

void RealtimeChannel::close()
{
    m_ended = true;
    if (!m_socket)
        return;
    // The socket finishes its closing handshake on its own and then goes
    // (at the latest with the application, should a server never answer).
    QWebSocket *socket = m_socket.release();
    socket->disconnect(this);
    socket->setParent(QCoreApplication::instance());
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        socket->close();
}

bool RealtimeChannel::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void RealtimeChannel::sendText(const QString &text)
{
    if (m_socket)
        m_socket->sendTextMessage(text);
}

}  // namespace quoven
