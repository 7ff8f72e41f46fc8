/*
 * Runs a graph of cached provider elements: who depends on whom, who listens, and when each is
 * rebuilt or freed. A changed or invalidated element marks its dependents dirty inside a batch,
 * and the end of the outermost batch rebuilds the dirty ones that are in use, lowest depth first.
 * Elements without users are freed on a later event-loop turn, after a second check. Subscription
 * and KeepAliveLink hold raw pointers, so they test weak alive tokens before using them; those
 * tokens are dropped before the memory goes.
 */
#include "core/state/ProviderContainer.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_LOGGING_CATEGORY(lcState, "quoven.state")

namespace quoven {

namespace {

// Marks the id of a cache's keep-alive listener (keepSubscribed). Such a
// listener keeps the value without showing it: an element held only by
// those goes stale when invalidated and loads when it is next read or
// watched, so the server sees the requests of what is on screen.
constexpr quint64 keepAliveListenerMark = quint64(1) << 63;

}  // namespace

// ---- Subscription ---------------------------------------------------------

Subscription::Subscription(ProviderContainer *container, ElementBase *element, quint64 id)
    : m_container(container)
    , m_containerAlive(container->m_alive)
    , m_element(element)
    , m_elementAlive(element->m_alive)
    , m_id(id)
{
}

Subscription::Subscription(Subscription &&other) noexcept
{
    *this = std::move(other);
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        m_container = std::exchange(other.m_container, nullptr);
        m_containerAlive = std::move(other.m_containerAlive);
        m_element = std::exchange(other.m_element, nullptr);
        m_elementAlive = std::move(other.m_elementAlive);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

bool Subscription::isActive() const
{
    return m_id != 0 && !m_containerAlive.expired() && !m_elementAlive.expired();
}

void Subscription::close()
{
    if (isActive())
        m_container->removeListener(m_element, m_id);
    m_container = nullptr;
    m_element = nullptr;
    m_id = 0;
    m_containerAlive.reset();
    m_elementAlive.reset();
}

// ---- KeepAliveLink --------------------------------------------------------

KeepAliveLink::KeepAliveLink(ProviderContainer *container, ElementBase *element)
    : m_container(container)
    , m_containerAlive(container->m_alive)
    , m_element(element)
    , m_elementAlive(element->m_alive)
{
    ++element->m_keepAlive;
}

KeepAliveLink::KeepAliveLink(KeepAliveLink &&other) noexcept
{
    *this = std::move(other);
}

KeepAliveLink &KeepAliveLink::operator=(KeepAliveLink &&other) noexcept
{
    if (this != &other) {
        release();
        m_container = std::exchange(other.m_container, nullptr);
        m_containerAlive = std::move(other.m_containerAlive);
        m_element = std::exchange(other.m_element, nullptr);
        m_elementAlive = std::move(other.m_elementAlive);
    }
    return *this;
}

void KeepAliveLink::release()
{
    if (m_element && !m_containerAlive.expired() && !m_elementAlive.expired()) {
        --m_element->m_keepAlive;
        // The element is not freed here but checked later, so a caller still working with it is
        // not left with a dangling pointer.
        if (!m_element->isUsed())
            m_container->scheduleDisposeCheck(m_element);
    }
    m_container = nullptr;
    m_element = nullptr;
    m_containerAlive.reset();
    m_elementAlive.reset();
}

// ---- ElementBase ----------------------------------------------------------

ElementBase::ElementBase(ProviderContainer &container, ProviderId id)
    : m_container(container)
    , m_id(std::move(id))
{
}

ElementBase::~ElementBase() = default;

void ElementBase::runBuild()
{
    // Reached again while its own build runs: a cycle, stopped here instead of recursing without
    // end.
    if (m_building) {
        qCCritical(lcState).noquote() << "[state] vòng phụ thuộc tại" << m_id.debugName();
        throw std::logic_error("provider depends on itself");
    }
    // The old links and disposal callbacks belong to the previous build; the new build records its
    // own.
    clearDependencies();
    runDisposeCallbacks();
    // Cleared before the build, not after: an invalidation that arrives during the build then
    // leaves the element dirty for another one.
    m_dirty = false;
    m_building = true;
    try {
        build();
    } catch (...) {
        // Left dirty, so the next read tries again; the reader sees the error.
        m_building = false;
        m_dirty = true;
        throw;
    }
    m_building = false;
}

void ElementBase::clearDependencies()
{
    const auto dependencies = std::exchange(m_dependencies, {});
    for (ElementBase *dependency : dependencies) {
        dependency->m_dependents.remove(this);
        if (!dependency->isUsed())
            m_container.scheduleDisposeCheck(dependency);
    }
    m_depth = 0;
}

void ElementBase::runDisposeCallbacks()
{
    auto callbacks = std::exchange(m_onDispose, {});
    for (auto &callback : callbacks)
        callback();
}

void ElementBase::valueChanged()
{
    // The batch holds back rebuilds until the listeners have been told. Dependents are marked
    // first, so a listener that reads one gets a rebuild, not the stale value.
    m_container.beginBatch();
    m_container.markDependentsDirty(this);
    notifyListeners();
    m_container.endBatch();
}

void ElementBase::notifyListeners()
{
    // A snapshot of the ids, since a callback may add or close listeners and so change the map.
    // One added now is first called at the next change.
    std::vector<quint64> ids;
    ids.reserve(m_listeners.size());
    for (const auto &entry : m_listeners)
        ids.push_back(entry.first);
    const std::weak_ptr<bool> alive = m_alive;
    for (quint64 id : ids) {
        // An earlier callback may have led to the element being freed, and m_listeners with it.
        if (alive.expired())
            return;
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;  // closed by an earlier listener
        // A copy, because the callback may close its own subscription and so destroy the stored
        // function while it runs.
        auto callback = it->second;
        callback();
    }
}

// ---- Ref ------------------------------------------------------------------

void Ref::onDispose(std::function<void()> callback)
{
    if (mounted())
        m_element->m_onDispose.push_back(std::move(callback));
}

KeepAliveLink Ref::keepAlive()
{
    if (m_containerAlive.expired() || m_elementAlive.expired())
        return {};
    return KeepAliveLink(m_container, m_element);
}

void Ref::invalidateSelf()
{
    if (mounted())
        m_container->invalidateElement(m_element->id());
}

// ---- ProviderContainer ----------------------------------------------------

ProviderContainer::ProviderContainer(QList<ProviderOverride> overrides, QObject *parent)
    : QObject(parent)
{
    for (auto &o : overrides)
        m_overrides.insert(o.base, std::move(o.build));
}

ProviderContainer::~ProviderContainer()
{
    // The order matters: first no disposal is scheduled any more, then outside handles go inert,
    // then the callbacks of all elements run while every element still exists, and only then are
    // they deleted.
    m_destroying = true;
    m_alive.reset();
    const auto elements = std::exchange(m_elements, {});
    for (ElementBase *element : elements)
        element->runDisposeCallbacks();
    for (ElementBase *element : elements) {
        element->m_alive.reset();
        delete element;
    }
}

const std::any *ProviderContainer::overrideFor(const ProviderBase *base) const
{
    auto it = m_overrides.constFind(base);
    return it == m_overrides.cend() ? nullptr : it.value().get();
}

ElementBase *ProviderContainer::adopt(std::unique_ptr<ElementBase> element)
{
    ElementBase *raw = element.release();
    m_elements.insert(raw->id(), raw);
    // A provider that is only read, never listened to, goes at the next turn.
    scheduleDisposeCheck(raw);
    return raw;
}

void ProviderContainer::refresh(ElementBase *element)
{
    // Out of the queue before the build: an element whose build throws stays dirty, but the flush
    // loop does not pick it again and again.
    m_pendingRebuild.remove(element);
    beginBatch();
    try {
        element->runBuild();
    } catch (...) {
        // The depth must be balanced on failure too, or no later batch would reach 0 and flush.
        endBatch();
        throw;
    }
    endBatch();
}

quint64 ProviderContainer::addListener(ElementBase *element, std::function<void()> callback)
{
    const quint64 id = ++m_nextListenerId;
    element->m_listeners.emplace(id, std::move(callback));
    return id;
}

void ProviderContainer::fireListener(ElementBase *element, quint64 id)
{
    auto it = element->m_listeners.find(id);
    if (it != element->m_listeners.end()) {
        auto callback = it->second;
        callback();
    }
}

void ProviderContainer::removeListener(ElementBase *element, quint64 id)
{
    element->m_listeners.erase(id);
    if (!element->isUsed())
        scheduleDisposeCheck(element);
}

Subscription ProviderContainer::keepSubscribed(ElementBase *element)
{
    // Its id carries the keep-alive mark, so such listeners sort after
    // every real one in the element's map.
    const quint64 id = ++m_nextListenerId | keepAliveListenerMark;
    element->m_listeners.emplace(id, [] {});
    return Subscription(this, element, id);
}

void ProviderContainer::addDependency(ElementBase *dependent, ElementBase *dependency)
{
    if (dependent == dependency || dependent->m_dependencies.contains(dependency))
        return;
    dependent->m_dependencies.insert(dependency);
    dependency->m_dependents.insert(dependent);
    // One above the deepest dependency: with dependencies at depth 0 and 2 this becomes 3.
    dependent->m_depth = std::max(dependent->m_depth, dependency->m_depth + 1);
}

// Marks only; a surrounding batch must do the rebuilding. The origin's own state is not set here.
// It works with a stack in place of recursion, so a long chain costs no call depth.
void ProviderContainer::markDependentsDirty(ElementBase *origin)
{
    std::vector<ElementBase *> stack(origin->m_dependents.cbegin(), origin->m_dependents.cend());
    while (!stack.empty()) {
        ElementBase *element = stack.back();
        stack.pop_back();
        if (element->m_dirty)
            continue;  // its own dependents were marked with it
        element->m_dirty = true;
        element->nextBuildGeneration();  // a load still running is now stale
        m_pendingRebuild.insert(element);
        stack.insert(stack.end(), element->m_dependents.cbegin(), element->m_dependents.cend());
    }
}

void ProviderContainer::invalidateId(const ProviderId &id)
{
    // An empty key on a family stands for all its members; every other id names one element.
    if (!(id.key.isEmpty() && id.base->isFamily())) {
        invalidateElement(id);
        return;
    }
    // Collected before invalidating, since a rebuild can add to or remove from m_elements during
    // the walk.
    QList<ElementBase *> targets;
    for (ElementBase *element : std::as_const(m_elements)) {
        if (element->id().base == id.base)
            targets.append(element);
    }
    invalidateElements(targets);
}

void ProviderContainer::invalidateElement(const ProviderId &id)
{
    QList<ElementBase *> targets;
    if (ElementBase *element = m_elements.value(id))
        targets.append(element);
    invalidateElements(targets);
}

void ProviderContainer::invalidateElements(const QList<ElementBase *> &targets)
{
    if (targets.isEmpty())
        return;
    beginBatch();
    for (ElementBase *element : std::as_const(targets)) {
        element->m_dirty = true;
        element->nextBuildGeneration();
        m_pendingRebuild.insert(element);
        markDependentsDirty(element);
    }
    endBatch();
}

void ProviderContainer::endBatch()
{
    // A batch that closes during a flush leaves its work to the running loop, which looks at the
    // queue again after each rebuild.
    if (--m_batchDepth == 0 && !m_flushing)
        flush();
}

// Rebuilds what changed and is listened to, shallowest first, so that a
// provider reached by two paths still rebuilds once. Unlistened providers (and
// those only a cache keeps) stay dirty and rebuild when next read.
void ProviderContainer::flush()
{
    m_flushing = true;
    // Example: A at depth 0 has changed, B at 1 uses A, and C at 2 uses A and B. B is rebuilt
    // first, then C once, with both new values. The queue is searched afresh each time, because a
    // rebuild can add elements to it, free them or change their depth.
    for (;;) {
        ElementBase *next = nullptr;
        for (auto it = m_pendingRebuild.begin(); it != m_pendingRebuild.end();) {
            ElementBase *element = *it;
            // Ordered ids: a real listener, when there is one, comes first. A
            // read waiting for the value holds a keep-alive link: it wants
            // the new value as much as a page does.
            const bool shown = (!element->m_listeners.empty()
                                && (element->m_listeners.begin()->first & keepAliveListenerMark) == 0)
                || element->m_keepAlive > 0;
            if (!element->m_dirty || !shown) {
                it = m_pendingRebuild.erase(it);
                continue;
            }
            if (!next || element->m_depth < next->m_depth)
                next = element;
            ++it;
        }
        if (!next)
            break;
        try {
            refresh(next);
        } catch (const std::exception &e) {
            qCWarning(lcState).noquote() << "[state] dựng lại thất bại:" << next->id().debugName() << e.what();
        }
    }
    m_flushing = false;
}

void ProviderContainer::scheduleDisposeCheck(ElementBase *element)
{
    if (m_destroying || element->id().base->lifetime() == ProviderLifetime::keepAlive)
        return;
    // One queued task serves all ids; later ones just join the set.
    const bool first = m_pendingDisposeChecks.isEmpty();
    m_pendingDisposeChecks.insert(element->id());
    if (!first)
        return;
    scheduleMicrotask([this] {
        // Disposing one element can free others; loop until settled.
        while (!m_pendingDisposeChecks.isEmpty()) {
            const auto ids = std::exchange(m_pendingDisposeChecks, {});
            for (const ProviderId &id : ids)
                disposeIfUnused(id);
        }
    });
}

void ProviderContainer::disposeIfUnused(const ProviderId &id)
{
    // Looked up again by id: since the check was queued, the element may have been freed or taken
    // into use again.
    ElementBase *element = m_elements.value(id);
    if (element && !element->isUsed() && !element->m_building)
        dispose(element);
}

void ProviderContainer::dispose(ElementBase *element)
{
    // Out of both collections before the callbacks, so nothing they trigger can find the element
    // there; the callbacks themselves still run on a live object.
    m_elements.remove(element->id());
    m_pendingRebuild.remove(element);
    element->clearDependencies();
    element->runDisposeCallbacks();
    element->m_alive.reset();
    delete element;
}

void ProviderContainer::scheduleMicrotask(std::function<void()> task)
{
    // Runs in a later pass of the event loop of this object's thread. Qt drops the call if the
    // container is destroyed first, so a task may use the container.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

}  // namespace quoven
