#include "StandInLog.h"

namespace quoven::standin {

Q_LOGGING_CATEGORY(lcStandIn, "quoven.standin")

}  // namespace quoven::standin
