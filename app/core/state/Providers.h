/*
 * Turns three kinds of build function (state holders, derived values and coroutine loads) into
 * elements of the container's dependency graph. A provider stores the function; when the container
 * first needs its id, createElement makes a matching element, and build() runs the function with a
 * Ref and stores the result. Each build raises the element's generation, which unmounts Refs from
 * earlier builds and lets a late load be recognised and dropped. Notifier and computed elements
 * tell listeners only about a differing result, while async elements go through loading and then
 * settle. Elements refer to build functions without copying them, so providers must outlive the
 * container's elements.
 */
#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderContainer.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <concepts>
#include <coroutine>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace quoven {

namespace detail {

// A type without == counts as changed on each comparison, so setting or rebuilding such a value
// tells listeners even when its content is the same.
template<class T>
bool sameValue(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// Returns a reference into the override's stored function or the provider's own member. The
// element keeps that reference for its whole life, so neither may be moved or replaced while the
// element exists.
template<class Fn>
const Fn &buildFor(const ProviderContainer &container, const ProviderBase *base, const Fn &fallback)
{
    if (const std::any *o = container.overrideFor(base)) {
        // The stored type must be exactly Fn: a std::any holding a bare lambda would give null
        // here, and the provider's own function would be used without any message.
        // overrideProvider avoids that by converting to P::BuildFn first.
        if (const Fn *fn = std::any_cast<Fn>(o))
            return *fn;
    }
    return fallback;
}

}  // namespace detail

// ---- Notifier providers: a value holder with methods that change it --------

template<class S>
class Notifier
{
public:
    using State = S;
    explicit Notifier(S initial)
        : m_state(std::move(initial))
    {
    }
    virtual ~Notifier() = default;
    Notifier(const Notifier &) = delete;
    Notifier &operator=(const Notifier &) = delete;

    const S &state() const { return m_state; }

protected:
    // Replaces the state and tells watchers; an equal value changes nothing.
    void setState(S next)
    {
        if (detail::sameValue(m_state, next))
            return;
        m_state = std::move(next);
        // Empty until the element's build has wired it, so a setState made in a constructor or in
        // carryOver changes the state silently.
        if (m_changed)
            m_changed();
    }

private:
    template<class N>
    friend class NotifierElement;
    S m_state;
    // Captures the element by raw pointer, which holds because the element owns this notifier.
    std::function<void()> m_changed;
};

template<class N>
class NotifierElement final : public ElementBase
{
public:
    using BuildFn = std::function<std::unique_ptr<N>(Ref &)>;
    NotifierElement(ProviderContainer &container, ProviderId id, const BuildFn &create)
        : ElementBase(container, std::move(id))
        , m_create(create)
    {
    }
    // Each build replaces the notifier object, even when the states compare equal, so a reference
    // taken here is good only until the next rebuild.
    N &notifier() { return *m_notifier; }

protected:
    void build() override
    {
        Ref ref(container(), this, nextBuildGeneration());
        // The old notifier stays in place until the new one is complete, so a create function that
        // throws leaves the last state as it was.
        auto fresh = m_create(ref);
        // A notifier that keeps something of its predecessor across a rebuild
        // (a list shown while it reloads) takes it here, before anyone hears
        // of the new one.
        if constexpr (requires(N &next, const N &previous) { next.carryOver(previous); }) {
            if (m_notifier)
                fresh->carryOver(*m_notifier);
        }
        fresh->m_changed = [this] { valueChanged(); };
        // Has to be worked out before the move below destroys the old notifier. A first build
        // counts as a change; a rebuild from 5 to 5 swaps the notifier but tells no listener.
        const bool changed = !m_notifier || !detail::sameValue(m_notifier->state(), fresh->state());
        m_notifier = std::move(fresh);
        // Comes after the swap because a listener reads the value back through the element.
        if (changed)
            notifyListeners();
    }

private:
    const BuildFn &m_create;
    std::unique_ptr<N> m_notifier;
};

template<class N>
class NotifierProvider : public ProviderBase
{
public:
    using NotifierType = N;
    using Value = typename N::State;
    using BuildFn = std::function<std::unique_ptr<N>(Ref &)>;

    NotifierProvider(const char *name, BuildFn create, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : ProviderBase(name, lifetime)
        , m_create(std::move(create))
    {
    }

    ProviderId id() const { return {this, {}}; }
    std::unique_ptr<ElementBase> createElement(ProviderContainer &container) const
    {
        return std::make_unique<NotifierElement<N>>(container, id(), detail::buildFor(container, this, m_create));
    }
    static Value valueOf(ElementBase *element) { return notifierOf(element).state(); }
    // The cast is unchecked: the element must have been made by this provider's createElement,
    // which looking it up by this provider's id ensures.
    static N &notifierOf(ElementBase *element) { return static_cast<NotifierElement<N> *>(element)->notifier(); }

private:
    BuildFn m_create;
};

// A plain value holder: `container.notifier(p).set(v)`.
template<class T>
class ValueNotifier : public Notifier<T>
{
public:
    using Notifier<T>::Notifier;
    void set(T value) { this->setState(std::move(value)); }
    template<class F>
    void update(F &&change)
    {
        // Works on a copy so that setState can compare old with new: [1, 2] turned into [1, 2, 3]
        // is announced, a list left as it was is not.
        T next = this->state();
        change(next);
        set(std::move(next));
    }
};

template<class T>
class StateProvider : public NotifierProvider<ValueNotifier<T>>
{
public:
    using InitFn = std::function<T(Ref &)>;
    // Wraps init into a notifier build function. On a rebuild, for instance when something init
    // watches has changed, init runs again and its result replaces whatever set() had stored,
    // since ValueNotifier carries nothing over.
    StateProvider(const char *name, InitFn init, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : NotifierProvider<ValueNotifier<T>>(
              name, [init = std::move(init)](Ref &ref) { return std::make_unique<ValueNotifier<T>>(init(ref)); },
              lifetime)
    {
    }
};

// Overrides a state provider's starting value.
template<class T>
ProviderOverride overrideState(const StateProvider<T> &provider, T initial)
{
    // Replaces init altogether, so the watches init would have made are not recorded, and each
    // rebuild starts from this same value.
    typename StateProvider<T>::BuildFn build = [initial](Ref &) {
        return std::make_unique<ValueNotifier<T>>(initial);
    };
    return overrideProvider(provider, std::move(build));
}

// ---- Computed providers: a value derived from others ----------------------

template<class T, class BuildFn>
class ComputedElement final : public ElementBase
{
public:
    ComputedElement(ProviderContainer &container, ProviderId id, const BuildFn &fn)
        : ElementBase(container, std::move(id))
        , m_fn(fn)
    {
    }
    // Needs one completed build; until then the optional is empty.
    const T &value() const { return *m_value; }

protected:
    void build() override
    {
        Ref ref(container(), this, nextBuildGeneration());
        // Computed into a local first, so a function that throws leaves the previous value stored.
        T next = callBuild(ref);
        const bool changed = !m_value || !detail::sameValue(*m_value, next);
        m_value = std::move(next);
        if (changed)
            notifyListeners();
    }

private:
    T callBuild(Ref &ref)
    {
        // Lets one element class serve single providers and families: a function callable with a
        // Ref alone gets just that, and otherwise the member's key goes along.
        if constexpr (std::is_invocable_v<BuildFn, Ref &>)
            return m_fn(ref);
        else
            return m_fn(ref, id().key);
    }
    const BuildFn &m_fn;
    std::optional<T> m_value;
};

template<class T>
class Provider : public ProviderBase
{
public:
    using Value = T;
    using BuildFn = std::function<T(Ref &)>;

    Provider(const char *name, BuildFn build, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : ProviderBase(name, lifetime)
        , m_build(std::move(build))
    {
    }

    ProviderId id() const { return {this, {}}; }
    std::unique_ptr<ElementBase> createElement(ProviderContainer &container) const
    {
        return std::make_unique<ComputedElement<T, BuildFn>>(container, id(), detail::buildFor(container, this, m_build));
    }
    static T valueOf(ElementBase *element) { return static_cast<ComputedElement<T, BuildFn> *>(element)->value(); }

private:
    BuildFn m_build;
};

// ---- Async providers: a value loaded by a coroutine -----------------------

template<class T>
class AsyncElementBase : public ElementBase
{
public:
    using ElementBase::ElementBase;
    // The alive token belongs to the base class, which is destroyed after this body. Resuming a
    // waiter right here could still find the token alive; on a later turn it has expired.
    ~AsyncElementBase() override
    {
        // A load that never settles (its container went first) still ends
        // for those waiting on it: they see the element gone and fail with
        // ProviderDisposed, instead of staying suspended, and lost, for ever.
        resumeLater(std::exchange(m_waiters, {}));
    }
    const AsyncValue<T> &value() const { return m_value; }

    // Awaitable that resumes when the current load settles; it answers
    // false when the element went meanwhile. Await it named, and throw in
    // the body: GCC 12 destroys an awaiter temporary twice when its
    // await_resume throws.
    struct Settled
    {
        AsyncElementBase *element;
        std::weak_ptr<bool> alive;
        // The token is tested first because the element pointer may only be followed while it is
        // alive.
        bool await_ready() const noexcept { return alive.expired() || !element->m_value.isLoading; }
        // The handle is stored once and must be resumed once; settle and the destructor both empty
        // the list before handing its handles on.
        void await_suspend(std::coroutine_handle<> handle) { element->m_waiters.push_back(handle); }
        bool await_resume() const noexcept { return !alive.expired(); }
    };
    Settled settled() { return Settled{this, aliveToken()}; }

protected:
    // Starts a load and overtakes any running one. Waiters of the overtaken load stay in m_waiters
    // and are resumed when the newer load settles.
    template<class Fn>
    void startLoad(Fn &&makeTask)
    {
        const quint64 generation = nextBuildGeneration();
        // Shared because the coroutine may hold the Ref across suspensions, long after this
        // function has returned.
        auto ref = std::make_shared<Ref>(container(), this, generation);
        // When a load is already running, listeners have nothing new to learn, so a restart stays
        // quiet. The old value and error are left in place while loading.
        if (!m_value.isLoading) {
            m_value.isLoading = true;
            notifyListeners();
        }
        QCoro::Task<T> task;
        try {
            // A coroutine keeps its exceptions inside the task, but a plain function returning a
            // task can throw right here; that counts as a failed load too.
            task = makeTask(*ref);
        } catch (...) {
            settle(ref, std::nullopt, std::current_exception());
            return;
        }
        // QCoro tasks start at once and keep running after the returned task object is dropped. A
        // load that never suspends therefore settles before this call returns.
        run(std::move(task), ref);
    }

private:
    // Static, with parameters taken by value, so that the coroutine frame owns all it needs and
    // does not rely on the element, which may be destroyed while the load is suspended.
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<Ref> ref)
    {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        // A load overtaken by an invalidation, a rebuild or disposal is dropped.
        if (!ref->mounted())
            co_return;
        static_cast<AsyncElementBase *>(ref->element())->settle(ref, std::move(result), error);
    }

    void settle(const std::shared_ptr<Ref> &ref, std::optional<T> result, std::exception_ptr error)
    {
        // Also needed on the direct path from startLoad, where the function may have ended its own
        // build before throwing. Loading then stays set for the newer build to finish.
        if (!ref->mounted())
            return;
        m_value.isLoading = false;
        if (error) {
            m_value.error = error;  // an older value stays beside the failure
        } else {
            m_value.value = std::move(result);
            m_value.error = nullptr;
        }
        // Listeners and waiters run arbitrary code that can destroy this element, so from
        // valueChanged() on, only locals are used to decide whether to go on.
        const std::weak_ptr<bool> alive = aliveToken();
        // Taken out first because a resumed waiter may await again and push into m_waiters, which
        // would invalidate the iterators of the loop. With waiters A, B and C, if A's run destroys
        // the element, B and C go to resumeLater and then fail with ProviderDisposed.
        auto waiters = std::exchange(m_waiters, {});
        valueChanged();
        for (auto it = waiters.begin(); it != waiters.end(); ++it) {
            if (alive.expired()) {
                // The element went while a waiter ran: the others learn it
                // on the next turn.
                resumeLater({it, waiters.end()});
                break;
            }
            it->resume();
        }
    }

    // Resumes each handle on a later turn of the event loop, outside the
    // destruction or the loop that hands them over.
    static void resumeLater(std::vector<std::coroutine_handle<>> handles)
    {
        // Without an application object there is no event loop to post to.
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        // One queued call per handle, so each waiter resumes in its own event.
        for (std::coroutine_handle<> handle : handles)
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    AsyncValue<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};

template<class T, class BuildFn>
class AsyncElement final : public AsyncElementBase<T>
{
public:
    AsyncElement(ProviderContainer &container, ProviderId id, const BuildFn &fn)
        : AsyncElementBase<T>(container, std::move(id))
        , m_fn(fn)
    {
    }

protected:
    void build() override
    {
        this->startLoad([this](Ref &ref) {
            if constexpr (std::is_invocable_v<BuildFn, Ref &>)
                return m_fn(ref);
            else
                return m_fn(ref, this->id().key);
        });
    }

private:
    const BuildFn &m_fn;
};

template<class T>
class AsyncProvider : public ProviderBase
{
public:
    using Value = AsyncValue<T>;
    using DataType = T;
    using BuildFn = std::function<QCoro::Task<T>(Ref &)>;

    AsyncProvider(const char *name, BuildFn build, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : ProviderBase(name, lifetime)
        , m_build(std::move(build))
    {
    }

    ProviderId id() const { return {this, {}}; }
    std::unique_ptr<ElementBase> createElement(ProviderContainer &container) const
    {
        return std::make_unique<AsyncElement<T, BuildFn>>(container, id(), detail::buildFor(container, this, m_build));
    }
    // Casts to the base that depends on T alone, not on the function type, so awaitData can treat
    // single providers and family members alike.
    static Value valueOf(ElementBase *element) { return static_cast<AsyncElementBase<T> *>(element)->value(); }

private:
    BuildFn m_build;
};

// ---- Keyed families --------------------------------------------------------

template<class Family>
struct FamilyMember
{
    using Value = typename Family::Value;
    using DataType = typename Family::DataType;
    // Not owned; the family must outlive each member made from it. The member itself is a cheap
    // value that offers the same id, createElement and valueOf as a provider, so the container's
    // templates accept it.
    const Family *family;
    QString key;

    ProviderId id() const { return {family, key}; }
    std::unique_ptr<ElementBase> createElement(ProviderContainer &container) const
    {
        return family->createMember(container, key);
    }
    static Value valueOf(ElementBase *element) { return Family::valueOf(element); }
};

// An async provider per key: `ordersByFilter("PENDING|2024-05-01")`.
template<class T>
class AsyncFamily : public ProviderBase
{
public:
    using Value = AsyncValue<T>;
    using DataType = T;
    using BuildFn = std::function<QCoro::Task<T>(Ref &, const QString &key)>;

    AsyncFamily(const char *name, BuildFn build, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : ProviderBase(name, lifetime, true)
        , m_build(std::move(build))
    {
    }

    // Creates no element by itself. Two calls with equal key text give equal ids and so share one
    // element in the container.
    FamilyMember<AsyncFamily> operator()(const QString &key) const { return {this, key}; }
    ProviderId id() const { return {this, {}}; }  // the whole family, for invalidate

    std::unique_ptr<ElementBase> createMember(ProviderContainer &container, const QString &key) const
    {
        // The override is looked up by the family's address, so overriding a family replaces the
        // function for all of its keys, which arrive as the argument.
        return std::make_unique<AsyncElement<T, BuildFn>>(container, ProviderId{this, key},
                                                          detail::buildFor(container, this, m_build));
    }
    static Value valueOf(ElementBase *element) { return static_cast<AsyncElementBase<T> *>(element)->value(); }

private:
    BuildFn m_build;
};

// A computed provider per key.
template<class T>
class ProviderFamily : public ProviderBase
{
public:
    using Value = T;
    using DataType = T;
    using BuildFn = std::function<T(Ref &, const QString &key)>;

    ProviderFamily(const char *name, BuildFn build, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : ProviderBase(name, lifetime, true)
        , m_build(std::move(build))
    {
    }

    FamilyMember<ProviderFamily> operator()(const QString &key) const { return {this, key}; }
    ProviderId id() const { return {this, {}}; }

    std::unique_ptr<ElementBase> createMember(ProviderContainer &container, const QString &key) const
    {
        return std::make_unique<ComputedElement<T, BuildFn>>(container, ProviderId{this, key},
                                                             detail::buildFor(container, this, m_build));
    }
    static T valueOf(ElementBase *element) { return static_cast<ComputedElement<T, BuildFn> *>(element)->value(); }

private:
    BuildFn m_build;
};

// ---- Awaiting an async provider's data -------------------------------------

namespace detail {
// Loops until it sees a settled value. The parameters are copies because they must survive in the
// coroutine frame across suspensions.
template<class T>
QCoro::Task<T> awaitData(std::weak_ptr<bool> containerAlive, ProviderContainer *container,
                         std::function<ElementBase *()> ensure)
{
    for (;;) {
        // Checked on every pass, since both ensure and the raw container pointer are unusable once
        // the container is gone.
        if (containerAlive.expired())
            throw ProviderDisposed();
        auto *element = static_cast<AsyncElementBase<T> *>(ensure());
        // Without this link an auto-dispose provider that nobody listens to could be dropped while
        // the coroutine is suspended.
        KeepAliveLink hold = container->keepAlive(element);
        if (element->value().isLoading) {
            auto settling = element->settled();
            const bool stillThere = co_await settling;
            // After the suspension the element pointer may be stale, so the answer is tested
            // before anything else and the next pass fetches the element anew.
            if (!stillThere)
                throw ProviderDisposed();
            continue;  // re-read: a newer load may have started meanwhile
        }
        const AsyncValue<T> &value = element->value();
        // A failure wins even when an older value is still stored beside it, so callers never take
        // stale data for a fresh load.
        if (value.error)
            std::rethrow_exception(value.error);
        // Settled without an error means the value is present. It is copied out, because the
        // element may go once the link is released.
        co_return *value.value;
    }
}
}  // namespace detail

// The data of an async provider once its current load has settled; throws the
// load's error when it failed. Keeps the provider alive while waiting.
template<class T>
QCoro::Task<T> futureOf(ProviderContainer &container, const AsyncProvider<T> &provider)
{
    ProviderContainer *c = &container;
    // Kept as a pointer, so the provider must still exist whenever the wait loops and ensures it
    // again.
    const AsyncProvider<T> *p = &provider;
    return detail::awaitData<T>(container.aliveToken(), c, [c, p] { return c->ensure(*p); });
}

// The member is taken by value and copied into the closure, because it is often a temporary such
// as family(key) that is gone before the load settles.
template<class F>
QCoro::Task<typename F::DataType> futureOf(ProviderContainer &container, FamilyMember<F> member)
{
    ProviderContainer *c = &container;
    return detail::awaitData<typename F::DataType>(container.aliveToken(), c,
                                                   [c, member] { return c->ensure(member); });
}

// Inside a build: watch an async provider and await its data.
template<class P>
auto watchFuture(Ref &ref, const P &provider)
{
    // Called for the dependency it records: futureOf alone would deliver the data but not rebuild
    // this provider when the watched one changes. It comes before any suspension, while the Ref is
    // still mounted; an unmounted Ref records nothing.
    ref.watch(provider);
    return futureOf(ref.container(), provider);
}

}  // namespace quoven
