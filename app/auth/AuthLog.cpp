/*
 * Defines lcAuth, so its messages can be filtered as quoven.auth.
 */
#include "auth/AuthLog.h"

Q_LOGGING_CATEGORY(lcAuth, "quoven.auth")
