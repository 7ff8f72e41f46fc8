/*
 * Defines the logging category whose output can be filtered as quoven.startup.
 */
#include "shell/startup/StartupLog.h"

Q_LOGGING_CATEGORY(lcStartup, "quoven.startup")
