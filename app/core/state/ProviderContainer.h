#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <any>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quoven {

class ElementBase;
class ProviderContainer;
class Ref;
template<class Family>
struct FamilyMember;

// autoDispose: the value is dropped once nothing listens, watches or keeps it.
// keepAlive: the value lives as long as the container.
enum class ProviderLifetime { autoDispose, keepAlive };

// Identity of a provider: a provider object is declared once (usually as a
// namespace-scope constant) and its address is its identity.
class ProviderBase
{
public:
    ProviderBase(const char *name, ProviderLifetime lifetime, bool family = false)
        : m_name(QString::fromUtf8(name))
        , m_lifetime(lifetime)
        , m_family(family)
    {
    }
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    const QString &name() const { return m_name; }
    ProviderLifetime lifetime() const { return m_lifetime; }
    bool isFamily() const { return m_family; }

private:
    QString m_name;
    ProviderLifetime m_lifetime;
    bool m_family;
};

// One provider, or one member of a keyed family (key text, parts joined with "|").
struct ProviderId
{
    const ProviderBase *base = nullptr;
    QString key;

    bool operator==(const ProviderId &) const = default;
    QString debugName() const { return key.isEmpty() ? base->name() : base->name() + u'(' + key + u')'; }
};

inline size_t qHash(const ProviderId &id, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(id.base), id.key);
}

// Thrown into a build that touches the container after its provider was
// disposed or the container itself is gone.
class ProviderDisposed : public std::runtime_error
{
public:
    ProviderDisposed()
        : std::runtime_error("provider disposed")
    {
    }
};

// A listener on one provider. Closing it (or destroying it) lets an
// auto-dispose provider go once nothing else uses it.
class Subscription
{
public:
    Subscription() = default;
    Subscription(ProviderContainer *container, ElementBase *element, quint64 id);
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { close(); }

    void close();
    bool isActive() const;

private:
    ProviderContainer *m_container = nullptr;
    std::weak_ptr<bool> m_containerAlive;
    ElementBase *m_element = nullptr;
    std::weak_ptr<bool> m_elementAlive;
    quint64 m_id = 0;
};

// Keeps a provider's value while held, without listening to it.
class KeepAliveLink
{
public:
    KeepAliveLink() = default;
    KeepAliveLink(ProviderContainer *container, ElementBase *element);
    KeepAliveLink(KeepAliveLink &&other) noexcept;
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept;
    KeepAliveLink(const KeepAliveLink &) = delete;
    KeepAliveLink &operator=(const KeepAliveLink &) = delete;
    ~KeepAliveLink() { release(); }

    void release();

private:
    ProviderContainer *m_container = nullptr;
    std::weak_ptr<bool> m_containerAlive;
    ElementBase *m_element = nullptr;
    std::weak_ptr<bool> m_elementAlive;
};

// The state of one provider (or family member) inside a container: its value
// lives in the typed subclass; the graph of who watches whom lives here.
class ElementBase
{
public:
    ElementBase(ProviderContainer &container, ProviderId id);
    virtual ~ElementBase();

    const ProviderId &id() const { return m_id; }
    ProviderContainer &container() const { return m_container; }
    bool isDirty() const { return m_dirty; }
    quint64 buildGeneration() const { return m_buildGeneration; }
    const std::shared_ptr<bool> &aliveToken() const { return m_alive; }
    bool hasListeners() const { return !m_listeners.empty(); }
    bool isUsed() const { return !m_listeners.empty() || !m_dependents.isEmpty() || m_keepAlive > 0; }
    int depth() const { return m_depth; }

protected:
    // Computes the value. Called for the first read, and again after the
    // element was invalidated or something it watches changed.
    virtual void build() = 0;

    // The value changed by itself (a state was set, a load completed):
    // dependents are marked for rebuild and listeners are told.
    void valueChanged();
    // Tells listeners only; dependents already know (used after a rebuild).
    void notifyListeners();

    quint64 nextBuildGeneration() { return ++m_buildGeneration; }

private:
    friend class ProviderContainer;
    friend class Ref;
    friend class Subscription;
    friend class KeepAliveLink;

    void runBuild();
    void clearDependencies();
    void runDisposeCallbacks();

    ProviderContainer &m_container;
    ProviderId m_id;
    QSet<ElementBase *> m_dependencies;
    QSet<ElementBase *> m_dependents;
    std::map<quint64, std::function<void()>> m_listeners;
    std::vector<std::function<void()>> m_onDispose;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_keepAlive = 0;
    int m_depth = 0;
    quint64 m_buildGeneration = 0;
    bool m_dirty = true;
    bool m_building = false;
};

struct ProviderOverride
{
    const ProviderBase *base = nullptr;
    std::shared_ptr<std::any> build;  // holds the provider's BuildFn type
};

// Creates an override that replaces a provider's build function.
template<class P>
ProviderOverride overrideProvider(const P &provider, typename P::BuildFn build)
{
    return ProviderOverride{&provider, std::make_shared<std::any>(std::move(build))};
}

// Owns all app state: one per process (tests make their own).
class ProviderContainer : public QObject
{
    Q_OBJECT
public:
    explicit ProviderContainer(QList<ProviderOverride> overrides = {}, QObject *parent = nullptr);
    ~ProviderContainer() override;

    // The value now, building it first when needed. Reading does not keep an
    // auto-dispose provider alive.
    template<class P>
    typename P::Value read(const P &provider)
    {
        return P::valueOf(ensure(provider));
    }

    // The object behind a notifier provider.
    template<class P>
    typename P::NotifierType &notifier(const P &provider)
    {
        return P::notifierOf(ensure(provider));
    }

    // Calls `callback` with every new value, and at once when asked, until the
    // subscription closes.
    template<class P, class F>
    [[nodiscard]] Subscription listen(const P &provider, F &&callback, bool fireImmediately = false)
    {
        ElementBase *element = ensure(provider);
        const quint64 id = addListener(
            element, [element, cb = std::forward<F>(callback)]() mutable { cb(P::valueOf(element)); });
        if (fireImmediately)
            fireListener(element, id);
        return Subscription(this, element, id);
    }

    // Drops the value: a watched provider builds again at once (an async one
    // keeps its last value while it reloads); an unwatched one on next read.
    // A family given as a whole drops all of its members.
    template<class P>
    void invalidate(const P &provider)
    {
        invalidateId(provider.id());
    }
    // One member only, also the one keyed "" (whose id reads like the whole
    // family's).
    template<class Family>
    void invalidate(const FamilyMember<Family> &member)
    {
        invalidateElement(member.id());
    }
    void invalidateId(const ProviderId &id);
    void invalidateElement(const ProviderId &id);

    template<class P>
    bool exists(const P &provider) const
    {
        return m_elements.contains(provider.id());
    }
    ElementBase *find(const ProviderId &id) const { return m_elements.value(id); }

    // A listener that does nothing, on any provider already built (used by
    // caches that keep a value for the session).
    [[nodiscard]] Subscription keepSubscribed(ElementBase *element);
    [[nodiscard]] KeepAliveLink keepAlive(ElementBase *element) { return KeepAliveLink(this, element); }

    // Runs after the current event, on the event loop (the container's
    // "microtask"). Dropped if the container is destroyed first.
    void scheduleMicrotask(std::function<void()> task);

    // Groups changes so that each affected provider rebuilds once.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();

    // Get or create the element, building it when new or dirty.
    template<class P>
    ElementBase *ensure(const P &provider)
    {
        const ProviderId id = provider.id();
        ElementBase *element = m_elements.value(id);
        if (!element) {
            element = adopt(provider.createElement(*this));
            refresh(element);
        } else if (element->isDirty()) {
            refresh(element);
        }
        return element;
    }

    const std::any *overrideFor(const ProviderBase *base) const;
    const std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    friend class ElementBase;
    friend class Subscription;
    friend class KeepAliveLink;
    friend class Ref;

    ElementBase *adopt(std::unique_ptr<ElementBase> element);
    void refresh(ElementBase *element);
    quint64 addListener(ElementBase *element, std::function<void()> callback);
    void fireListener(ElementBase *element, quint64 id);
    void removeListener(ElementBase *element, quint64 id);
    void addDependency(ElementBase *dependent, ElementBase *dependency);
    void markDependentsDirty(ElementBase *origin);
    void invalidateElements(const QList<ElementBase *> &targets);
    void scheduleDisposeCheck(ElementBase *element);
    void disposeIfUnused(const ProviderId &id);
    void dispose(ElementBase *element);
    void flush();

    QHash<ProviderId, ElementBase *> m_elements;
    QHash<const ProviderBase *, std::shared_ptr<std::any>> m_overrides;
    QSet<ElementBase *> m_pendingRebuild;
    QSet<ProviderId> m_pendingDisposeChecks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint64 m_nextListenerId = 0;
    int m_batchDepth = 0;
    bool m_flushing = false;
    bool m_destroying = false;
};

// What a build sees of the container: reads and watches are recorded so the
// provider rebuilds when something it watches changes.
class Ref
{
public:
    Ref(ProviderContainer &container, ElementBase *element, quint64 generation)
        : m_container(&container)
        , m_containerAlive(container.aliveToken())
        , m_element(element)
        , m_elementAlive(element->aliveToken())
        , m_generation(generation)
    {
    }

    // True while the element exists and this is its current build.
    bool mounted() const
    {
        return !m_containerAlive.expired() && !m_elementAlive.expired()
            && m_element->buildGeneration() == m_generation;
    }

    template<class P>
    typename P::Value watch(const P &provider)
    {
        ElementBase *dependency = container().ensure(provider);
        if (mounted())
            m_container->addDependency(m_element, dependency);
        return P::valueOf(dependency);
    }

    template<class P>
    typename P::Value read(const P &provider)
    {
        return container().read(provider);
    }

    template<class P>
    typename P::NotifierType &notifier(const P &provider)
    {
        return container().notifier(provider);
    }

    // Runs when this build's value is dropped: at rebuild or disposal.
    void onDispose(std::function<void()> callback);

    // Keeps this provider alive while the link is held.
    KeepAliveLink keepAlive();

    void invalidateSelf();
    ProviderId self() const { return m_element->id(); }
    ElementBase *element() const { return m_element; }

    ProviderContainer &container() const
    {
        if (m_containerAlive.expired())
            throw ProviderDisposed();
        return *m_container;
    }

private:
    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    ElementBase *m_element;
    std::weak_ptr<bool> m_elementAlive;
    quint64 m_generation;
};

}  // namespace quoven
