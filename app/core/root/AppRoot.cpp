/*
 * Builds the application's root widget and ties together theme, router, gates, window title and
 * background services. The constructor sets up the router and creates the gates before it opens
 * the first location, and leaves the services to a queued call. The router's view sits inside the
 * frozen-store gate, which sits inside the theme scope; an optional tour layer can be wrapped
 * around the view.
 */
#include "core/root/AppRoot.h"

#include "core/refresh/AppResetList.h"
#include "core/root/AppThemeScope.h"
#include "core/root/ForcedPasswordGate.h"
#include "core/root/FrozenStoreGate.h"
#include "core/root/RootLog.h"
#include "core/root/RootServices.h"
#include "core/root/TermsGateWatcher.h"
#include "core/router/AppRouter.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

QString appTitleFor(const AppLocalizations &texts)
{
    return texts.isVietnamese() ? QStringLiteral("Quoven Chủ quán") : QStringLiteral("Quoven Owner");
}

void openRouteFromNotification(ProviderContainer &container, AppRouter &router, const QString &route)
{
    // The lists are invalidated first, so the page opened next does not rely on data from before
    // the notification.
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

    // Routes and shell must be in place before the go() at the end of the constructor, which
    // already needs them.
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
    m_frozenGate = new FrozenStoreGate(container, m_themeScope);
    m_themeScope->setContent(m_frozenGate);
    setWelcomeTourLayer(appWelcomeTourLayer(container));

    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        const QString title = appTitleFor(texts);
        // Texts can change without changing the title; titleChanged fires only for a different
        // one.
        if (title == m_title)
            return;
        m_title = title;
        setWindowTitle(title);
        Q_EMIT titleChanged(title);
    });
    m_router->go(QStringLiteral("/splash"));

    // After the first frame, once.
    QPointer<AppRoot> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // Queued, so this runs from the event loop after the constructor has returned. The
            // flag turns a repeated run into a no-op.
            if (!self || self->m_servicesStarted)
                return;
            self->m_servicesStarted = true;
            startRootServices(self->m_container, *self->m_router, self);
        },
        Qt::QueuedConnection);
}

AppRoot::~AppRoot() = default;

void AppRoot::setWelcomeTourLayer(PageLayer layer)
{
    QWidget *view = m_router->view();
    QWidget *previous = m_tourLayer;
    // With no layer in place, `previous` is the view itself and must not be deleted. Otherwise the
    // view is taken out first, because deleting the old wrapper would delete its children too.
    if (previous && previous != view) {
        // The old layer goes; the router's view outlives it.
        view->setParent(nullptr);
        m_frozenGate->setChild(nullptr);
        previous->deleteLater();
    }
    // An empty layer, or one that returns null, leaves the bare view as the gate's child.
    QWidget *wrapped = layer ? layer(view) : view;
    if (!wrapped)
        wrapped = view;
    m_tourLayer = wrapped;
    m_frozenGate->setChild(wrapped);
}

}  // namespace quoven
