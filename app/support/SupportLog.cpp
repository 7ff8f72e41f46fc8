/*
 * Defines the logging category "quoven.support" that the header only declares.
 */
#include "support/SupportLog.h"

Q_LOGGING_CATEGORY(lcSupport, "quoven.support")
