/*
 * Defines lcStartup, the logging category that SessionStartup.cpp reports its results to.
 */
#include "core/startup/StartupLog.h"

Q_LOGGING_CATEGORY(lcStartup, "quoven.startup")
