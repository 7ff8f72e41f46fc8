#include "host/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quoven {

// An exclusive lock on a file, held through an open descriptor: the kernel
// drops it with the process, so a crashed run never blocks the next start.
// The holder removes the file when it lets go (as Qt's own lock files do, so
// an earlier version of the app started later finds no file in its way).
struct SingleInstance::Guard
{
    Guard(int fd, QByteArray path) : fd(fd), path(std::move(path)) {}
    ~Guard()
    {
        // Removed while still locked: whoever opens the name next makes a
        // new file and locks that one.
        ::unlink(path.constData());
        ::close(fd);
    }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;
    int fd;
    QByteArray path;
};

struct SingleInstance::Channel
{
    Channel() = default;
    ~Channel()
    {
        delete accepting;
        if (fd >= 0)
            ::close(fd);
    }
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    int fd = -1;
    QSocketNotifier *accepting = nullptr;
};

SingleInstance::SingleInstance(QString name, QString folder, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_folder(std::move(folder))
{
}

QString SingleInstance::socketName() const
{
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

QString SingleInstance::defaultName()
{
    // Per user: two people signed in on one machine each get their own.
    return QStringLiteral("Yelmar.QuovenOwner.SingleInstance-") + QString::number(::getuid());
}

QString SingleInstance::defaultFolder()
{
    // The runtime folder is the user's own (mode 0700); the temporary
    // folder is the fallback, where the user id in the name keeps users apart.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

bool SingleInstance::claimGuard()
{
    QDir().mkpath(m_folder);
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Close-on-exec: a process this one starts must not keep the lock alive.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A lock file that cannot even be made (folder not writable): start
        // as a first instance rather than not at all.
        if (fd < 0)
            return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool heldElsewhere = errno == EWOULDBLOCK;
            ::close(fd);
            return !heldElsewhere;
        }
        // Locked, but the holder before may have removed the file between
        // this open and this lock: only the file the name still leads to
        // counts; otherwise try again with the new one.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) != 0 || ::stat(path.constData(), &named) != 0 || locked.st_ino != named.st_ino
            || locked.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        m_guard = std::make_unique<Guard>(fd, path);
        // Who holds it, in the lines a lock file of Qt's has, for whoever
        // looks. Not synced to disk: the lock is the kernel's, not the file's
        // content. A file left by a crashed run is emptied first.
        const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n' +
                                 QFile::encodeName(QCoreApplication::applicationName()) + '\n' +
                                 QSysInfo::machineHostName().toUtf8() + '\n';
        const bool written = (locked.st_size == 0 || ::ftruncate(fd, 0) == 0)
            && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) == owner.size();
        Q_UNUSED(written)  // the lock holds either way
        return true;
    }
    // The name kept changing under this start: as with a file that cannot
    // be made, start as a first instance rather than not at all.
    return true;
}

bool SingleInstance::folderIsPrivate() const
{
    struct stat info {};
    return ::stat(QFile::encodeName(m_folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

void SingleInstance::handOverForeground()
{
    // The window manager decides about focus; nothing to hand over.
}

void SingleInstance::releaseGuard()
{
    m_guard.reset();
}

namespace {

// A request line is a few bytes; a peer that sends more without ending
// its line is not a later start and is dropped.
constexpr qsizetype kLineLimit = 64;

bool socketAddress(const QString &name, sockaddr_un *address)
{
    const QByteArray path = QFile::encodeName(name);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// One later start's connection: its lines read as they come, the known
// request answered and anything else dropped.
class Peer final : public QObject
{
public:
    Peer(int fd, std::function<void()> onShow, std::function<void(qsizetype)> onRead, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_onShow(std::move(onShow))
        , m_onRead(std::move(onRead))
        , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
    }
    ~Peer() override
    {
        m_notifier->setEnabled(false);
        ::close(m_fd);
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Reads what has arrived; the peer goes once its side is closed.
    void drain()
    {
        QPointer<Peer> alive(this);
        char chunk[256];
        bool taken = false;
        for (;;) {
            const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got > 0) {
                m_buffer.append(chunk, qsizetype(got));
                takeLines();
                if (!alive)
                    return;
                if (m_buffer.size() > kLineLimit)
                    return end();
                taken = true;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (taken && m_onRead)
                    m_onRead(m_buffer.size());
                return;
            }
            return end();  // the peer closed, or the socket failed
        }
    }

private:
    void takeLines()
    {
        qsizetype newline;
        while ((newline = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(newline + 1);
            m_buffer.remove(0, newline + 1);
            // Only the one known request; anything else is dropped.
            if (line == SingleInstance::showRequest && m_onShow)
                m_onShow();
        }
    }

    void end()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    int m_fd;
    std::function<void()> m_onShow;
    std::function<void(qsizetype)> m_onRead;
    QSocketNotifier *m_notifier;
    QByteArray m_buffer;
};

}  // namespace

SingleInstance::~SingleInstance()
{
    m_channel.reset();
    releaseGuard();
}

void SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(socketName(), &address)) {
        qWarning("[host] không mở được kênh một phiên bản: tên quá dài (%s)", qPrintable(socketName()));
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qWarning("[host] không mở được kênh một phiên bản: %s", std::strerror(errno));
        return;
    }
    // Whoever holds the guard owns the name: a socket still there is left
    // over from a run that crashed.
    ::unlink(address.sun_path);
    // Only this user may connect. In a folder that is already the user's
    // alone (the runtime folder, mode 0700) the folder sees to that;
    // elsewhere the socket is made for its owner alone from the start.
    const bool restrict = !folderIsPrivate();
    const mode_t before = restrict ? ::umask(S_IRWXG | S_IRWXO) : 0;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const int bindError = errno;
    if (restrict)
        ::umask(before);
    if (!bound || ::listen(fd, 8) != 0) {
        qWarning("[host] không mở được kênh một phiên bản: %s", std::strerror(bound ? errno : bindError));
        ::close(fd);
        return;
    }
    m_channel = std::make_unique<Channel>();
    m_channel->fd = fd;
    m_channel->accepting = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(m_channel->accepting, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int peer = ::accept4(m_channel->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (peer < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            auto *reader = new Peer(
                peer, [this] { Q_EMIT showRequested(); },
                [this](qsizetype pending) { Q_EMIT peerBytesRead(pending); }, this);
            // The request may have arrived with the connection.
            reader->drain();
        }
    });
}

bool SingleInstance::requestShow(int timeoutMs) const
{
    handOverForeground();
    sockaddr_un address;
    if (!socketAddress(socketName(), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The program has no event loop yet: a short blocking wait is the
    // whole of a second start's life.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool written = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        const QByteArray &request = showRequest;
        qsizetype sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.constData() + sent, std::size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += n;
        }
        written = sent == request.size();
    }
    ::close(fd);
    return written;
}

}  // namespace quoven
