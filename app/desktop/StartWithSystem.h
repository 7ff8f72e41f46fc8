#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

class Autostart;
class DesktopShell;
class PreferencesStore;

// Start with the OS: the entry named after the shell's app id whose command
// starts this program hidden in the tray. The platform's Autostart service
// keeps it (the Run key on Windows, an autostart entry on Linux).

// Set once the automatic switch-on after the first desk registration worked;
// never cleared.
inline const QString autostartOnceDoneKey = QStringLiteral("quoven_khoi_dong_cung_may_da_dat");

// A double quote, the program path, a double quote, a space, "--hidden".
QString startCommandFor(const DesktopShell &shell);

// Writes (on) or removes (off) the entry. Errors reach the caller.
QCoro::Task<> setAutostart(const DesktopShell &shell, Autostart &autostart, bool on);
// True only when the entry exists and holds exactly the start command: one
// for another program path or with other arguments counts as off.
QCoro::Task<bool> isAutostartEnabled(const DesktopShell &shell, Autostart &autostart);
// The entry's command, none when it holds no text.
QCoro::Task<std::optional<QString>> readStartupRegistryValue(Autostart &autostart, QString valueName);
// After a successful desk registration: switches start with the OS on the
// first time only. A failure leaves the preference unset and reaches the
// caller, so the next registration tries again.
QCoro::Task<> enableAutostartOnce(const DesktopShell &shell, Autostart &autostart, PreferencesStore &preferences);

}  // namespace quoven
