/*
 * Defines the logging category that the menu code writes to.
 */
#include "menu/MenuLog.h"

Q_LOGGING_CATEGORY(lcMenu, "quoven.menu")
