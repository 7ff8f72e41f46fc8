#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

// The outside crash-reporting backend. Operations fail with PlatformFailure.
class CrashReportingService
{
public:
    virtual ~CrashReportingService() = default;

    // False when the backend was never set up; the app then skips reporting.
    virtual bool isInitialized() const = 0;
    virtual QCoro::Task<> setCollectionEnabled(bool on) = 0;
    // Tags later reports; an empty id clears the tag.
    virtual QCoro::Task<> setUser(QString userId) = 0;
    // A non-fatal report.
    virtual QCoro::Task<> recordError(QString error, QString stackTrace) = 0;
};

}  // namespace quoven
