/*
 * Defines both logging categories; QtWarningMsg keeps traffic debug lines off by default.
 */
#include "core/net/NetLog.h"

Q_LOGGING_CATEGORY(lcNet, "quoven.net")
Q_LOGGING_CATEGORY(lcNetTraffic, "quoven.net.traffic", QtWarningMsg)
