#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace quoven {

// A number read from outside as a whole count to show: truncated toward
// zero and held inside the signed 64-bit range (NaN reads as 0), so that
// 1e300 shows as the largest count instead of reaching an undefined cast.
inline qint64 clampedWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double past the range; its negative is the range's end.
    constexpr double past = 9223372036854775808.0;
    if (value >= past)
        return std::numeric_limits<qint64>::max();
    if (value <= -past)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

}  // namespace quoven
