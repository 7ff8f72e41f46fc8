#pragma once

#include "ui/router/PageTransition.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrlQuery>
#include <QVariant>

#include <functional>
#include <vector>

class QStackedWidget;
class QWidget;

namespace quoven {

// What a page is given when its location is opened.
struct RouteMatch
{
    QString location;  // the matched path, without query
    QUrlQuery query;
    QVariant extra;    // e.g. a NavDirectionExtra from the section tabs
};

struct RouteDef
{
    QString path;  // exact path; a trailing "/*" also matches everything below it
    bool inShell = false;
    PageTransition transition = PageTransition::directional;
    std::function<QWidget *(const RouteMatch &)> page;
};

// The frame that hosts every signed-in page (the home shell). The router owns
// it through shellWidget(): leaving the signed-in pages deletes that widget,
// so the host must be that widget or be owned by it.
class ShellHost
{
public:
    virtual ~ShellHost() = default;
    virtual QWidget *shellWidget() = 0;
    // Takes ownership of `page` and shows it for `location`.
    virtual void showPage(QWidget *page, const QString &location) = 0;
    // The page on screen built again at the same location (a language
    // switch): the frame may let the old page finish leaving before `build`
    // makes the new one.
    virtual void rebuildPage(const std::function<QWidget *()> &build, const QString &location)
    {
        showPage(build(), location);
    }
};

// The app's one router: a table of locations, the redirect that enforces the
// sign-in, role and permission rules, and the page transitions.
class AppRouter : public QObject
{
    Q_OBJECT
public:
    explicit AppRouter(ProviderContainer &container, QObject *parent = nullptr);
    ~AppRouter() override;

    void setRoutes(QList<RouteDef> routes);
    void setShellFactory(std::function<ShellHost *()> factory);

    // The widget the app root places in the window.
    QWidget *view() const;

    // Goes to a location ("/orders?status=PENDING"), after the redirect.
    void go(const QString &location, const QVariant &extra = {});
    // Goes to a location in place of the current one: going back afterwards
    // skips the location it replaced (switching between sibling pages).
    void replace(const QString &location, const QVariant &extra = {});
    // Returns to the previous location, if any, with the reverse transition.
    bool back();

    QString location() const { return m_location; }
    QString fullLocation() const { return m_fullLocation; }
    const QWidget *currentPage() const { return m_currentPage; }

    // The transition of the page shown last, as it was run.
    PageTransitionSpec lastTransition() const { return m_lastTransition; }

    // Runs the redirect again for the current location (the router's refresh
    // signal: sign-in status, user or permission set changed).
    void refresh();

    // While suspended nothing the router shows exists: the shell and the
    // page are taken down (everything they watched ends with them), moves
    // only note the location, and resuming builds the page at the location
    // then current.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

Q_SIGNALS:
    void locationChanged(const QString &location);

private:
    const RouteDef *match(const QString &path) const;
    QString resolveRedirects(const QString &path) const;
    void show(const QString &requested, const QVariant &extra, bool reverse, bool record);
    void rebuildPage();
    void takeDownPages();
    // The location now shown (or, while suspended, to be shown), its
    // history entry and the change signal.
    void noteLocation(const QString &target, const QString &full, bool record);

    ProviderContainer &m_container;
    QPointer<QStackedWidget> m_stack;
    QList<RouteDef> m_routes;
    std::function<ShellHost *()> m_shellFactory;
    ShellHost *m_shell = nullptr;
    QPointer<QWidget> m_currentPage;
    QVariant m_currentExtra;
    bool m_retextQueued = false;
    QString m_location;
    QString m_fullLocation;
    QStringList m_history;
    PageTransitionSpec m_lastTransition;
    std::vector<Subscription> m_refreshSubscriptions;
    bool m_refreshing = false;
    bool m_suspended = false;
};

}  // namespace quoven
