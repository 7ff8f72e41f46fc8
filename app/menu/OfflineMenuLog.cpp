/*
 * Defines the logging category behind the offline menu copy's log lines.
 */
#include "menu/OfflineMenuLog.h"

Q_LOGGING_CATEGORY(lcOfflineMenu, "quoven.offline-menu")
