#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>
#include <exception>

namespace quoven {

class CrashReportingService;

// A thin wrapper of the crash-reporting service: every operation does
// nothing while the service is not initialised (or none is given).
class CrashReporter
{
public:
    explicit CrashReporter(CrashReportingService *service)
        : m_service(service)
    {
    }

    QCoro::Task<> setCrashCollection(bool on) const;
    QCoro::Task<> setCrashUser(QString id) const;
    // A non-fatal report without a reason text.
    QCoro::Task<> recordCrash(QString error, QString stackTrace) const;

private:
    bool ready() const;
    CrashReportingService *m_service;
};

// Once at start-up: switches collection on and installs the two handlers,
// Qt's message handler (fatal messages are reported, then passed on to the
// handler that was there before) and the handler of errors that escape
// un-awaited work (reported, and counted as handled). The service must
// outlive the process's event loop. Never fails.
QCoro::Task<> setUpCrashReporting(CrashReportingService &service);

// Tags later reports with the signed-in user ("" clears the tag). Never
// fails; does nothing before set-up.
QCoro::Task<> attachCrashReportUser(QString id);

// The installed handlers, also callable directly.
void reportFrameworkError(QtMsgType type, const QMessageLogContext &context, const QString &message);
bool reportUncaughtAsyncError(std::exception_ptr error, const QString &stackTrace);

// Puts back the handlers that were there before set-up and forgets the
// service (tests, and the end of the process).
void tearDownCrashReporting();

}  // namespace quoven
