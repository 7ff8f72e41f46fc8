/*
 * Runs the app from start-up to exit code: prepares the base address, launches the asynchronous
 * start, then turns the event loop that lets it finish. A refused base address returns 1 before
 * anything is started.
 */
#include "core/platform/AppMain.h"

#include "core/net/ApiBaseUrl.h"
#include "shell/startup/AppStartup.h"
#include "shell/startup/StartupLog.h"

#include <QApplication>

namespace quoven {

namespace {

QCoro::Task<> startInto(std::unique_ptr<StartedApp> &slot, QStringList args, PlatformServices *services)
{
    try {
        slot = co_await startApp(std::move(args), *services);
    } catch (const std::exception &error) {
        qCCritical(lcStartup).noquote() << "[startup] khởi động hỏng:" << error.what();
        QCoreApplication::exit(1);
    } catch (...) {
        qCCritical(lcStartup).noquote() << "[startup] khởi động hỏng";
        QCoreApplication::exit(1);
    }
}

}  // namespace

int appMain(const QStringList &args, PlatformServices &services)
{
    try {
        prepareStartup();
    } catch (const InsecureBaseUrl &error) {
        qCCritical(lcStartup).noquote() << "[startup]" << error.message();
        return 1;
    }
    // The start task writes into this variable by reference, possibly from within the event loop,
    // so it must outlive exec().
    std::unique_ptr<StartedApp> started;
    startInto(started, args, &services);
    const int code = QApplication::exec();
    started.reset();
    return code;
}

}  // namespace quoven
