#include "host/SingleInstance.h"

#include <windows.h>

namespace quoven {

// A named mutex without a namespace prefix: local to the user's Windows
// session. Windows releases it when the process ends.
struct SingleInstance::Guard
{
    HANDLE mutex = nullptr;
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

}  // namespace quoven
