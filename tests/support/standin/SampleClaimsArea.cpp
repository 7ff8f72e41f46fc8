/*
 * Decides pending clock-out claims on worked shifts, reached through the store's two HR routes or
 * through a control route that plays another manager. Both ways end in decideSampleClaim, which
 * finds the shift in the store's time and pay data, checks that its claim still waits, and writes
 * the changed row back. The HR routes first check access, the reason and that nobody decides their
 * own shift; the control route goes straight to the decision. The first decision moves claim_state
 * away from PENDING, so whichever way comes second gets 409.
 */
#include "SampleClaimsArea.h"

#include "SampleAreas.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "SampleTimePay.h"
#include "StandInServer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// A scan from the front, so the first row with this id counts; -1 when no row has it. The index
// holds only as long as the history is not reordered.
qsizetype sampleShiftIndex(const SampleTimePay &data, const QString &id)
{
    for (qsizetype i = 0; i < data.history.size(); ++i)
        if (data.history.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

// The refusals come in a fixed order: access, missing reason, own shift, then the 404 or 409 of
// decideSampleClaim. An unknown shift id passes the own-shift check, which answers false for it,
// and so ends in the 404.
Reply decideClaimRoute(SampleStore &store, const RecordedRequest &request, bool approve)
{
    if (const std::optional<Reply> refused = refuseHrAccess(store, request, QStringLiteral("hr.operate")))
        return *refused;
    // Trimmed, so a reason of blanks alone counts as none. Only a rejection must have one; an
    // approval may send it too.
    const QString reason = request.jsonObject().value(QStringLiteral("reason")).toString().trimmed();
    if (!approve && reason.isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập lý do."), QStringLiteral("A reason is required")});
    const QString id = request.param(QStringLiteral("recordId"));
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    // The account is read without a check of its own, so refuseHrAccess has to come first and turn
    // away a request that has none.
    if (isSampleShiftOf(store, id, account->id))
        return Reply::refusal(403, QStringLiteral("ATTENDANCE_SELF_REVIEW"),
                              {QStringLiteral("Không được tự duyệt ca của chính mình."), QStringLiteral("Own shift")});
    return decideSampleClaim(store, id, approve, account->fullName, reason);
}

}  // namespace

bool isSampleShiftOf(SampleStore &store, const QString &id, const QString &accountId)
{
    const SampleTimePay &data = sampleTimePayOf(store);
    const qsizetype index = sampleShiftIndex(data, id);
    // An empty account id must not reach the comparison below, where it would match a staff member
    // whose accountId is empty too.
    if (index < 0 || accountId.isEmpty())
        return false;
    const SampleStaffMember *member =
        sampleStaffMember(data.history.at(index).toObject().value(QStringLiteral("staff_id")).toString());
    return member && member->accountId == accountId;
}

Reply decideSampleClaim(SampleStore &store, const QString &id, bool approve, const QString &reviewer,
                        const QString &reason)
{
    SampleTimePay &data = sampleTimePayOf(store);
    const qsizetype index = sampleShiftIndex(data, id);
    if (index < 0)
        return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                              {QStringLiteral("Không có ca này."), QStringLiteral("No such shift")});
    // A copy of the row: the changes below reach the history only through the replace at the end,
    // so a refusal leaves the data as it was.
    QJsonObject row = data.history.at(index).toObject();
    if (row.value(QStringLiteral("claim_state")).toString() != u"PENDING")
        return Reply::refusal(409, QStringLiteral("ATTENDANCE_CLAIM_NOT_PENDING"),
                              {QStringLiteral("Yêu cầu này đã được xử lý."), QStringLiteral("Already decided")});
    if (approve) {
        // The claim is read before the state changes: it holds the claimed time.
        for (const QJsonValue &claim : data.clockOutClaims()) {
            const QJsonObject c = claim.toObject();
            if (c.value(QStringLiteral("id")).toString() != id)
                continue;
            // The clock-out and the minutes are taken from the same claim, so the two keep
            // agreeing with each other.
            row.insert(QStringLiteral("clock_out_at"), c.value(QStringLiteral("claimed_clock_out_at")));
            row.insert(QStringLiteral("minutes_worked"), c.value(QStringLiteral("claimed_minutes")));
        }
    }
    row.insert(QStringLiteral("claim_state"), approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED"));
    row.insert(QStringLiteral("review_by_name"), reviewer);
    // Without a reason the row gets no review_reason key at all, rather than an empty one.
    if (!reason.isEmpty())
        row.insert(QStringLiteral("review_reason"), reason);
    data.history.replace(index, row);
    return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

void installClaimsArea(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/clockout-claim/approve"),
             [self](const RecordedRequest &request) { return decideClaimRoute(*self, request, true); });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/clockout-claim/reject"),
             [self](const RecordedRequest &request) { return decideClaimRoute(*self, request, false); });
}

void installClaimControlSwitches(StandInServer &control, SampleStore &store)
{
    // The control server's handler keeps this pointer, so the store has to live as long as that
    // server takes requests.
    SampleStore *self = &store;
    control.on(QStringLiteral("POST"), QStringLiteral("/control/decide-claim/{recordId}"),
               [self](const RecordedRequest &request) {
                   // A missing or non-boolean "approve" counts as true, so a request with an empty
                   // body approves the claim.
                   const bool approve = request.jsonObject().value(QStringLiteral("approve")).toBool(true);
                   return decideSampleClaim(*self, request.param(QStringLiteral("recordId")), approve,
                                            QStringLiteral("Quản lý khác"),
                                            approve ? QString() : QStringLiteral("Đã xử lý ở máy khác"));
               });
}

}  // namespace quoven::standin
