/*
 * Defines the logging category that the promotions code writes its warnings to.
 */
#include "support/MarketingLog.h"

Q_LOGGING_CATEGORY(lcMarketing, "quoven.marketing")
