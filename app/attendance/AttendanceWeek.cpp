#include "attendance/AttendanceWeek.h"

namespace quoven {

const StateProvider<std::optional<QDateTime>> attendanceWeekProvider(
    "attendanceWeek", [](Ref &) { return std::optional<QDateTime>(); }, ProviderLifetime::keepAlive);

}  // namespace quoven
