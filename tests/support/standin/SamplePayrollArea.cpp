#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

// The payslips, salary components, bonus tiers, violation rules and counts
// (pay: "hr.write") and the reviews ("hr.read") under the store's HR path.
void installPayrollArea(SampleStore &store)
{
    SampleStore *self = &store;
    using Answer = QJsonValue (*)(SampleStore &, const RecordedRequest &);
    const auto route = [self, &store](const char *path, const char *right, Answer answer) {
        const QString need = QString::fromLatin1(right);
        store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr") + QString::fromLatin1(path),
                 [self, need, answer](const RecordedRequest &request) {
                     if (const std::optional<Reply> refused = refuseHrAccess(*self, request, need))
                         return *refused;
                     return Reply::json(answer(*self, request));
                 });
    };
    route("/payroll/periods/{periodId}/payslips", "hr.write", [](SampleStore &s, const RecordedRequest &r) {
        return QJsonValue(sampleTimePayOf(s).payslips.value(r.param(QStringLiteral("periodId"))));
    });
    route("/salary-components", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).salaryComponents);
    });
    route("/bonus-tiers", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(QJsonObject{{QStringLiteral("tiers"), sampleTimePayOf(s).bonusTiers}});
    });
    route("/violation-rules", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(QJsonObject{{QStringLiteral("rules"), sampleTimePayOf(s).violationRules}});
    });
    route("/violation-counts", "hr.write", [](SampleStore &s, const RecordedRequest &r) {
        const QString periodId = r.queryValue(QStringLiteral("period_id"));
        return QJsonValue(QJsonObject{{QStringLiteral("counts"), sampleTimePayOf(s).violationCounts.value(periodId)}});
    });
    route("/reviews", "hr.read", [](SampleStore &s, const RecordedRequest &r) {
        return QJsonValue(sampleTimePayOf(s).reviews.value(r.queryValue(QStringLiteral("cycle_id"))));
    });
    route("/review-criteria", "hr.read", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).reviewCriteria);
    });
    route("/review-cycles", "hr.read", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).reviewCycles);
    });
}

}  // namespace quoven::standin
