#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class Autostart;
class DesktopShell;
class DesktopSwitch;
class DialogRoute;

// "Desktop app": the close-to-tray note and the start-with-the-OS switch.
// Without a shell the switch shows off and stays disabled.
class DesktopSettingsDialog final : public QWidget
{
    Q_OBJECT
public:
    DesktopSettingsDialog(const AppLocalizations &texts, DesktopShell *shell, Autostart &autostart,
                          QWidget *parent = nullptr);

    // Fills the switch from the entry (off when that fails).
    QCoro::Task<> loadAutostartState();
    // The user flipped the switch.
    QCoro::Task<> toggleAutostart(bool on);

    std::optional<bool> autostartValue() const { return m_value; }
    bool isBusy() const { return m_busy; }
    bool isErrorShown() const { return m_errorShown; }
    DesktopSwitch *autostartSwitch() const { return m_switch; }
    QLabel *errorLabel() const { return m_error; }

private:
    void render();

    AppLocalizations m_texts;
    DesktopShell *m_shell;
    Autostart *m_autostart;
    std::optional<bool> m_value;
    bool m_busy = false;
    bool m_errorShown = false;
    DesktopSwitch *m_switch = nullptr;
    QLabel *m_error = nullptr;
};

// Opens the dialog over the window of `context` (the account menu's
// "desktop" row). Reads the published shell.
DialogRoute *showDesktopSettingsDialog(QWidget *context, const AppLocalizations &texts, Autostart &autostart);

}  // namespace quoven
