#include "shell/root/AppRoot.h"

#include "core/refresh/AppResetList.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "shell/home/WelcomeTour.h"
#include "shell/root/AppThemeScope.h"
#include "shell/root/ForcedPasswordGate.h"
#include "shell/root/FreedMemoryRelease.h"
#include "shell/root/MemoryProbe.h"
#include "shell/root/RootLog.h"
#include "shell/root/RootServices.h"
#include "shell/root/StoreFrozenGate.h"
#include "shell/root/TermsGateWatcher.h"
#include "ui/dates/ControlLocale.h"
#include "ui/router/AppRouter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>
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

    // Qt's date, time and calendar controls speak the app's language, not
    // the PC's, and follow a switch where they stand.
    new ControlLocale(container, this);
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        const QString title = appTitleFor(texts);
        if (title == m_title)
            return;
        m_title = title;
        setWindowTitle(title);
        Q_EMIT titleChanged(title);
    });
    // A left page is deleted but its memory stays with the process until
    // it is handed back.
    auto *release = new FreedMemoryRelease(this);
    connect(m_router, &AppRouter::locationChanged, release, [this, release] {
        release->watchPage(m_router->currentPage());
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
