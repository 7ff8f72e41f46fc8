/*
 * Defines the logging category for the staff area's messages.
 */
#include "staff/StaffLog.h"

Q_LOGGING_CATEGORY(lcStaff, "quoven.staff")
