/*
 * Defines the category behind the "[auth]" lines of sign-in code.
 */
#include "core/session/AuthLog.h"

Q_LOGGING_CATEGORY(lcAuth, "quoven.auth")
