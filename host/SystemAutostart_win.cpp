/*
 * Turns start-with-the-OS on and off by writing, deleting and reading one named text value under
 * the current user's Run key. Each operation opens the key for itself through a scoped handle and
 * keeps nothing between calls, so a change made elsewhere is seen at the next call. A missing
 * value reads as off, while other registry errors are thrown as PlatformFailure. No method awaits
 * anything, so the registry work runs on the calling thread.
 */
#include "host/SystemAutostart.h"

#include "core/platform/Autostart.h"
#include "core/platform/PlatformFailure.h"

#include <windows.h>

namespace quoven {

namespace {

const wchar_t *const runKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

PlatformFailure registryFailure(const char *what, LSTATUS code)
{
    return PlatformFailure(QStringLiteral("registry %1 failed, Windows error %2")
                               .arg(QString::fromLatin1(what))
                               .arg(qint64(code)));
}

// The Run key of the current user, opened for reading and writing (made
// when missing) and closed again whatever the action did.
class RunKey
{
public:
    RunKey()
    {
        const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, runKeyPath, 0, nullptr, 0,
                                               KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr);
        if (status != ERROR_SUCCESS)
            throw registryFailure("open", status);
    }
    // Runs only after a successful open: when the constructor throws, no destructor follows and no
    // handle is left to close.
    ~RunKey() { RegCloseKey(m_key); }
    // A copy would close the same handle twice.
    RunKey(const RunKey &) = delete;
    RunKey &operator=(const RunKey &) = delete;
    HKEY handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

class RegistryAutostart final : public Autostart
{
public:
    QCoro::Task<bool> isEnabled(QString name) override
    {
        co_return readText(name).has_value();
    }

    QCoro::Task<> enable(AutostartEntry entry) override
    {
        RunKey key;
        // REG_SZ: the byte length includes the terminating zero.
        const DWORD bytes = DWORD((entry.command.size() + 1) * sizeof(wchar_t));
        // Replaces a value of the same name. For a command of 10 UTF-16 units the size passed is
        // (10 + 1) * 2 = 22 bytes.
        const LSTATUS status = RegSetValueExW(key.handle(), wide(entry.name), 0, REG_SZ,
                                              reinterpret_cast<const BYTE *>(wide(entry.command)), bytes);
        if (status != ERROR_SUCCESS)
            throw registryFailure("write", status);
        co_return;
    }

    QCoro::Task<> disable(QString name) override
    {
        RunKey key;
        // Read first: a missing value is already off.
        const LSTATUS query = RegQueryValueExW(key.handle(), wide(name), nullptr, nullptr, nullptr, nullptr);
        if (query == ERROR_FILE_NOT_FOUND)
            co_return;
        if (query != ERROR_SUCCESS)
            throw registryFailure("read", query);
        // The value can vanish between the query and this call, so not found counts as done here
        // too.
        const LSTATUS status = RegDeleteValueW(key.handle(), wide(name));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            throw registryFailure("delete", status);
        co_return;
    }

    QCoro::Task<std::optional<QString>> readCommand(QString name) override
    {
        co_return readText(name);
    }

private:
    static std::optional<QString> readText(const QString &name)
    {
        RunKey key;
        DWORD type = 0;
        DWORD bytes = 0;
        // With a null data pointer the call reports just the type and the byte size.
        LSTATUS status = RegQueryValueExW(key.handle(), wide(name), nullptr, &type, nullptr, &bytes);
        if (status == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (status != ERROR_SUCCESS)
            throw registryFailure("read", status);
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return std::nullopt;  // a value that holds no text counts as off
        // The extra unit stays zero, so text stored without a terminator still ends. Three
        // characters stored with their zero are 8 bytes and give 5 units; the length scan below
        // cuts them back to 3.
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        status = RegQueryValueExW(key.handle(), wide(name), nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()),
                                  &bytes);
        if (status != ERROR_SUCCESS)
            throw registryFailure("read", status);
        buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
        return QString::fromStdWString(buffer);
    }
};

}  // namespace

std::unique_ptr<Autostart> makeSystemAutostart()
{
    return std::make_unique<RegistryAutostart>();
}

}  // namespace quoven
