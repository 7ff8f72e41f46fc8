/*
 * Defines the category that log filter rules address as "quoven.store.live".
 */
#include "store/StoreLiveLog.h"

Q_LOGGING_CATEGORY(lcStoreLive, "quoven.store.live")
