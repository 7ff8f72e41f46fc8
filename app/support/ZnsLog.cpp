/*
 * Defines the logging category "quoven.zns", the name by which logging rules switch it.
 */
#include "support/ZnsLog.h"

Q_LOGGING_CATEGORY(lcZns, "quoven.zns")
