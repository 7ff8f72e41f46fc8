#include "shell/startup/AppStartup.h"

#include "auth/AuthController.h"
#include "core/session/TokenStore.h"
#include "core/net/ApiBaseUrl.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "shell/root/AppRoot.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "shell/startup/SessionStartup.h"
#include "shell/startup/StartupLog.h"
#include "core/texts/AppTexts.h"
#include "core/refresh/DetachedTask.h"
#include "desktop/DesktopShell.h"
#include "shell/home/ShellSources.h"
#include "support/CrashReporting.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace quoven {

namespace {

// Push and crash reporting have no backend on this platform: the one-time
// initialisation completes at once, and both stay inactive.
QCoro::Task<> initPushBackend()
{
    qCDebug(lcStartup).noquote() << "[startup] không có backend đẩy / báo lỗi trên máy này";
    co_return;
}

// The account menu's view of the desktop shell.
void publishDesktopShellHandle(ProviderContainer &container)
{
    if (!DesktopShell::instance())
        return;
    auto handle = std::make_shared<DesktopShellHandle>();
    handle->isFullScreen = [] { return DesktopShell::instance() && DesktopShell::instance()->isFullScreen(); };
    handle->toggleFullScreen = [] {
        if (DesktopShell *shell = DesktopShell::instance())
            shell->toggleFullScreen();
    };
    container.notifier(desktopShellProvider).set(handle);
}

}  // namespace

StartedApp::~StartedApp()
{
    crashUserTag.close();
    delete root.data();
    container.reset();
    // The shell's window and tray services and the crash service belong to
    // the host, which ends after this; nothing may reach them afterwards.
    publishDesktopShell(nullptr);
    tearDownCrashReporting();
}

void prepareStartup()
{
    // The QApplication is the host's; the overlays and orientation rules of
    // phones have nothing to do on a desktop window.
    configureApiBaseUrl();
}

QCoro::Task<std::unique_ptr<StartedApp>> startApp(QStringList args, PlatformServices &services)
{
    PlatformServices *registry = &services;
    auto migrationStore = std::make_shared<TokenStore>(&registry->secureStore(), &registry->preferences());
    QCoro::Task<> migration = migrationStore->migrateLegacyTokens();
    QCoro::Task<> pushBackend = initPushBackend();
    QCoro::Task<std::optional<AppLocale>> storedLocale = loadStoredLocale(registry->secureStore());

    co_await std::move(pushBackend);
    co_await setUpCrashReporting(registry->crashReporting());
    const std::optional<AppLocale> locale = co_await std::move(storedLocale);
    co_await std::move(migration);

    auto started = std::make_unique<StartedApp>();
    const AppLocalizations texts = loadAppLocalizations(locale.value_or(AppLocale(u"vi")));
    started->trayLabels = trayLabelsFor(texts);
    try {
        co_await setUpDesktopShell(args, started->trayLabels.open, started->trayLabels.quit,
                                   registry->windowManager(), registry->tray(),
                                   QCoreApplication::applicationFilePath());
    } catch (const std::exception &error) {
        qCDebug(lcStartup).noquote() << QStringLiteral("[desktop] không dựng được khay / cửa sổ: ") +
                                            QString::fromUtf8(error.what());
    }

    QList<ProviderOverride> overrides;
    overrides << overrideInitialLocale(locale);
    overrides << overrideProvider(platformServicesProvider, [registry](Ref &) { return registry; });
    started->container = std::make_unique<ProviderContainer>(overrides);
    ProviderContainer &container = *started->container;
    container.notifier(authStatusProvider).set(AuthStatus::unknown);
    publishDesktopShellHandle(container);
    // Reports carry the signed-in user; a sign-out clears the tag ("").
    started->crashUserTag = container.listen(signedInUserProvider, [](const SessionState &session) {
        runDetached([id = session.user ? session.user->id : QString()] { return attachCrashReportUser(id); },
                    QStringLiteral("[bao-loi] gắn người dùng"));
    });
    // Started before the first page is picked: without a stored session the
    // status is often settled by then, and the window opens on the sign-in
    // page instead of passing through the splash.
    startSessionRestore(container.read(authControllerProvider));

    auto *root = new AppRoot(container);
    started->root = root;
    WindowManager &window = registry->windowManager();
    if (QMainWindow *mainWindow = window.mainWindow())
        mainWindow->setCentralWidget(root);
    window.setTitle(root->title());
    QObject::connect(root, &AppRoot::titleChanged, root, [registry](const QString &title) {
        registry->windowManager().setTitle(title);
    });
    // Shown maximised once it has its content, unless this is a hidden start
    // (the desktop shell then keeps the app in the tray).
    if (!isHiddenStartArgs(args)) {
        window.maximize();
        window.show();
    }
    co_return started;
}

}  // namespace quoven
