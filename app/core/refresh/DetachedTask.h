#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>

namespace quoven {

// Starts work nobody awaits. Its failure is written to the development log
// under `what` and goes no further: an exception escaping un-awaited work
// would end the process.
void runDetached(std::function<QCoro::Task<>()> work, QString what);

// Where a failure of un-awaited work goes after it is logged (the crash
// hooks install one). It gets the error and a description of where it
// happened; its answer says whether it handled the error. Returns the
// handler that was installed before (none at first).
using UncaughtAsyncErrorHandler = std::function<bool(std::exception_ptr error, const QString &where)>;
UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler);

}  // namespace quoven
