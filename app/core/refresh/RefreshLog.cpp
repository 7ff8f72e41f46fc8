/*
 * Defines the category behind the log messages of the refresh code.
 */
#include "core/refresh/RefreshLog.h"

Q_LOGGING_CATEGORY(lcRefresh, "quoven.refresh")
