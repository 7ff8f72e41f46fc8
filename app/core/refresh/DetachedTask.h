#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace quoven {

// Starts work nobody awaits. Its failure is written to the development log
// under `what` and goes no further: an exception escaping un-awaited work
// would end the process.
void runDetached(std::function<QCoro::Task<>()> work, QString what);

}  // namespace quoven
