#include "host/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace quoven {

// A lock file: the system drops the lock with the process, and a lock
// whose process is gone counts as stale, so a crashed run never blocks the
// next start.
struct SingleInstance::Guard
{
    explicit Guard(const QString &path) : lock(path) { lock.setStaleLockTime(0); }
    QLockFile lock;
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
    m_guard = std::make_unique<Guard>(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    if (m_guard->lock.tryLock(0))
        return true;
    // A lock file that cannot even be made (folder not writable): start as a
    // first instance rather than not at all.
    const bool heldElsewhere = m_guard->lock.error() == QLockFile::LockFailedError;
    m_guard.reset();
    return !heldElsewhere;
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
