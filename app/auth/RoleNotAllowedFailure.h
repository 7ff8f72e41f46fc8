#pragma once

#include "core/errors/AppFailure.h"

namespace quoven {

// A reply that should have made an owner's session named a role that may
// not use the app; nothing was stored.
class RoleNotAllowedFailure : public AppFailure
{
public:
    explicit RoleNotAllowedFailure(const QString &role)
        : AppFailure(withDetail("RoleNotAllowedFailure", role))
        , m_role(role)
    {
    }
    const QString &role() const { return m_role; }

private:
    QString m_role;
};

}  // namespace quoven
