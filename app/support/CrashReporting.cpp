/*
 * Sends fatal Qt messages and escaped async errors to a reporting service while keeping the
 * earlier handlers working. Set-up stores the service in one shared record, switches collection on
 * and then installs two handlers that forward to the public report functions. Those read the
 * record, start a quiet recording when collection is on, and pass the event to the handler that
 * was there before. Tear-down puts the old handlers back and empties the record, so later reports
 * record nothing.
 */
#include "support/CrashReporting.h"

#include "core/errors/ErrorTypeName.h"
#include "core/platform/CrashReportingService.h"
#include "core/refresh/DetachedTask.h"
#include "support/SupportLog.h"

#include <QByteArray>
#include <cstdio>

namespace quoven {

namespace {

struct CrashHooks
{
    // Not owned. Null before set-up and after tear-down, which CrashReporter::ready() accepts.
    CrashReportingService *service = nullptr;
    // Switched on before the service is asked to collect, and left on when that request fails.
    bool collecting = false;
    bool installed = false;
    // Null until set-up installs ours; reportFrameworkError then prints the line itself.
    QtMessageHandler previousMessageHandler = nullptr;
    UncaughtAsyncErrorHandler previousAsyncHandler;
};

CrashHooks &crashHooks()
{
    static CrashHooks hooks;
    return hooks;
}

// Reporting must never fail into its caller, nor into the handler of
// un-awaited work (which would report the failure again): every failure
// ends here as a log line with the type name only.
QCoro::Task<> recordCrashQuietly(CrashReportingService *service, QString error, QString stackTrace)
{
    try {
        // A named local lives in the coroutine frame, so the reporter outlasts any suspension of
        // the call made on it.
        const CrashReporter reporter(service);
        co_await reporter.recordCrash(std::move(error), std::move(stackTrace));
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[bao-loi] ghi báo lỗi hỏng: " + errorTypeName(std::current_exception());
    }
}

// Gives "type: what" for a std::exception and the type name alone for anything else. An
// exception_ptr cannot be looked into directly, so it is rethrown and caught here; a null one must
// not be rethrown and goes straight to the last line.
QString describeError(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorTypeName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
    }
    return errorTypeName(error);
}

void crashMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    reportFrameworkError(type, context, message);
}

bool crashAsyncHandler(std::exception_ptr error, const QString &where)
{
    return reportUncaughtAsyncError(std::move(error), where);
}

}  // namespace

bool CrashReporter::ready() const
{
    return m_service && m_service->isInitialized();
}

QCoro::Task<> CrashReporter::setCrashCollection(bool on) const
{
    if (ready())
        co_await m_service->setCollectionEnabled(on);
}

QCoro::Task<> CrashReporter::setCrashUser(QString id) const
{
    if (ready())
        co_await m_service->setUser(std::move(id));
}

QCoro::Task<> CrashReporter::recordCrash(QString error, QString stackTrace) const
{
    if (ready())
        co_await m_service->recordError(std::move(error), std::move(stackTrace));
}

QCoro::Task<> setUpCrashReporting(CrashReportingService &service)
{
    CrashHooks &hooks = crashHooks();
    CrashReportingService *target = &service;
    // Filled before the first suspension, so a report made while the service is still switching on
    // already finds it.
    hooks.service = target;
    hooks.collecting = true;
    try {
        const CrashReporter reporter(target);
        co_await reporter.setCrashCollection(true);
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[bao-loi] bật/tắt thu thập hỏng: " +
                                            errorTypeName(std::current_exception());
    }
    CrashHooks &after = crashHooks();
    // Installing twice would hand back crashMessageHandler as its own previous handler, and a
    // message would then loop without end. A repeated set-up therefore only replaces the service
    // and switches collection on again.
    if (after.installed)
        co_return;
    after.installed = true;
    after.previousMessageHandler = qInstallMessageHandler(crashMessageHandler);
    after.previousAsyncHandler = setUncaughtAsyncErrorHandler(crashAsyncHandler);
}

QCoro::Task<> attachCrashReportUser(QString id)
{
    try {
        const CrashReporter reporter(crashHooks().service);
        co_await reporter.setCrashUser(std::move(id));
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[bao-loi] gắn người dùng hỏng: " + errorTypeName(std::current_exception());
    }
}

void reportFrameworkError(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const CrashHooks &hooks = crashHooks();
    // Only what ends the process counts as a framework error; warnings are
    // the development log's business.
    if (type == QtFatalMsg && hooks.collecting) {
        // Joins what the context holds into one text, such as "default main.cpp:42 int main()".
        // File and function can be null, as Qt leaves them out of release builds by default.
        QString where = QString::fromUtf8(context.category ? context.category : "default");
        if (context.file)
            where += QStringLiteral(" ") + QString::fromUtf8(context.file) + QLatin1Char(':') +
                     QString::number(context.line);
        if (context.function)
            where += QStringLiteral(" ") + QString::fromUtf8(context.function);
        // The local service writes before its first suspension, so the report
        // is on disk before the fatal message aborts the process.
        [[maybe_unused]] auto recording =
            recordCrashQuietly(hooks.service, QStringLiteral("qFatal: ") + message, where);
    }
    if (hooks.previousMessageHandler) {
        hooks.previousMessageHandler(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
    }
}

bool reportUncaughtAsyncError(std::exception_ptr error, const QString &stackTrace)
{
    const CrashHooks &hooks = crashHooks();
    qCDebug(lcSupport).noquote() << "[bao-loi] lỗi bất đồng bộ không ai bắt: " + errorTypeName(error);
    if (hooks.collecting) {
        [[maybe_unused]] auto recording = recordCrashQuietly(hooks.service, describeError(error), stackTrace);
    }
    // The error was copied into the recording as text, so the same pointer can still go to the
    // earlier handler. That handler's result does not change the true returned here.
    if (hooks.previousAsyncHandler)
        hooks.previousAsyncHandler(error, stackTrace);
    return true;
}

void tearDownCrashReporting()
{
    CrashHooks &hooks = crashHooks();
    if (hooks.installed) {
        // The old handlers are kept only in the record, so they go back before it is cleared.
        qInstallMessageHandler(hooks.previousMessageHandler);
        setUncaughtAsyncErrorHandler(std::move(hooks.previousAsyncHandler));
    }
    hooks = CrashHooks{};
}

}  // namespace quoven
