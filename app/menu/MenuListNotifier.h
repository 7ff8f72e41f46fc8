#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QList>
#include <QString>
#include <functional>
#include <coroutine>
#include <memory>

namespace quoven {

// A store-scoped menu list owned by a notifier: loaded when the notifier is
// built, reloaded on demand. While the store id is "" it stays loading and
// asks nothing.
//
// Only the newest load may land: a reload (or a list set by hand) supersedes
// every load still under way, whose result is then dropped, so an older
// answer can never cover a newer one.
template<class T>
class MenuListNotifier : public Notifier<AsyncValue<QList<T>>>
{
public:
    using List = QList<T>;
    using State = AsyncValue<List>;

    // Called by the container when it rebuilds the notifier (the app-wide
    // reload after a write, a return to the foreground): the new notifier
    // starts out empty, so without this the list on screen would drop to
    // the loading face, and to the failure face when that reload fails. It
    // shows its predecessor's list until its own load answers instead; a
    // failed reload then leaves the list beside the error. Another store's
    // list is never carried over.
    void carryOver(const MenuListNotifier &previous)
    {
        if (previous.m_storeId != m_storeId || !previous.state().value || this->state().value)
            return;
        State kept = this->state();
        kept.value = previous.state().value;
        this->setState(std::move(kept));
    }

protected:
    MenuListNotifier(Ref &ref, QString storeId)
        : Notifier<State>(State{})
        , m_ref(ref)
        , m_storeId(std::move(storeId))
    {
    }

    // Loads the list of the store the notifier was built for (the rebuild on
    // a store change makes a new notifier). The old value stays beside the
    // loading mark; a failure is kept as the state, never thrown.
    QCoro::Task<> loadList(std::function<QCoro::Task<List>(Ref &, const QString &storeId)> fetch)
    {
        if (m_storeId.isEmpty())
            co_return;
        const quint64 load = ++m_loadGeneration;
        const std::weak_ptr<bool> alive = m_alive;
        State loading = this->state();
        loading.isLoading = true;
        this->setState(std::move(loading));

        std::optional<List> list;
        std::exception_ptr failure;
        try {
            // Into a named local first: assigning an awaited temporary
            // trips GCC 12, which can destroy it twice.
            List fetched = co_await fetch(m_ref, m_storeId);
            list = std::move(fetched);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired() || !m_ref.mounted() || load != m_loadGeneration)
            co_return;  // superseded: a newer load or list owns the state
        State next = this->state();
        next.isLoading = false;
        if (failure) {
            next.error = failure;
        } else {
            next.value = std::move(list);
            next.error = nullptr;
        }
        this->setState(std::move(next));
    }

    // Shows `list` now and drops every load still under way.
    void showList(List list)
    {
        ++m_loadGeneration;
        this->setState(State{std::move(list), nullptr, false});
    }

    // True while the notifier that handed out `alive` still exists and is its
    // element's current build. After an await the notifier may be gone (the
    // app-wide reload after a write rebuilds it), so `self` is touched only
    // once the token says it is there: even a member call on a freed object
    // reads it (the sanitizer's type check reads its vtable pointer).
    static bool isCurrent(const MenuListNotifier *self, const std::weak_ptr<bool> &alive)
    {
        return !alive.expired() && self->m_ref.mounted();
    }
    std::weak_ptr<bool> aliveToken() const { return m_alive; }
    Ref &ref() { return m_ref; }
    const QString &storeId() const { return m_storeId; }

private:
    Ref m_ref;
    QString m_storeId;
    quint64 m_loadGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

namespace detail {
// Resumes on the next turn of the event loop after the provider's next
// change, or after the container is gone (a change would never come, and
// the waiting coroutine, detached work often, would keep its frame for
// good); keeps the provider alive meanwhile.
template<class P>
struct NextMenuListChange
{
    ProviderContainer *container;
    const P *provider;
    std::shared_ptr<Subscription> subscription = std::make_shared<Subscription>();
    QMetaObject::Connection containerGone = {};
    // A frame destroyed while it waits must not be resumed when the
    // container goes later.
    ~NextMenuListChange() { QObject::disconnect(containerGone); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto resumed = std::make_shared<bool>(false);
        const auto resumeOnce = [handle, resumed] {
            if (std::exchange(*resumed, true))
                return;
            QTimer::singleShot(0, [handle] { handle.resume(); });
        };
        *subscription = container->listen(*provider, [resumeOnce](const auto &) { resumeOnce(); });
        containerGone = QObject::connect(container, &QObject::destroyed, [resumeOnce] { resumeOnce(); });
    }
    void await_resume()
    {
        QObject::disconnect(containerGone);
        subscription->close();
    }
};
}  // namespace detail

// The list of a menu list notifier once its current load has settled; throws
// the load's failure when it failed, ProviderDisposed when the container
// went meanwhile.
template<class N>
QCoro::Task<typename N::List> menuListWhenLoaded(ProviderContainer &container, const NotifierProvider<N> &provider)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    for (;;) {
        if (alive.expired())
            throw ProviderDisposed();
        const typename N::State state = c->read(provider);
        if (!state.isLoading) {
            if (state.error)
                std::rethrow_exception(state.error);
            co_return state.value.value_or(typename N::List{});
        }
        detail::NextMenuListChange<NotifierProvider<N>> change{c, &provider};
        co_await change;
    }
}

}  // namespace quoven
