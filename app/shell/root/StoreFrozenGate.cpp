/*
 * Decides whether the user sees the routed child or the frozen-store navigator. Session changes
 * reach ownerChanged(), which listens to the deletion state for owners only. That listener,
 * ownerChanged() and setChild() all end in evaluate(), the one place that builds or removes the
 * navigator and emits frozenChanged.
 */
#include "shell/root/StoreFrozenGate.h"

#include "shell/root/RootLog.h"
#include "shell/root/StoreFrozenScreen.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"

#include <QStackedLayout>
#include <QStackedWidget>

namespace quoven {

StoreFrozenGate::StoreFrozenGate(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("storeFrozenGate"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    watch(this, container, signedInUserProvider, [this](const SessionState &) { ownerChanged(); });
}

StoreFrozenGate::~StoreFrozenGate()
{
    // Closed first, so no deletion update can reach the gate while its members are being
    // destroyed.
    m_deletionWatch.close();
}

bool StoreFrozenGate::isFrozen() const
{
    return !m_frozen.isNull();
}

QStackedWidget *StoreFrozenGate::frozenNavigator() const
{
    return m_frozen;
}

// The caller becomes responsible for the returned widget. Passing the current child again changes
// nothing and returns null.
QWidget *StoreFrozenGate::setChild(QWidget *child)
{
    QWidget *previous = m_child;
    if (previous == child)
        return nullptr;
    if (previous) {
        m_layout->removeWidget(previous);
        // A child that a new layer already took in stays where it is.
        if (previous->parentWidget() == this)
            previous->setParent(nullptr);
    }
    m_child = child;
    // Inserted below the frozen navigator, which stays on show if the store is frozen.
    if (child)
        m_layout->insertWidget(0, child);
    evaluate();
    return previous;
}

void StoreFrozenGate::ownerChanged()
{
    const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
    const bool owner = user && user->role == u"OWNER";
    // A session update that leaves the owner role unchanged keeps the running listener and the
    // last known state, so the frozen screen does not flicker.
    if (owner == m_owner && (owner == m_deletionWatch.isActive()))
        return;
    m_owner = owner;
    // The old state is dropped with its listener, so it cannot freeze the view of whoever signs in
    // next.
    m_state.reset();
    m_deletionWatch.close();
    // Only an owner's view depends on the deletion state; watching it is
    // what makes it load.
    if (owner) {
        QPointer<StoreFrozenGate> self(this);
        m_deletionWatch = m_container.listen(
            storeDeletionStateProvider,
            [self](const AsyncValue<StoreDeletionState> &value) {
                if (!self)
                    return;
                // While reloading or after a failed reload the last value holds.
                if (value.value)
                    self->m_state = value.value;
                self->evaluate();
            },
            true);
    }
    evaluate();
}

void StoreFrozenGate::evaluate()
{
    // All three must hold: an owner whose state has not loaded has no m_state and sees the child.
    const bool frozen = m_owner && m_state && m_state->pending;
    if (frozen && !m_frozen) {
        qCInfo(lcRoot).noquote() << "[root] quán đang chờ xoá, khoá ứng dụng";
        m_frozen = new QStackedWidget(this);
        m_frozen->setObjectName(QStringLiteral("store-frozen-navigator"));
        m_frozen->addWidget(new StoreFrozenScreen(m_container, m_frozen, m_frozen));
        m_layout->addWidget(m_frozen);
        m_layout->setCurrentWidget(m_frozen);
        Q_EMIT frozenChanged(true);
    } else if (!frozen && m_frozen) {
        m_layout->removeWidget(m_frozen);
        // Deleted later because the restore that ends the freeze is started from the screen inside
        // this navigator, whose code may still be running.
        m_frozen->deleteLater();
        // Cleared before the signal, so a slot that asks isFrozen() gets the new answer.
        m_frozen = nullptr;
        if (m_child)
            m_layout->setCurrentWidget(m_child);
        Q_EMIT frozenChanged(false);
    }
    // Also covers calls without a change of state, such as setChild() swapping the child.
    if (m_frozen)
        m_layout->setCurrentWidget(m_frozen);
    else if (m_child)
        m_layout->setCurrentWidget(m_child);
}

}  // namespace quoven
