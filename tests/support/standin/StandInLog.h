#pragma once

#include <QLoggingCategory>

namespace quoven::standin {

// Lines start with "[standin]". Only methods, paths and statuses are written:
// never header values, bodies or tokens.
Q_DECLARE_LOGGING_CATEGORY(lcStandIn)

}  // namespace quoven::standin
