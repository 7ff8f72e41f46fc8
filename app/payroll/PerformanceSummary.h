#pragma once

#include "core/state/Providers.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quoven {

// One criterion of an employee's performance: its code ("PREP_TIME",
// "PUNCTUAL" …), its group ("WORK" or "ATTITUDE"), the score, whether it had
// enough data, and the server's one-line explanation. The weight is read to
// check its type but not kept: the screen shows weights of its own.
struct PerformanceMetric
{
    QString key;
    QString group;
    double score = 0.0;
    bool available = false;
    QString detail;

    static PerformanceMetric fromJson(const QJsonObject &json);
    bool operator==(const PerformanceMetric &) const = default;
};

// One employee's performance over a date range: the overall score out of 5,
// the share of criteria with enough data (0..1) and the criteria. The
// employee id is read to check its type but not kept. Missing or null
// fields read as their defaults; a value of the wrong JSON type fails the
// read with RecordParseFailure.
struct PerformanceSummary
{
    QString employeeName;
    double overall = 0.0;
    double coverage = 0.0;
    QList<PerformanceMetric> metrics;

    static PerformanceSummary fromJson(const QJsonObject &json);
    bool operator==(const PerformanceSummary &) const = default;
};

// The key of a range: from + ".." + to, both "yyyy-MM-dd".
QString performanceRangeKey(const QString &from, const QString &to);

// The staff performance of a range, keyed by performanceRangeKey: GET
// "/performance?from&to" under the HR base, in the server's order. A key
// that does not split on ".." into exactly two parts gives an empty list
// without a request. Stays loading while no store is chosen; on the
// app-wide reset list.
extern const AsyncFamily<QList<PerformanceSummary>> performanceProvider;

}  // namespace quoven
