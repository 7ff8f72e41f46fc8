/*
 * Answers the HR requests of a sample store: it lists leave requests, flagged clock-ins, expiring
 * papers and pay periods, and takes decisions on flagged clock-ins. installHrArea registers a
 * handler per route, and each handler asks refuseHrAccess before it touches any data. Apart from
 * the expiring papers, the handlers work on the store's one SampleTimePay, so a decision made
 * through decideFlagged shows in the next flagged list. The handlers keep a plain pointer to the
 * store, which has to outlive them.
 */
#include "SampleAreas.h"
#include "SampleEmployeeFile.h"
#include "SampleClaimsArea.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// A decision takes the clock-in off the review list and marks the worked
// shift accepted or rejected.
Reply decideFlagged(SampleStore &store, const RecordedRequest &request, bool needsReason)
{
    // This has to come first: the self-review test below dereferences accountOf(request) and
    // relies on a request without an account having been refused here.
    if (const std::optional<Reply> refused = refuseHrAccess(store, request, QStringLiteral("hr.operate")))
        return *refused;
    // A missing reason reads as an empty text and a blank one is trimmed to it, so "   " does not
    // pass as a reason for a rejection.
    const QString reason = request.jsonObject().value(QStringLiteral("reason")).toString().trimmed();
    if (needsReason && reason.isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập lý do."), QStringLiteral("A reason is required")});
    SampleTimePay &data = sampleTimePayOf(store);
    const QString id = request.param(QStringLiteral("recordId"));
    // Tested before the lookup, so a person's own shift answers 403 even when it is no longer on
    // the flagged list.
    if (isSampleShiftOf(store, id, store.accountOf(request)->id))
        return Reply::refusal(403, QStringLiteral("ATTENDANCE_SELF_REVIEW"),
                              {QStringLiteral("Không được tự duyệt ca của chính mình."), QStringLiteral("Own shift")});
    for (qsizetype i = 0; i < data.flagged.size(); ++i) {
        if (data.flagged.at(i).toObject().value(QStringLiteral("id")).toString() != id)
            continue;
        // Leaving the list is what makes a decision final: a second resolve or reject of the same
        // id finds nothing and gets the 404. The index is not used again after the removal,
        // because the loop ends in a return.
        data.flagged.removeAt(i);
        // The history holds its own row for the clock-in under the same id. toObject gives a copy,
        // so the changes only count once replace puts the row back.
        for (qsizetype h = 0; h < data.history.size(); ++h) {
            QJsonObject row = data.history.at(h).toObject();
            if (row.value(QStringLiteral("id")).toString() != id)
                continue;
            row.insert(QStringLiteral("flagged"), false);
            // A rejection sets "rejected" and an acceptance sets "review_decision". An open shift
            // that is rejected gets its clock-in time as its end, so one begun at 08:00 also ends
            // at 08:00 and counts no time.
            if (needsReason) {
                row.insert(QStringLiteral("rejected"), true);
                // Refusing a shift still open ends it now.
                if (!row.contains(QStringLiteral("clock_out_at")))
                    row.insert(QStringLiteral("clock_out_at"), row.value(QStringLiteral("clock_in_at")));
            }
            else
                row.insert(QStringLiteral("review_decision"), QStringLiteral("ACCEPTED"));
            row.insert(QStringLiteral("review_reason"), reason);
            if (const std::optional<SampleStore::Account> reviewer = store.accountOf(request))
                row.insert(QStringLiteral("review_by_name"), reviewer->fullName);
            data.history.replace(h, row);
        }
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    }
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Không có lượt chấm công này."), QStringLiteral("No such clock-in")});
}

}  // namespace

// Leave requests, flagged clock-ins with their decisions, expiring papers
// and pay periods under the store's HR path.
void installHrArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString readRight = QStringLiteral("hr.read");
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/leave-requests"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 // Without a status in the query every request is listed; otherwise the text must
                 // match the row's status exactly, case included.
                 const QString status = request.queryValue(QStringLiteral("status"));
                 QJsonArray list;
                 for (const QJsonValue &row : sampleTimePayOf(*self).leaveRequests) {
                     if (status.isEmpty() || row.toObject().value(QStringLiteral("status")).toString() == status)
                         list.append(row);
                 }
                 return Reply::json(list);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/attendance/flagged"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 return Reply::json(sampleRowsInRange(sampleTimePayOf(*self).flagged, request));
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/resolve"),
             [self](const RecordedRequest &request) { return decideFlagged(*self, request, false); });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/reject"),
             [self](const RecordedRequest &request) { return decideFlagged(*self, request, true); });
    // Counted from the employees' contracts and papers.
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/expiring"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 return Reply::json(sampleExpiringFileItems(*self));
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/payroll/periods"),
             [self](const RecordedRequest &request) {
                 // The pay periods ask for hr.write, where the other lists here are content with
                 // hr.read.
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
                     return *refused;
                 return Reply::json(sampleTimePayOf(*self).payrollPeriods);
             });
}

}  // namespace quoven::standin
