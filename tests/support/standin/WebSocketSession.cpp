/*
 * Wraps the server's end of a websocket, keeps what the client sends and passes it on as signals.
 * A text is stored before textReceived goes out, and the close code and reason before
 * disconnected, so a slot can already read them through the accessors. Sending and close() do
 * nothing while the socket is not connected.
 */
#include "WebSocketSession.h"

#include "StandInLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace quoven::standin {

WebSocketSession::WebSocketSession(std::unique_ptr<QWebSocket> socket, const RecordedRequest &upgrade,
                                   QObject *parent)
    : QObject(parent), m_socket(std::move(socket)), m_upgrade(upgrade)
{
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        m_texts.append(text);
        emit textReceived(text);
    });
    connect(m_socket.get(), &QWebSocket::disconnected, this, [this] {
        m_clientCloseCode = int(m_socket->closeCode());
        m_clientCloseReason = m_socket->closeReason();
        qCDebug(lcStandIn, "[standin] websocket %s closed (%d)", qPrintable(m_upgrade.path),
                m_clientCloseCode);
        emit disconnected();
    });
}

WebSocketSession::~WebSocketSession()
{
    if (m_socket) {
        // Cutting the connections first keeps abort() from running the lambdas above, which would
        // emit signals from an object under destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool WebSocketSession::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void WebSocketSession::sendText(const QString &text)
{
    if (isOpen())
        m_socket->sendTextMessage(text);
}

void WebSocketSession::sendJson(const QJsonObject &object)
{
    sendText(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void WebSocketSession::close(int code, const QString &reason)
{
    if (isOpen())
        m_socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void WebSocketSession::abort()
{
    if (m_socket)
        m_socket->abort();
}

}  // namespace quoven::standin
