/*
 * Reports a failed location read as an error kind that code can branch on, plus a detail text that
 * also goes into the base class's text.
 */
#pragma once

#include "core/enums/StoreEnums.h"
#include "core/errors/AppFailure.h"

namespace quoven {

// Reading the store's location failed.
class StoreLocationException : public AppFailure
{
public:
    // The base is initialised before the members, so withDetail reads the detail before it is
    // moved.
    StoreLocationException(StoreLocationError error, QString detail)
        : AppFailure(withDetail("StoreLocationException", detail))
        , m_error(error)
        , m_detail(std::move(detail))
    {
    }
    StoreLocationError error() const { return m_error; }
    const QString &detail() const { return m_detail; }

private:
    StoreLocationError m_error;
    QString m_detail;
};

}  // namespace quoven
