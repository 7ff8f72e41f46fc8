/*
 * Defines the logging category shared by the desktop code.
 */
#include "desktop/DesktopLog.h"

Q_LOGGING_CATEGORY(lcDesktop, "quoven.desktop")
