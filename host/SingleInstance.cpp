#include "host/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace quoven {

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    releaseGuard();
}

bool SingleInstance::claim()
{
    m_first = claimGuard();
    if (m_first)
        listen();
    return m_first;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may connect. In a folder that is already the user's
    // alone (the runtime folder, mode 0700) the folder sees to that; the
    // option would have Qt make and remove a folder of its own around the
    // socket, a disk write the start then waits for.
    if (!folderIsPrivate())
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the guard owns the name: a socket still there is left
    // over from a run that crashed.
    QLocalServer::removeServer(socketName());
    if (!m_server->listen(socketName())) {
        qWarning("[host] không mở được kênh một phiên bản: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QPointer<QLocalSocket> guarded(socket);
            auto drain = [this, guarded] {
                if (!guarded)
                    return;
                // Only the one known request; anything else is dropped.
                while (guarded->canReadLine()) {
                    if (guarded->readLine(64) == showRequest)
                        Q_EMIT showRequested();
                }
                if (guarded->bytesAvailable() > 64)
                    guarded->abort();
            };
            connect(socket, &QLocalSocket::readyRead, this, drain);
            // The request may have arrived with the connection.
            drain();
        }
    });
}

bool SingleInstance::requestShow(int timeoutMs) const
{
    handOverForeground();
    QLocalSocket socket;
    socket.connectToServer(socketName());
    // The program has no event loop yet: a short blocking wait is the
    // whole of a second start's life.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool commandLineMentionsHidden(const QString &commandLine)
{
    return commandLine.contains(QStringLiteral("--hidden"), Qt::CaseSensitive);
}

}  // namespace quoven
