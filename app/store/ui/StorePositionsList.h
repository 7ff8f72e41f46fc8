#pragma once

#include <QWidget>
#include <functional>

namespace quoven {

class ProviderContainer;

// The store's positions, one row each, in the list's order; a row opens the
// position's default permissions (the dialog comes from the shell). Its own
// loading ring, failure with Retry and empty text: a failed load leaves the
// rest of the page usable.
class StorePositionsList final : public QWidget
{
    Q_OBJECT
public:
    using OpenPermissions = std::function<void(QWidget *context, const QString &positionId, const QString &name)>;

    StorePositionsList(ProviderContainer &container, OpenPermissions openPermissions, QWidget *parent = nullptr);

private:
    ProviderContainer &m_container;
    OpenPermissions m_open;
};

}  // namespace quoven
