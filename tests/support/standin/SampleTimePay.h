#pragma once

#include "RecordedRequest.h"
#include "Reply.h"

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <optional>

namespace quoven::standin {

class SampleStore;

// The sample staff's time and pay, made once per sample store from a fixed
// seed relative to today (the store's zone, UTC+7): shift templates, the
// roster of the last eight weeks, this week and next with statuses on the
// past shifts, about 400 worked shifts over the last 62 days (late ones,
// rejected, flagged, auto-closed with and without a claim, one capped, one
// accepted with a reason; today's still open), leave types and requests,
// pay periods with payslips, salary components, bonus tiers, violation
// rules and counts, reviews. Decisions change the lists, so it is kept with
// the store.
class SampleTimePay final : public QObject
{
public:
    explicit SampleTimePay(QObject *parent);

    QJsonArray shifts;
    QJsonArray assignments;
    QJsonArray rosterStatus;  // {"id", "attendance_status"} of past assignments
    QJsonArray history;       // worked shifts, newest day first
    QJsonArray flagged;       // clock-ins waiting for review, this month
    QJsonArray leaveTypes;
    QJsonArray leaveRequests;
    QJsonArray payrollPeriods;
    QHash<QString, QJsonArray> payslips;         // by period id
    QHash<QString, QJsonArray> violationCounts;  // by period id
    QJsonArray salaryComponents;
    QJsonArray bonusTiers;
    QJsonArray violationRules;
    QJsonArray reviewCycles;
    QJsonArray reviewCriteria;
    QHash<QString, QJsonArray> reviews;  // by cycle id

    // The pending clock-out claims among the worked shifts.
    QJsonArray clockOutClaims() const;
};

SampleTimePay &sampleTimePayOf(SampleStore &store);

// The elements of `list` whose `dayKey` lies within the query's "from" and
// "to" ("yyyy-MM-dd", either may be missing).
QJsonArray sampleRowsInRange(const QJsonArray &list, const RecordedRequest &request,
                             const QString &dayKey = QStringLiteral("work_date"));

// Refusal of an HR route: 401 without a signed-in account, 403 for another
// store or a non-owner without `need`; none when allowed.
std::optional<Reply> refuseHrAccess(const SampleStore &store, const RecordedRequest &request, const QString &need);

}  // namespace quoven::standin
