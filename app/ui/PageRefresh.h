#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace quoven {

class ProgressRing;
class ProviderContainer;
class RefreshHub;

// Marks `body` as the shell's page body, whose app-wide refresh already
// reloads every list: page refreshers below it register with the
// RefreshHub instead of offering a refresh of their own.
void markShellPageBody(QWidget *body);
bool isUnderShellPageBody(const QWidget *widget);

// A page's own refresh. Under the shell's page body it adds one callback of
// its own to the RefreshHub while it is there (the app-wide refresh then also
// runs the page's onRefresh) and shows the child alone. Elsewhere it offers
// the refresh itself: F5 or refresh() runs onRefresh with a ring spinning at
// the top until it completes.
class PageRefresh final : public QWidget
{
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<>()>;

    PageRefresh(ProviderContainer &container, Refresh onRefresh, QWidget *child, QWidget *parent = nullptr);
    ~PageRefresh() override;

    // Whether its callback is in the hub now.
    bool isRegistered() const { return bool(m_hub.lock()); }
    bool isRefreshing() const { return m_refreshing; }
    // Runs onRefresh (ignored under the shell and while one runs).
    void refresh();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dependenciesChanged();
    static QCoro::Task<> runRefresh(QPointer<PageRefresh> self);

    ProviderContainer &m_container;
    Refresh m_onRefresh;
    std::weak_ptr<RefreshHub> m_hub;
    ProgressRing *m_ring;
    bool m_refreshing = false;
};

}  // namespace quoven
