/*
 * Carries one realtime connection over a QWebSocket and passes its signals on to the handlers
 * given at construction. At load time it also registers a factory, so callers get this link
 * without naming its type. abort() and close() both cut the handlers off first, so the owner hears
 * nothing of an end it asked for itself. close() then gives the socket up to finish its closing
 * handshake alone, and the link holds no socket afterwards.
 */
#include "core/realtime/QtWebSocketLink.h"

#include <QCoreApplication>
#include <QNetworkRequest>

namespace quoven {

QtWebSocketLink::QtWebSocketLink(Events events)
    : m_events(std::move(events))
    , m_socket(std::make_unique<QWebSocket>())
{
    // Each event reads the handler when it comes: a detached link has none.
    QWebSocket *socket = m_socket.get();
    QObject::connect(socket, &QWebSocket::connected, socket, [this] {
        if (m_events.connected)
            m_events.connected();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this](const QString &text) {
        if (m_events.text)
            m_events.text(text);
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [this](const QByteArray &data) {
        if (m_events.binary)
            m_events.binary(data);
    });
    // QWebSocket uses the name error for both a getter and a signal, so the signal's overload is
    // picked by its argument.
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket, [this] {
        if (m_events.error)
            m_events.error();
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this] {
        if (m_events.disconnected)
            m_events.disconnected();
    });
}

QtWebSocketLink::~QtWebSocketLink()
{
    if (m_socket)
        abort();
}

void QtWebSocketLink::detach()
{
    m_events = {};
    if (m_socket)
        m_socket->disconnect();
}

void QtWebSocketLink::open(const WebSocketTarget &target)
{
    QNetworkRequest request(target.url);
    for (const auto &[name, value] : target.headers)
        request.setRawHeader(name, value);
    m_socket->open(request);
}

QString QtWebSocketLink::errorString() const
{
    return m_socket ? m_socket->errorString() : QString();
}

std::optional<int> QtWebSocketLink::closeCode() const
{
    if (!m_socket)
        return std::nullopt;
    const int code = int(m_socket->closeCode());
    // Qt's marker for a close frame without a code, which is not a code the server sent.
    if (code == int(QWebSocketProtocol::CloseCodeMissingStatusCode))
        return std::nullopt;
    return code;
}

bool QtWebSocketLink::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void QtWebSocketLink::sendText(const QString &text)
{
    if (m_socket)
        m_socket->sendTextMessage(text);
}

void QtWebSocketLink::abort()
{
    detach();
    if (m_socket)
        m_socket->abort();
}

void QtWebSocketLink::close()
{
    detach();
    QWebSocket *socket = m_socket.release();
    if (!socket)
        return;
    // The application owns the socket from here, so one still closing at exit is deleted with it.
    socket->setParent(QCoreApplication::instance());
    // Connected after detach(), which removes every connection of the socket and would take this
    // one too.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // An unconnected socket will not signal disconnected, so it is deleted directly.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        socket->close();
}

namespace {

// Provided as this code loads, in the app's library or in the program's
// socket module.
const bool webSocketLinkProvided = [] {
    provideWebSocketLink([](WebSocketLink::Events events) -> std::unique_ptr<WebSocketLink> {
        return std::make_unique<QtWebSocketLink>(std::move(events));
    });
    return true;
}();

}  // namespace

}  // namespace quoven
