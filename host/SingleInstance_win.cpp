#include "host/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <memory>
#include <windows.h>

namespace quoven {

// A named mutex without a namespace prefix: local to the user's Windows
// session. Windows releases it when the process ends.
struct SingleInstance::Guard
{
    HANDLE mutex = nullptr;
};

struct SingleInstance::Channel
{
    QLocalServer *server = nullptr;
};

SingleInstance::SingleInstance(QString name, QString folder, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_folder(std::move(folder))
{
}

QString SingleInstance::socketName() const
{
    // A named pipe, local to the session like the mutex.
    return m_name;
}

QString SingleInstance::defaultName()
{
    return QStringLiteral("Yelmar.QuovenOwner.SingleInstance");
}

QString SingleInstance::defaultFolder()
{
    return {};
}

bool SingleInstance::claimGuard()
{
    auto guard = std::make_unique<Guard>();
    guard->mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(m_name.utf16()));
    // No handle at all: start as a first instance.
    if (!guard->mutex)
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(guard->mutex);
        return false;
    }
    // Kept open for the life of the process.
    m_guard = std::move(guard);
    return true;
}

void SingleInstance::handOverForeground()
{
    // Windows lets only the process the user just started take the
    // foreground; this start passes that right on to the first one.
    AllowSetForegroundWindow(ASFW_ANY);
}

bool SingleInstance::folderIsPrivate() const
{
    // A named pipe has no folder: its own security descriptor keeps others out.
    return false;
}

void SingleInstance::releaseGuard()
{
    if (m_guard && m_guard->mutex)
        CloseHandle(m_guard->mutex);
    m_guard.reset();
}

SingleInstance::~SingleInstance()
{
    if (m_channel && m_channel->server)
        m_channel->server->close();
    releaseGuard();
}

void SingleInstance::listen()
{
    m_channel = std::make_unique<Channel>();
    QLocalServer *const server = m_channel->server = new QLocalServer(this);
    // Only this user may connect. In a folder that is already the user's
    // alone (the runtime folder, mode 0700) the folder sees to that; the
    // option would have Qt make and remove a folder of its own around the
    // socket, a disk write the start then waits for.
    if (!folderIsPrivate())
        server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the guard owns the name: a socket still there is left
    // over from a run that crashed.
    QLocalServer::removeServer(socketName());
    if (!server->listen(socketName())) {
        qWarning("[host] không mở được kênh một phiên bản: %s", qPrintable(server->errorString()));
        return;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QPointer<QLocalSocket> guarded(socket);
            // The bytes of an unended line held after the last look. The
            // socket has already taken in what arrived, so a look reports a
            // read only when more is there than it left: the first look, on
            // connect, usually finds nothing.
            auto held = std::make_shared<qsizetype>(0);
            auto drain = [this, guarded, held] {
                if (!guarded)
                    return;
                const bool took = guarded->bytesAvailable() > *held;
                // Only the one known request; anything else is dropped.
                while (guarded->canReadLine()) {
                    if (guarded->readLine(64) == showRequest)
                        Q_EMIT showRequested();
                }
                if (!guarded)
                    return;
                if (guarded->bytesAvailable() > 64) {
                    guarded->abort();
                    return;
                }
                *held = guarded->bytesAvailable();
                if (took)
                    Q_EMIT peerBytesRead(*held);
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

}  // namespace quoven
