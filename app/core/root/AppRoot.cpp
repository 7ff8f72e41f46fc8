#include "core/root/AppRoot.h"

#include "core/refresh/AppResetList.h"
#include "core/root/ForcedPasswordGate.h"
#include "core/root/PlaceholderPages.h"
#include "core/router/AppRouter.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"

#include <QVBoxLayout>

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
    , m_router(new AppRouter(container, this))
{
    setObjectName(QStringLiteral("appRoot"));
    m_router->setRoutes(appRoutes(container));
    m_router->setShellFactory([] { return new PlaceholderShell; });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_router->view());
    new ForcedPasswordGate(container, *m_router, this);
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        const QString title = appTitleFor(texts);
        if (title == m_title)
            return;
        m_title = title;
        setWindowTitle(title);
        Q_EMIT titleChanged(title);
    });
    m_router->go(QStringLiteral("/splash"));
}

AppRoot::~AppRoot() = default;

}  // namespace quoven
