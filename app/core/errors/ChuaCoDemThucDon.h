#pragma once

#include "core/errors/AppFailure.h"

namespace quoven {

// No offline copy of the menu exists yet.
class ChuaCoDemThucDon : public AppFailure
{
public:
    explicit ChuaCoDemThucDon(QString detail)
        : AppFailure(withDetail("ChuaCoDemThucDon", detail))
        , m_detail(std::move(detail))
    {
    }
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

}  // namespace quoven
