#include "shell/root/AppRoot.h"

#include "auth/AuthController.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/DetachedTask.h"
#include "core/router/NavCatalogue.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "shell/home/WelcomeTour.h"
#include "shell/root/AppThemeScope.h"
#include "shell/root/ForcedPasswordGate.h"
#include "shell/root/MemoryProbe.h"
#include "shell/root/RootLog.h"
#include "shell/root/RootServices.h"
#include "shell/root/StoreFrozenGate.h"
#include "shell/root/TermsGateWatcher.h"
#include "ui/router/AppRouter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace quoven {

QString appTitleFor(const AppLocalizations &texts)
{
    return texts.isVietnamese() ? QStringLiteral("Quoven Chủ quán") : QStringLiteral("Quoven Owner");
}

void openRouteFromNotification(ProviderContainer &container, AppRouter &router, const QString &route)
{
    invalidateAllDataProviders(container);
    router.go(route);
}

AppRoot::AppRoot(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_theme(buildAppTheme())
    , m_router(new AppRouter(container, this))
{
    setObjectName(QStringLiteral("appRoot"));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        applyAppTheme(*app, m_theme);

    m_router->setRoutes(appRoutes(container, *m_router));
    m_router->setShellFactory(appShellFactory(container, *m_router));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_themeScope = new AppThemeScope(m_theme, this);
    layout->addWidget(m_themeScope);
    // The gates that block with a dialog watch from here, in the order they
    // take turns: the password change first, then the terms.
    m_passwordGate = new ForcedPasswordGate(container, *m_router, this);
    m_termsGate = new TermsGateWatcher(container, *m_router, this);
    // No system insets to keep clear on a desktop window: the safe area is
    // the frame itself.
    m_frozenGate = new StoreFrozenGate(container, m_themeScope);
    m_themeScope->setContent(m_frozenGate);
    // Under the frozen screen nothing the router shows is kept alive: no
    // store socket, no live reloads, no support chat polling.
    connect(m_frozenGate, &StoreFrozenGate::frozenChanged, m_router, &AppRouter::setSuspended);
    setWelcomeTourLayer(appWelcomeTourLayer(container));

    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        const QString title = appTitleFor(texts);
        if (title == m_title)
            return;
        m_title = title;
        setWindowTitle(title);
        Q_EMIT titleChanged(title);
    });
    m_router->go(QStringLiteral("/splash"));
    installMemoryProbe(container, *m_router, this);
}

namespace {

const QEvent::Type startServicesEvent = QEvent::Type(QEvent::registerEventType());

}  // namespace

bool AppRoot::eventFilter(QObject *watched, QEvent *event)
{
    // The window's first exposure paints the first frame before the loop
    // turns again; the services wait behind that frame and whatever it
    // queued, at low priority.
    if (event->type() == QEvent::Expose && !m_servicesStarted && !m_servicesQueued) {
        const auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->isExposed()) {
            m_servicesQueued = true;
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(startServicesEvent), Qt::LowEventPriority);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool AppRoot::event(QEvent *event)
{
    if (event->type() != startServicesEvent)
        return QWidget::event(event);
    startServices();
    return true;
}

void AppRoot::startServices()
{
    if (m_servicesStarted)
        return;
    m_servicesStarted = true;
    startRootServices(m_container, *m_router, this);
}

void AppRoot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_servicesStarted || m_servicesQueued)
        return;
    QWindow *handle = window()->windowHandle();
    if (handle && handle != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = handle;
        handle->installEventFilter(this);
    }
}

AppRoot::~AppRoot() = default;

void AppRoot::setWelcomeTourLayer(PageLayer layer)
{
    QWidget *view = m_router->view();
    QWidget *previous = m_tourLayer;
    if (previous && previous != view) {
        // The old layer goes; the router's view outlives it.
        view->setParent(nullptr);
        m_frozenGate->setChild(nullptr);
        previous->deleteLater();
    }
    QWidget *wrapped = layer ? layer(view) : view;
    if (!wrapped)
        wrapped = view;
    m_tourLayer = wrapped;
    m_frozenGate->setChild(wrapped);
}

}  // namespace quoven

// The memory probe (MemoryProbe.h) lives here, beside the router it drives.
namespace quoven {

namespace {

// The process's resident set in KiB, as the system counts it now.
long long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Steps through the walk on a timer: each step waits for what it needs and
// then gives the page time to load and paint before the next.
class MemoryProbe final : public QObject
{
public:
    MemoryProbe(ProviderContainer &container, AppRouter &router, QObject *parent)
        : QObject(parent)
        , m_container(container)
        , m_router(&router)
    {
        for (const NavEntry &entry : navEntries())
            if (entry.path != u"/orders")
                m_pages.append(entry.path);
        auto *timer = new QTimer(this);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, [this] { step(); });
        timer->start();
    }

private:
    static constexpr int settleTicks = 30;  // 3 s on the orders page
    static constexpr int pageTicks = 10;    // 1 s on every other page

    void step()
    {
        if (!m_router)
            return;
        const QString at = m_router->location();
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        switch (m_stage) {
        case Stage::signIn:
            if (at != u"/login")
                return;
            signIn();
            m_stage = Stage::signedIn;
            return;
        case Stage::signedIn:
            if (!*m_signedIn)
                return;
            markWelcomeTourSeen(m_container);
            m_router->go(QStringLiteral("/orders"));
            m_stage = Stage::onOrders;
            m_wait = settleTicks;
            return;
        case Stage::onOrders:
            report("orders");
            m_stage = Stage::visiting;
            return;
        case Stage::visiting:
            if (m_next < m_pages.size()) {
                m_router->go(m_pages.at(m_next++));
                m_wait = pageTicks;
                return;
            }
            m_router->go(QStringLiteral("/orders"));
            m_stage = Stage::back;
            m_wait = settleTicks;
            return;
        case Stage::back:
            report("every_page");
            QCoreApplication::exit(0);
            m_stage = Stage::done;
            return;
        case Stage::done:
            return;
        }
    }

    void signIn()
    {
        const std::shared_ptr<AuthController> controller = m_container.read(authControllerProvider);
        const QString email = qEnvironmentVariable("QUOVEN_MEMORY_PROBE_EMAIL");
        const QString password = qEnvironmentVariable("QUOVEN_MEMORY_PROBE_PASSWORD");
        std::shared_ptr<bool> signedIn = m_signedIn;
        runDetached([controller, email, password, signedIn]() -> QCoro::Task<> {
            try {
                co_await controller->signInWithPassword(email, password);
                *signedIn = true;
            } catch (const std::exception &e) {
                qCWarning(lcRoot).noquote() << "[memory probe] sign-in failed:" << e.what();
                QCoreApplication::exit(1);
            }
        }, QStringLiteral("[memory probe] sign-in"));
    }

    static void report(const char *where)
    {
        std::printf("QUOVEN_MEMORY %s rss_kb=%lld\n", where, residentKb());
        std::fflush(stdout);
    }

    enum class Stage { signIn, signedIn, onOrders, visiting, back, done };

    ProviderContainer &m_container;
    QPointer<AppRouter> m_router;
    QStringList m_pages;
    qsizetype m_next = 0;
    Stage m_stage = Stage::signIn;
    int m_wait = 0;
    std::shared_ptr<bool> m_signedIn = std::make_shared<bool>(false);
};

}  // namespace

void installMemoryProbe(ProviderContainer &container, AppRouter &router, QObject *parent)
{
    if (qEnvironmentVariable("QUOVEN_MEMORY_PROBE") != u"1")
        return;
    new MemoryProbe(container, router, parent);
}

}  // namespace quoven
