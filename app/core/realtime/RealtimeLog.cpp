/*
 * Gives the realtime logging category its one definition and its runtime name.
 */
#include "core/realtime/RealtimeLog.h"

Q_LOGGING_CATEGORY(lcRealtime, "quoven.realtime")
