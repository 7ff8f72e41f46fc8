/*
 * Defines the logging category under which staff-call messages can be filtered.
 */
#include "orders/StaffCallLog.h"

Q_LOGGING_CATEGORY(lcStaffCalls, "quoven.orders.staffcalls")
