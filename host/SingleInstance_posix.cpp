#include "host/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

}  // namespace quoven
