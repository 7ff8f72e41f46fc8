/*
 * Defines the logging category that the platform code writes its warnings to.
 */
#include "core/platform/PlatformLog.h"

namespace quoven {

Q_LOGGING_CATEGORY(lcPlatform, "quoven.platform")

}  // namespace quoven
