/*
 * Defines the logging category that the offline order queue writes to.
 */
#include "orders/OfflineOrderLog.h"

Q_LOGGING_CATEGORY(lcOfflineQueue, "quoven.orders.offline")
