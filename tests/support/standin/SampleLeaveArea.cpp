/*
 * Answers the approve and reject calls on leave requests and the default-set, create, change and
 * delete calls on leave types. Each handler first lets refuseHrAccess turn the caller away, then
 * checks its input, and changes data only when no refusal is left, so a refused call leaves
 * everything as it was. Requests and types sit in the SampleTimePay that sampleTimePayOf gives for
 * the store, so what one route writes the next one reads. JSON rows come out of their arrays as
 * copies, and an edited row counts only once it is put back with replace.
 */
#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace quoven::standin {

namespace {

// The position of a row with this id, or -1.
qsizetype sampleRowIndex(const QJsonArray &rows, const QString &id)
{
    // The first match wins. A row without a string id reads as an empty id.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    // Callers turn this into a 404 before they use the index.
    return -1;
}

// A decision on a pending request: the approver's name on it, and for an
// approval its days on the balance of that person's other pending requests
// of the same type.
Reply decideLeave(SampleStore &store, const RecordedRequest &request, bool approve)
{
    if (const std::optional<Reply> refused = refuseHrAccess(store, request, QStringLiteral("hr.operate")))
        return *refused;
    // A missing or non-string note reads as empty, and a note of only spaces becomes empty, so a
    // rejection needs real text while an approval may go without.
    const QString note = request.jsonObject().value(QStringLiteral("note")).toString().trimmed();
    if (!approve && note.isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập ghi chú."), QStringLiteral("A note is required")});
    // Taken by reference: the replace calls below must land in the store's own array, not in a
    // copy.
    QJsonArray &rows = sampleTimePayOf(store).leaveRequests;
    const qsizetype at = sampleRowIndex(rows, request.param(QStringLiteral("requestId")));
    if (at < 0)
        return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                              {QStringLiteral("Không có đơn nghỉ phép này."), QStringLiteral("No such leave request")});
    QJsonObject row = rows.at(at).toObject();
    // Only a pending request can be decided. This also keeps a repeated approval from adding the
    // same days to the balances twice.
    if (row.value(QStringLiteral("status")).toString() != u"PENDING")
        return Reply::refusal(409, QStringLiteral("ALREADY_DECIDED"),
                              {QStringLiteral("Yêu cầu này đã được xử lý."),
                               QStringLiteral("The request was already decided")});
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    row.insert(QStringLiteral("status"), approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED"));
    // The account is optional, so the name falls back to an empty string rather than reading
    // through an empty optional.
    row.insert(QStringLiteral("approver_name"), account ? account->fullName : QString());
    if (!note.isEmpty())
        row.insert(QStringLiteral("decision_note"), note);
    // A decided row no longer carries its balance or rostered days. Dropping the balance also
    // makes the loop below pass over this row, since it only touches rows that hold a balance
    // object.
    row.remove(QStringLiteral("balance"));
    row.remove(QStringLiteral("rostered_days"));
    rows.replace(at, row);
    if (approve) {
        // Only an approval uses up days. With 2 days approved, another request of the same
        // employee and type that shows 3 used goes to 5; rows of another person or type keep their
        // figures.
        const double days = row.value(QStringLiteral("days")).toDouble();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject other = rows.at(i).toObject();
            if (other.value(QStringLiteral("employee_id")) != row.value(QStringLiteral("employee_id"))
                || other.value(QStringLiteral("type_id")) != row.value(QStringLiteral("type_id"))
                || !other.value(QStringLiteral("balance")).isObject())
                continue;
            // The balance is nested two copies deep, so it goes back into its row and the row back
            // into the array; leaving out either step would lose the new figure.
            QJsonObject balance = other.value(QStringLiteral("balance")).toObject();
            balance.insert(QStringLiteral("used"), balance.value(QStringLiteral("used")).toDouble() + days);
            other.insert(QStringLiteral("balance"), balance);
            rows.replace(i, other);
        }
    }
    return Reply::json(row);
}

// The name of a type write, or none when it is missing or blank.
std::optional<QString> leaveTypeName(const QJsonObject &body)
{
    // Shared by create, which needs a name, and by PATCH, which asks only when the body has a name
    // key. Outer spaces are cut, so "  Annual " is stored as "Annual".
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// Gives default and newly created types the same set of keys, so readers of the list meet one row
// shape.
QJsonObject leaveTypeRow(const QString &id, const QString &name, bool paid, double quota, bool carry, bool active)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("is_paid"), paid},
                       {QStringLiteral("annual_quota_days"), quota},
                       {QStringLiteral("carry_over"), carry},
                       {QStringLiteral("is_active"), active}};
}

}  // namespace

// Leave decisions and the writes of leave types under the store's HR path:
// decisions need "hr.operate", type writes "hr.write".
void installLeaveArea(SampleStore &store)
{
    // The handlers keep this pointer, so the store has to stay alive for as long as they can be
    // called.
    SampleStore *self = &store;
    const QString writeRight = QStringLiteral("hr.write");
    // Approve and reject share decideLeave and differ only in the flag, so access, lookup and the
    // already-decided check stay the same for both.
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/leave-requests/{requestId}/approve"),
             [self](const RecordedRequest &request) { return decideLeave(*self, request, true); });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/leave-requests/{requestId}/reject"),
             [self](const RecordedRequest &request) { return decideLeave(*self, request, false); });
    // Shared, because handlers are copied when stored and a lambda's own captures are const when
    // it runs; through the pointer the count moves on across calls.
    auto nextId = std::make_shared<int>(1);
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/leave-types/defaults"),
             [self, writeRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, writeRight))
                     return *refused;
                 QJsonArray &types = sampleTimePayOf(*self).leaveTypes;
                 const QList<QJsonObject> defaults{
                     leaveTypeRow(QStringLiteral("lt-def-annual"), QStringLiteral("Phép năm"), true, 12, false, true),
                     leaveTypeRow(QStringLiteral("lt-def-sick"), QStringLiteral("Nghỉ ốm"), true, 0, false, true),
                     leaveTypeRow(QStringLiteral("lt-def-unpaid"), QStringLiteral("Nghỉ không lương"), false, 0, false, true)};
                 // Defaults are matched by exact name, not by id, so a second call adds nothing
                 // and a type already created by hand under the same name is kept as it is.
                 for (const QJsonObject &type : defaults) {
                     bool present = false;
                     for (const QJsonValue &existing : types)
                         present = present
                                   || existing.toObject().value(QStringLiteral("name")) == type.value(QStringLiteral("name"));
                     if (!present)
                         types.append(type);
                 }
                 // Answers with the whole list, including types that were there before, not just
                 // the ones added.
                 return Reply::json(types);
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/leave-types"),
             [self, writeRight, nextId](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, writeRight))
                     return *refused;
                 const QJsonObject body = request.jsonObject();
                 const std::optional<QString> name = leaveTypeName(body);
                 if (!name)
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần nhập tên."), QStringLiteral("A name is required")});
                 // Fields left out take defaults: paid, 0 quota days, no carry-over, active. The
                 // number is used only after the name has passed, so refused creates leave no gap:
                 // lt-new-1 is followed by lt-new-2.
                 const QJsonObject row = leaveTypeRow(
                     QStringLiteral("lt-new-%1").arg((*nextId)++), *name, body.value(QStringLiteral("is_paid")).toBool(true),
                     body.value(QStringLiteral("annual_quota_days")).toDouble(),
                     body.value(QStringLiteral("carry_over")).toBool(false),
                     body.value(QStringLiteral("is_active")).toBool(true));
                 sampleTimePayOf(*self).leaveTypes.append(row);
                 return Reply::json(row, 201);
             });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{id}/hr/leave-types/{typeId}"),
             [self, writeRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, writeRight))
                     return *refused;
                 QJsonArray &types = sampleTimePayOf(*self).leaveTypes;
                 const qsizetype at = sampleRowIndex(types, request.param(QStringLiteral("typeId")));
                 if (at < 0)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có loại nghỉ phép này."),
                                            QStringLiteral("No such leave type")});
                 const QJsonObject body = request.jsonObject();
                 // A body without a name is fine, so a client can send is_active alone; a name
                 // that is present must not be blank.
                 if (body.contains(QStringLiteral("name")) && !leaveTypeName(body))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần nhập tên."), QStringLiteral("A name is required")});
                 QJsonObject row = types.at(at).toObject();
                 // Merges only the keys sent and leaves the rest of the row alone. The id is
                 // skipped because leave requests point to the type through type_id, and a changed
                 // id would cut that link.
                 for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                     if (it.key() != u"id")
                         row.insert(it.key(), it.key() == u"name" ? QJsonValue(it.value().toString().trimmed()) : it.value());
                 types.replace(at, row);
                 return Reply::json(row);
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/leave-types/{typeId}"),
             [self, writeRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, writeRight))
                     return *refused;
                 SampleTimePay &data = sampleTimePayOf(*self);
                 const QString id = request.param(QStringLiteral("typeId"));
                 const qsizetype at = sampleRowIndex(data.leaveTypes, id);
                 if (at < 0)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có loại nghỉ phép này."),
                                            QStringLiteral("No such leave type")});
                 // Requests of whatever status block the delete, decided ones too, because their
                 // type_id would otherwise name a type that is gone. An unknown type has already
                 // had its 404 by now.
                 for (const QJsonValue &leave : data.leaveRequests)
                     if (leave.toObject().value(QStringLiteral("type_id")).toString() == id)
                         return Reply::refusal(409, QStringLiteral("IN_USE"),
                                               {QStringLiteral("Có đơn nghỉ phép đang dùng loại này."),
                                                QStringLiteral("Leave requests use this type")});
                 data.leaveTypes.removeAt(at);
                 return Reply::empty(204);
             });
}

}  // namespace quoven::standin
