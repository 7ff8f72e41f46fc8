#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace quoven::test {

// The desktop's opener for one test: a script named xdg-open in a folder of
// its own, and that folder the only one on PATH, so no real browser can be
// started. The script notes the address it was given, then does what the
// case asks.
class OpenerOnPath
{
public:
    explicit OpenerOnPath(const QByteArray &then)
        : m_oldPath(qgetenv("PATH"))
    {
        if (then.isEmpty())
            return;  // no opener at all
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly)) {
            // Only shell built-ins: nothing else is on PATH.
            script.write("#!/bin/sh\necho $$ > \"${0%/*}/pid\"\nprintf '%s' \"$1\" > \"${0%/*}/asked\"\n" + then
                         + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    ~OpenerOnPath() { qputenv("PATH", m_oldPath); }
    // Ends an opener the case left running on purpose (by its own id, while
    // it is known to run).
    void stopRunningOpener() const
    {
        QFile pidFile(m_dir.filePath(QStringLiteral("pid")));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const qint64 pid = pidFile.readAll().trimmed().toLongLong();
            if (pid > 1)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    // Whether the opener left running has been ended and reaped by the
    // launcher's process watcher (its id no longer names a process, not
    // even one whose end is still to be collected).
    bool runningOpenerReaped() const
    {
        QFile pidFile(m_dir.filePath(QStringLiteral("pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            return true;
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        return pid <= 1 || ::kill(static_cast<pid_t>(pid), 0) != 0;
    }
    // The address the opener was started with ("" until it ran).
    QString asked() const
    {
        QFile file(m_dir.filePath(QStringLiteral("asked")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

}  // namespace quoven::test
