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

// Crash reporting is switched on by its own subsystem; this step marks where.
QCoro::Task<> setUpCrashReporting()
{
    qCDebug(lcStartup).noquote() << "[startup] báo lỗi: chưa dựng ở bước này";
    co_return;
}

// The tray and window integration of the desktop is built by its own
// subsystem; this step marks where it runs and gets the tray labels.
QCoro::Task<> setUpDesktopShell(const QStringList &args, const TrayLabels &labels)
{
    Q_UNUSED(args)
    qCDebug(lcStartup).noquote() << "[startup] khay / cửa sổ: chưa dựng ở bước này (" + labels.open + " / " +
                                        labels.quit + ")";
    co_return;
}

}  // namespace

StartedApp::~StartedApp()
{
    delete root.data();
    container.reset();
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
    co_await setUpCrashReporting();
    const std::optional<AppLocale> locale = co_await std::move(storedLocale);
    co_await std::move(migration);

    auto started = std::make_unique<StartedApp>();
    const AppLocalizations texts = loadAppLocalizations(locale.value_or(AppLocale(u"vi")));
    started->trayLabels = trayLabelsFor(texts);
    try {
        co_await setUpDesktopShell(args, started->trayLabels);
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
    window.show();
    co_return started;
}

}  // namespace quoven
