#pragma once

#include "store/StoreDeletionState.h"
#include "core/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QStackedLayout;
class QStackedWidget;

namespace quoven {

// Around everything the router shows: for an owner whose store is scheduled
// for deletion, a navigator of its own ("store-frozen-navigator") with the
// frozen-store page takes the place of its child. Anyone else, and an owner
// whose deletion state has not loaded yet, sees the child.
class StoreFrozenGate : public QWidget
{
    Q_OBJECT
public:
    explicit StoreFrozenGate(ProviderContainer &container, QWidget *parent = nullptr);
    ~StoreFrozenGate() override;

    // Takes ownership of `child`; an earlier child is handed back unparented.
    QWidget *setChild(QWidget *child);
    QWidget *child() const { return m_child; }

    bool isFrozen() const;
    QStackedWidget *frozenNavigator() const;

Q_SIGNALS:
    // The frozen screen took the child's place, or gave it back.
    void frozenChanged(bool frozen);

private:
    void ownerChanged();
    void evaluate();

    ProviderContainer &m_container;
    QStackedLayout *m_layout;
    QPointer<QWidget> m_child;
    QPointer<QStackedWidget> m_frozen;
    Subscription m_deletionWatch;
    std::optional<StoreDeletionState> m_state;
    bool m_owner = false;
};

}  // namespace quoven
