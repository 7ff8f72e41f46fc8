/*
 * Builds the command that starts this program hidden, and writes, removes or compares it as the
 * autostart entry named after the shell's app id. Writing and checking both go through
 * startCommandFor, so a change to its format makes entries written earlier read as off.
 */
#include "desktop/StartWithSystem.h"

#include "core/platform/Autostart.h"
#include "core/platform/PreferencesStore.h"
#include "desktop/DesktopShell.h"

namespace quoven {

QString startCommandFor(const DesktopShell &shell)
{
    // The quotes keep a path with spaces in one piece: /opt/my app/run gives "/opt/my app/run"
    // --hidden.
    return QLatin1Char('"') + shell.programPath() + QStringLiteral("\" ") + DesktopShell::hiddenSwitch;
}

QCoro::Task<> setAutostart(const DesktopShell &shell, Autostart &autostart, bool on)
{
    const QString name = shell.appId();
    if (on) {
        // Named first: GCC 12 destroys a braced temporary inside a co_await
        // expression twice.
        AutostartEntry entry{name, startCommandFor(shell)};
        co_await autostart.enable(std::move(entry));
        co_return;
    }
    // Every Autostart treats a missing entry as already off.
    co_await autostart.disable(name);
}

QCoro::Task<bool> isAutostartEnabled(const DesktopShell &shell, Autostart &autostart)
{
    // Both strings are taken before the wait, so the shell is not used after it.
    const QString expected = startCommandFor(shell);
    const QString name = shell.appId();
    const std::optional<QString> command = co_await readStartupRegistryValue(autostart, name);
    co_return command && *command == expected;
}

QCoro::Task<std::optional<QString>> readStartupRegistryValue(Autostart &autostart, QString valueName)
{
    co_return co_await autostart.readCommand(std::move(valueName));
}

QCoro::Task<> enableAutostartOnce(const DesktopShell &shell, Autostart &autostart, PreferencesStore &preferences)
{
    if (preferences.value(autostartOnceDoneKey, false).toBool())
        co_return;
    // The mark is set after the write, and from then on a user who switches autostart off is not
    // overruled by a later registration.
    co_await setAutostart(shell, autostart, true);
    preferences.setValue(autostartOnceDoneKey, true);
}

}  // namespace quoven
