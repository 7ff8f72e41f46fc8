#pragma once

// One line of scripts/bench's table, printed by every benchmark after its
// own report: what it measured, against which baseline of the same run and
// which target, and whether the target is met. The script reads the lines
// that start with "bench-row|" and fails when one says "no".

#include <cstdio>

namespace quoven::bench {

// `figure` against `baseline` (same unit), met at a ratio of at most
// `maxRatio` (and, when `limit` > 0, a figure under `limit`).
inline bool printRatioRow(const char *bench, const char *what, double figure, double baseline, const char *unit,
                          double maxRatio, double limit = 0)
{
    const double ratio = baseline > 0 ? figure / baseline : 0;
    const bool met = baseline > 0 && ratio <= maxRatio && (limit <= 0 || figure < limit);
    char target[64];
    if (limit > 0)
        std::snprintf(target, sizeof target, "<= %.1f x, < %.0f %s", maxRatio, limit, unit);
    else
        std::snprintf(target, sizeof target, "<= %.1f x", maxRatio);
    std::printf("bench-row|%s|%s|%.1f %s|%.1f %s|%.2f x|%s|%s\n", bench, what, figure, unit, baseline, unit, ratio,
                target, met ? "yes" : "no");
    return met;
}

// `figure` alone, met under `limit` (at most `limit` with `orEqual`).
inline bool printLimitRow(const char *bench, const char *what, double figure, const char *unit, double limit,
                          bool orEqual = false)
{
    const bool met = orEqual ? figure <= limit : figure < limit;
    std::printf("bench-row|%s|%s|%.1f %s|-|-|%s %.0f %s|%s\n", bench, what, figure, unit, orEqual ? "<=" : "<", limit,
                unit, met ? "yes" : "no");
    return met;
}

}  // namespace quoven::bench
