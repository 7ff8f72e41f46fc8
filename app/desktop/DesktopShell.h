#pragma once

#include "core/enums/StoreEnums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QKeyEvent;

namespace quoven {

class TrayService;
class WindowManager;


// Ties the app to the desktop: the tray icon and its menu, close-to-tray,
// quitting for good, full screen (F11 / Escape), the hidden start, and the
// identity the start-with-the-OS entry is written under. One per process,
// published by setUpDesktopShell; features that need it do nothing while
// DesktopShell::instance() is none.
class DesktopShell final : public QObject
{
    Q_OBJECT

public:
    static inline const QString defaultAppId = QStringLiteral("Yelmar.QuovenOwner");
    static inline const QString hiddenSwitch = QStringLiteral("--hidden");
    // The Windows build's picture: its resources carry it as icon group 101.
    static inline const QString trayIconPath = QStringLiteral(":/assets/desktop/tray.ico");
    // The same picture as PNG files, one per size: the sizes and pixels of
    // the .ico's entries. Outside Windows the windows and the tray read
    // these (PngPictures.h), with no image-format plugin loaded.
    static inline const QStringList programPictureFiles = {
        QStringLiteral(":/assets/desktop/icon-16.png"),
        QStringLiteral(":/assets/desktop/icon-32.png"),
        QStringLiteral(":/assets/desktop/icon-48.png"),
    };
    // What the tray shows: the .ico on Windows, the PNG files elsewhere.
    static QStringList trayPictureFiles();
    static inline const QString trayToolTip = QStringLiteral("Quoven Owner");

    DesktopShell(WindowManager &window, TrayService &tray, QString programPath, bool hiddenStart,
                 QObject *parent = nullptr);
    ~DesktopShell() override;

    // The published shell, or none before set-up finished or after it failed.
    static DesktopShell *instance();

    QString appId() const { return m_appId; }
    QString programPath() const { return m_programPath; }
    bool isHiddenStart() const { return m_hiddenStart; }
    bool isTrayReady() const { return m_trayReady; }
    bool isQuitting() const { return m_quitting; }
    // The shell's own record, not re-read from the window.
    bool isFullScreen() const { return m_fullScreen; }
    bool wasMaximised() const { return m_wasMaximised; }

    // Builds the tray icon and menu and intercepts the close button; on any
    // failure the app goes on without close-to-tray (and a hidden start shows
    // the window, so it never stays invisible).
    void setUpTray(const QString &openLabel, const QString &quitLabel);

    void showMainWindow();
    void hideMainWindow();
    // Only the first call acts.
    void quitApp();
    void toggleFullScreen();
    QCoro::Task<> applyFullScreen(bool on);
    void runTrayMenuItem(MucKhay item);
    // The close button while close is prevented.
    void onMainWindowClose();
    // True when the key went no further (F11 down, not a repeat).
    bool handleShellKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void publishDesktopShell(std::unique_ptr<DesktopShell> shell);

    WindowManager &m_window;
    TrayService &m_tray;
    QString m_appId = defaultAppId;
    QString m_programPath;
    bool m_hiddenStart;
    bool m_trayReady = false;
    bool m_quitting = false;
    bool m_fullScreen = false;
    bool m_wasMaximised = false;
};

// A hidden start: one argument equals "--hidden" exactly.
bool isHiddenStartArgs(const QStringList &args);

// Builds the shell for the host's main window and tray, installs its key
// handler and publishes it. A window manager that cannot be reached fails
// the set-up (the caller logs it and goes on without a shell).
QCoro::Task<> setUpDesktopShell(QStringList args, QString openLabel, QString quitLabel, WindowManager &window,
                                TrayService &tray, QString programPath);

// Replaces the process-wide shell (none drops it). Start-up's end and tests.
void publishDesktopShell(std::unique_ptr<DesktopShell> shell);

}  // namespace quoven
