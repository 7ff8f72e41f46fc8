#include "auth/QtLoopbackListener.h"

#include "core/session/AuthLog.h"
#include "core/time/Clock.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <optional>

namespace quoven {

namespace {

// A browser's request head is a few hundred bytes; anything far larger is
// not a browser redirect and is dropped instead of being buffered.
constexpr qsizetype loopbackHeadLimit = 16 * 1024;

// Set on a connection once its answer is written.
constexpr const char *loopbackAnsweredProperty = "quovenLoopbackAnswered";
constexpr std::chrono::seconds loopbackAnswerGrace{5};

QByteArray loopbackReasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 404: return QByteArrayLiteral("Not Found");
    default: return QByteArrayLiteral("Status");
    }
}

}  // namespace

QtLoopbackListener::QtLoopbackListener(QObject *parent)
    : LoopbackListener(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &QtLoopbackListener::acceptPending);
}

QtLoopbackListener::~QtLoopbackListener()
{
    close();
}

bool QtLoopbackListener::listen()
{
    if (m_server->listen(QHostAddress(QHostAddress::LocalHost), 0))
        return true;
    m_error = m_server->errorString();
    return false;
}

quint16 QtLoopbackListener::port() const
{
    return m_server->serverPort();
}

bool QtLoopbackListener::isListening() const
{
    return m_server->isListening();
}

void QtLoopbackListener::close()
{
    m_handler = {};
    m_server->close();
    m_buffers.clear();
    const QList<QTcpSocket *> sockets = findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        if (socket->property(loopbackAnsweredProperty).toBool()) {
            // The run usually ends in the same turn of the loop that answered
            // the redirect, before the page has left: let the answer finish on
            // its own instead of aborting it, so the browser always gets it.
            letAnswerFinish(socket);
            continue;
        }
        socket->abort();
        socket->deleteLater();
    }
}

void QtLoopbackListener::acceptPending()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void QtLoopbackListener::readFrom(QTcpSocket *socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    buffer->append(socket->readAll());
    if (buffer->size() > loopbackHeadLimit) {
        m_buffers.erase(buffer);
        socket->abort();
        socket->deleteLater();
        return;
    }
    const std::optional<LoopbackRequest> request = parseRequest(*buffer);
    if (!request)
        return;
    m_buffers.erase(buffer);
    LoopbackAnswer reply;
    if (!request->method.isEmpty() && m_handler) {
        // A copy: the handler may end the run and clear the handler.
        const Handler handler = m_handler;
        reply = handler(*request);
    }
    answer(socket, reply);
}

void QtLoopbackListener::answer(QTcpSocket *socket, const LoopbackAnswer &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + loopbackReasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    socket->write(head + reply.body);
    socket->setProperty(loopbackAnsweredProperty, true);
    socket->disconnectFromHost();
}

void QtLoopbackListener::letAnswerFinish(QTcpSocket *socket)
{
    socket->setParent(nullptr);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never takes the page does not keep the socket for ever.
    ClockTimer *guard = appClock().createTimer(socket);
    guard->setSingleShot(true);
    QObject::connect(guard, &ClockTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    guard->start(loopbackAnswerGrace);
}

namespace {

// Provided as this code loads, in the app's library or in the program's
// network module.
const bool loopbackListenerProvided = [] {
    provideLoopbackListener([](QObject *parent) -> LoopbackListener * { return new QtLoopbackListener(parent); });
    return true;
}();

}  // namespace

}  // namespace quoven
