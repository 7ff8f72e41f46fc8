#include "ui/router/AppRouter.h"

#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "ui/router/PageRetext.h"
#include "ui/MotionScopes.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QUrl>
#include <QWindow>

Q_LOGGING_CATEGORY(lcRouter, "quoven.router")

namespace quoven {

namespace {

constexpr int kMaxRedirects = 8;

QString pathOf(const QString &location)
{
    const int q = location.indexOf(u'?');
    return q < 0 ? location : location.left(q);
}

QUrlQuery queryOf(const QString &location)
{
    const int q = location.indexOf(u'?');
    if (q < 0)
        return {};
    // Form encoding: a literal "+" in a query means a space.
    QString query = location.mid(q + 1);
    query.replace(u'+', u' ');
    return QUrlQuery(query);
}

QWidget *notFoundPage(const QString &path)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("Không tìm thấy trang / Page not found\n") + path);
    return label;
}

}  // namespace

AppRouter::AppRouter(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_stack(new QStackedWidget)
{
    m_stack->setObjectName(QStringLiteral("routerView"));
    // Several holders change together at sign-in and sign-out: redirect once,
    // after they have all settled.
    auto schedule = [this] {
        if (m_refreshing)
            return;
        m_refreshing = true;
        QPointer<AppRouter> self(this);
        m_container.scheduleMicrotask([self] {
            if (!self)
                return;
            self->m_refreshing = false;
            self->refresh();
        });
    };
    m_refreshSubscriptions.push_back(m_container.listen(authStatusProvider, [schedule](AuthStatus) { schedule(); }));
    m_refreshSubscriptions.push_back(
        m_container.listen(signedInUserProvider, [schedule](const SessionState &) { schedule(); }));
    m_refreshSubscriptions.push_back(
        m_container.listen(permissionSetProvider, [schedule](const auto &) { schedule(); }));
    // A language switch: the page on screen is built again from its route,
    // after the switch has reached every holder.
    m_refreshSubscriptions.push_back(m_container.listen(appLocalizationsProvider, [this](const auto &) {
        if (m_retextQueued)
            return;
        m_retextQueued = true;
        QPointer<AppRouter> self(this);
        m_container.scheduleMicrotask([self] {
            if (!self)
                return;
            self->m_retextQueued = false;
            self->rebuildPage();
        });
    }));
}

AppRouter::~AppRouter()
{
    m_refreshSubscriptions.clear();
    delete m_stack.data();
}

void AppRouter::setRoutes(QList<RouteDef> routes)
{
    m_routes = std::move(routes);
}

void AppRouter::setShellFactory(std::function<ShellHost *()> factory)
{
    m_shellFactory = std::move(factory);
}

QWidget *AppRouter::view() const
{
    return m_stack;
}

const RouteDef *AppRouter::match(const QString &path) const
{
    for (const RouteDef &route : m_routes) {
        if (route.path == path)
            return &route;
    }
    for (const RouteDef &route : m_routes) {
        if (route.path.endsWith(QLatin1String("/*"))) {
            const QString base = route.path.chopped(2);
            if (path == base || path.startsWith(base + u'/'))
                return &route;
        }
    }
    return nullptr;
}

QString AppRouter::resolveRedirects(const QString &path) const
{
    const SessionState session = m_container.read(signedInUserProvider);
    const AuthStatus status = m_container.read(authStatusProvider);
    const auto permissions = m_container.read(permissionSetProvider);
    QString current = path;
    for (int i = 0; i < kMaxRedirects; ++i) {
        const auto next = redirectFor(current, permissions, session.user, status);
        if (!next || *next == current)
            return current;
        current = *next;
    }
    qCWarning(lcRouter).noquote() << "[router] vòng chuyển hướng tại" << path;
    return current;
}

void AppRouter::go(const QString &location, const QVariant &extra)
{
    show(location, extra, false, true);
}

void AppRouter::replace(const QString &location, const QVariant &extra)
{
    if (!m_history.isEmpty())
        m_history.removeLast();
    show(location, extra, false, true);
}

bool AppRouter::back()
{
    if (m_history.size() < 2)
        return false;
    m_history.removeLast();
    const QString previous = m_history.takeLast();
    show(previous, {}, true, true);
    return true;
}

void AppRouter::refresh()
{
    if (m_fullLocation.isEmpty())
        return;
    const QString target = resolveRedirects(m_location);
    if (target != m_location)
        show(target, {}, false, true);
}

void AppRouter::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    if (suspended) {
        takeDownPages();
        return;
    }
    if (!m_fullLocation.isEmpty())
        show(m_fullLocation, m_currentExtra, false, false);
}

void AppRouter::takeDownPages()
{
    if (m_shell) {
        QWidget *shellWidget = m_shell->shellWidget();
        m_stack->removeWidget(shellWidget);
        shellWidget->hide();
        shellWidget->deleteLater();
        m_shell = nullptr;
    }
    while (QWidget *page = m_stack->widget(0)) {
        m_stack->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    m_currentPage = nullptr;
}

void AppRouter::rebuildPage()
{
    if (m_fullLocation.isEmpty() || !m_currentPage || pageRetextsItself(m_currentPage))
        return;
    const RouteDef *route = match(m_location);
    // Pages outside the shell (the sign-in frames, with their own language
    // toggle) re-text themselves and keep the form the user is filling in.
    if (!route || !route->page || !route->inShell || !m_shell)
        return;
    // The same location, query and extra as before; no transition and no
    // new history entry, since the user has not moved.
    const QString path = pathOf(m_fullLocation);
    RouteMatch routeMatch{m_location, path == m_location ? queryOf(m_fullLocation) : QUrlQuery(), m_currentExtra};
    const QString location = m_location;
    const auto build = [route, routeMatch, location]() {
        QWidget *built = route->page(routeMatch);
        if (!built)
            built = notFoundPage(location);
        built->setObjectName(QStringLiteral("page:") + location);
        return built;
    };
    // What the user picked on the old page (a tab, a period) is read out of
    // it before it goes, for the new page to pick up while it is built.
    QWidget *page = nullptr;
    const QPointer<QWidget> oldPage(m_currentPage);
    beginRebuildKeeping(oldPage);
    m_shell->rebuildPage([&page, &build] { return page = build(); }, location);
    endRebuildKeeping();
    m_currentPage = page;
}

void AppRouter::show(const QString &requested, const QVariant &extra, bool reverse, bool record)
{
    const QString path = pathOf(requested);
    const QString target = resolveRedirects(path);
    const QString full = target == path ? requested : target;

    if (m_suspended) {
        // Nothing is built: the page at this location is, on resuming.
        m_currentExtra = extra;
        noteLocation(target, full, record);
        return;
    }

    RouteMatch routeMatch{target, target == path ? queryOf(requested) : QUrlQuery(), extra};
    const RouteDef *route = match(target);

    QWidget *page = route && route->page ? route->page(routeMatch) : nullptr;
    if (!page)
        page = notFoundPage(target);
    page->setObjectName(QStringLiteral("page:") + target);

    const NavDirectionExtra direction = extra.canConvert<NavDirectionExtra>() ? extra.value<NavDirectionExtra>()
                                                                              : NavDirectionExtra{};
    const bool hasDirection = extra.canConvert<NavDirectionExtra>();
    // A page that slides in already moves: its entrance reveals show their
    // items at once.
    if (route && route->transition == PageTransition::directional && hasDirection)
        setDirectionalPageScope(page);
    m_lastTransition = transitionSpecFor(route ? route->transition : PageTransition::fade, reverse,
                                         hasDirection ? &direction : nullptr);

    QWidget *old = m_stack->currentWidget();
    if (route && route->inShell && m_shellFactory) {
        if (!m_shell) {
            m_shell = m_shellFactory();
            m_stack->addWidget(m_shell->shellWidget());
        }
        m_shell->showPage(page, target);
        m_stack->setCurrentWidget(m_shell->shellWidget());
        if (old && (!m_shell || old != m_shell->shellWidget()))
            old->deleteLater();
    } else {
        m_stack->addWidget(page);
        m_stack->setCurrentWidget(page);
        if (m_shell) {
            // Leaving the signed-in frame ends everything it watched.
            QWidget *shellWidget = m_shell->shellWidget();
            m_stack->removeWidget(shellWidget);
            shellWidget->deleteLater();
            m_shell = nullptr;
        }
        if (old && old != page)
            old->deleteLater();
    }
    m_currentPage = page;
    m_currentExtra = extra;
    // Nothing has reached the screen before the window's first exposure:
    // there is nothing to move from, and the first frame shows the page
    // as it is.
    const QWindow *handle = m_stack->window()->windowHandle();
    if (handle && handle->isExposed())
        playPageTransition(page, m_lastTransition);
    noteLocation(target, full, record);
}

void AppRouter::noteLocation(const QString &target, const QString &full, bool record)
{
    const bool changed = target != m_location || full != m_fullLocation;
    m_location = target;
    m_fullLocation = full;
    if (record && (m_history.isEmpty() || m_history.last() != full))
        m_history.append(full);
    if (changed)
        Q_EMIT locationChanged(target);
}

}  // namespace quoven

