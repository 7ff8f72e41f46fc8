#include "shell/startup/AppStartup.h"

#include "auth/AuthController.h"
#include "core/session/TokenStore.h"
#include "core/net/ApiBaseUrl.h"
#include "core/net/HttpWire.h"
#include "core/platform/AfterFirstFrame.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/PreferencesStore.h"
#include "core/platform/WindowManager.h"
#include "shell/root/AppRoot.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "shell/startup/SessionStartup.h"
#include "shell/startup/StartupLog.h"
#include "shell/startup/StartupProbe.h"
#include "core/texts/AppTexts.h"
#include "core/refresh/DetachedTask.h"
#include "core/time/Clock.h"
#include "auth/SignOutListeners.h"
#include "desktop/DesktopShell.h"
#include "menu/MenuProviders.h"
#include "menu/SignatureSaveQueue.h"
#include "orders/OrderCart.h"
#include "orders/OrdersProviders.h"
#include "shell/home/ShellSources.h"
#include "support/CrashReporting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <coroutine>
#include <functional>
#include <memory>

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

namespace {

// The start-up reads of the secure store: the stored language and the token
// migration. A locked system keyring can hold them for as long as its unlock
// prompt stays open.
struct StartupReads : std::enable_shared_from_this<StartupReads>
{
    std::optional<AppLocale> locale;
    bool done = false;
    std::coroutine_handle<> waiter;
    std::function<void()> onDone;  // set when the window went up first
};

QCoro::Task<> runStartupReads(std::shared_ptr<StartupReads> reads, QCoro::Task<std::optional<AppLocale>> storedLocale,
                              QCoro::Task<> migration)
{
    try {
        reads->locale = co_await std::move(storedLocale);
    } catch (...) {
        reads->locale.reset();  // never fails; anything else counts as nothing stored
    }
    try {
        co_await std::move(migration);
    } catch (const std::exception &error) {
        qCWarning(lcStartup).noquote() << QStringLiteral("[startup] chuyển token cũ hỏng: ") + QString::fromUtf8(error.what());
    }
    reads->done = true;
    if (auto waiter = std::exchange(reads->waiter, {}))
        waiter.resume();
    if (auto onDone = std::exchange(reads->onDone, {}))
        onDone();
}

// The tray and window set-up of a start whose secure store answered late:
// run once the language is known, then handed to the account menu.
QCoro::Task<> setUpDesktopShellLate(QStringList args, TrayLabels labels, PlatformServices *registry,
                                    ProviderContainer *container, std::weak_ptr<bool> alive)
{
    co_await setUpDesktopShell(args, labels.open, labels.quit, registry->windowManager(), registry->tray(),
                               QCoreApplication::applicationFilePath());
    if (!alive.expired())
        publishDesktopShellHandle(*container);
}

// Waits for the reads, at most `grace`: a store that answers in time starts
// the app as before; a slower one lets the window go up first.
struct StartupReadsAwaiter
{
    StartupReads *reads;
    std::chrono::milliseconds grace;
    bool await_ready() const noexcept { return reads->done; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        reads->waiter = handle;
        QTimer::singleShot(grace, QCoreApplication::instance(), [weak = reads->weak_from_this(), handle] {
            const std::shared_ptr<StartupReads> r = weak.lock();
            if (r && r->waiter == handle) {
                r->waiter = {};
                handle.resume();
            }
        });
    }
    void await_resume() const noexcept {}
};

constexpr std::chrono::milliseconds startupReadsGrace{300};

}  // namespace

QCoro::Task<std::unique_ptr<StartedApp>> startApp(QStringList args, PlatformServices &services)
{
    PlatformServices *registry = &services;
    auto reads = std::make_shared<StartupReads>();
    auto startReads = [reads, registry] {
        auto migrationStore = std::make_shared<TokenStore>(&registry->secureStore(), &registry->preferences());
        QCoro::Task<> migration = [](std::shared_ptr<TokenStore> store) -> QCoro::Task<> {
            co_await store->migrateLegacyTokens();
        }(migrationStore);
        [[maybe_unused]] auto readsTask =
            runStartupReads(reads, loadStoredLocale(registry->secureStore()), std::move(migration));
    };
    // Where the last run left no session, the sign-in page needs nothing of
    // the secure store but the language, which the preferences mirror: the
    // window goes up at once, and in a window that shows, the reads (the
    // keyring's library, its bus) wait for its first frame. Otherwise the
    // restore needs the reads first.
    PreferencesStore &preferences = registry->preferences();
    const bool startsSignedOut = TokenStore::startsWithoutSession(preferences);
    QMainWindow *const mainWindow = registry->windowManager().mainWindow();
    const bool readsAfterFirstFrame = startsSignedOut && mainWindow && !isHiddenStartArgs(args);
    if (!readsAfterFirstFrame)
        startReads();
    QCoro::Task<> pushBackend = initPushBackend();

    co_await std::move(pushBackend);
    co_await setUpCrashReporting(registry->crashReporting());
    const bool withoutSession = !reads->done && startsSignedOut;
    if (!withoutSession)
        co_await StartupReadsAwaiter{reads.get(), startupReadsGrace};
    const bool readsInTime = reads->done;
    if (readsInTime)
        mirrorLocale(preferences, reads->locale);
    const std::optional<AppLocale> locale =
        readsInTime ? reads->locale : (withoutSession ? mirroredLocale(preferences) : std::nullopt);

    auto started = std::make_unique<StartedApp>();
    const AppLocalizations texts = loadAppLocalizations(locale.value_or(AppLocale(u"vi")));
    started->trayLabels = trayLabelsFor(texts);
    if (readsInTime) {
        try {
            co_await setUpDesktopShell(args, started->trayLabels.open, started->trayLabels.quit,
                                       registry->windowManager(), registry->tray(),
                                       QCoreApplication::applicationFilePath());
        } catch (const std::exception &error) {
            qCDebug(lcStartup).noquote() << QStringLiteral("[desktop] không dựng được khay / cửa sổ: ") +
                                                QString::fromUtf8(error.what());
        }
    }

    QList<ProviderOverride> overrides;
    overrides << overrideInitialLocale(locale);
    overrides << overrideProvider(platformServicesProvider, [registry](Ref &) { return registry; });
    started->container = std::make_unique<ProviderContainer>(overrides);
    ProviderContainer &container = *started->container;
    container.notifier(authStatusProvider).set(AuthStatus::unknown);
    publishDesktopShellHandle(container);
    // Each area's session state that sign-out drops.
    container.read(signOutListenersProvider)->listeners.push_back(resetMenuSessionFamilies);
    container.read(signOutListenersProvider)->listeners.push_back(resetOrderCart);
    container.read(signOutListenersProvider)->listeners.push_back(resetOrderDetails);
    container.read(signOutListenersProvider)->listeners.push_back(resetSignatureSaveQueue);
    // Reports carry the signed-in user; a sign-out clears the tag ("").
    started->crashUserTag = container.listen(signedInUserProvider, [](const SessionState &session) {
        runDetached([id = session.user ? session.user->id : QString()] { return attachCrashReportUser(id); },
                    QStringLiteral("[bao-loi] gắn người dùng"));
    });
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    if (readsInTime) {
        // Started before the first page is picked: without a stored session
        // the status is often settled by then, and the window opens on the
        // sign-in page instead of passing through the splash.
        startSessionRestore(container.read(authControllerProvider));
    } else {
        if (withoutSession) {
            qCInfo(lcStartup).noquote() << "[startup] lần trước không còn phiên: mở trang đăng nhập trước kho bảo mật";
            container.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        } else {
            qCInfo(lcStartup).noquote() << "[startup] kho bảo mật chưa trả lời: mở cửa sổ trước";
            // The splash waits at most as long as the restore's own watchdog,
            // also while the store holds up the steps before the restore.
            auto *startupWatchdog = appClock().createTimer();
            startupWatchdog->setSingleShot(true);
            QObject::connect(startupWatchdog, &ClockTimer::timeout, startupWatchdog, [c, alive, startupWatchdog] {
                if (!alive.expired() && c->read(authStatusProvider) == AuthStatus::unknown) {
                    qCInfo(lcStartup).noquote() << "[startup] kho bảo mật chưa trả lời sau 8 giây: sang trang đăng nhập";
                    c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
                }
                startupWatchdog->deleteLater();
            });
            startupWatchdog->start(AuthController::restoreWatchdog);
        }
        StartedApp *app = started.get();
        reads->onDone = [reads = reads.get(), app, c, alive, args, registry] {
            if (alive.expired())
                return;
            // The stored language, applied when it arrives (unless the user
            // chose one meanwhile), and the restore once the migration ran.
            c->notifier(appLocaleProvider).applyStoredLocale(reads->locale);
            mirrorLocale(registry->preferences(), reads->locale);
            app->trayLabels = trayLabelsFor(appTextsOf(*c));
            runDetached([args, labels = app->trayLabels, registry, c,
                         alive] { return setUpDesktopShellLate(args, labels, registry, c, alive); },
                        QStringLiteral("[desktop] không dựng được khay / cửa sổ"));
            startSessionRestore(c->read(authControllerProvider));
        };
    }

    WindowManager &window = registry->windowManager();
    // Maximised before the first page is built, so that the page is built
    // once, for the size the window opens with.
    const bool shownAtStart = !isHiddenStartArgs(args);
    if (shownAtStart)
        window.maximize();
    // In a window that shows, the network code loads after its first frame
    // (the optimised program keeps it, and Qt Network, in a module): what
    // the first page asks of the server waits for that. Should no frame be
    // reported, a request waits no longer than a few seconds.
    if (shownAtStart && mainWindow) {
        holdNetworkCode();
        AfterFirstFrame::run(mainWindow, releaseNetworkCode);
        appClock().singleShot(networkHoldLimit, QCoreApplication::instance(), releaseNetworkCode);
    }
    auto *root = new AppRoot(container);
    started->root = root;
    if (readsAfterFirstFrame)
        AfterFirstFrame::run(mainWindow, startReads);
    if (mainWindow) {
        // The window was made before the theme set the app's font, and has
        // not been told of that change yet: the page would take the
        // platform's default font from it for its first frame (opening a
        // font engine that no text of the page uses), and be laid out and
        // painted again once the change arrives.
        QEvent fontChange(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(mainWindow, &fontChange);
        mainWindow->setCentralWidget(root);
    }
    markStartup(StartupMark::firstPage);
    window.setTitle(root->title());
    QObject::connect(root, &AppRoot::titleChanged, root, [registry](const QString &title) {
        registry->windowManager().setTitle(title);
    });
    // Shown maximised once it has its content, unless this is a hidden start
    // (the desktop shell then keeps the app in the tray).
    if (shownAtStart)
        window.show();
    co_return started;
}

}  // namespace quoven
