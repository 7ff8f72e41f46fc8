/*
 * Keeps the contracts and papers of the sample employees as two JSON lists and serves the routes
 * that list, add and delete them. The lists live in a child object of the store, filled with
 * sample rows the first time they are needed, so reads, writes and the expiry list work on the
 * same data. Each route checks the HR permission before it touches the lists. A successful write
 * changes the list first and then adds an event to the employee's history.
 */
#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleEmployeeFile.h"
#include "SampleEmployeesArea.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "SampleTimePay.h"

#include <QDate>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// The employees' contracts and papers, kept with the store so that the
// writes stick for its lifetime. Dates relative to the store's today, so
// that the days the app counts to an end are the ones written here.
class SampleEmployeeFileHolder final : public QObject
{
public:
    // Becomes a child of the store, which owns and deletes it.
    explicit SampleEmployeeFileHolder(SampleStore &store)
        : QObject(&store)
    {
        // Must match the name fileOf looks for. Otherwise each call would make a fresh holder, and
        // earlier writes would seem lost.
        setObjectName(QStringLiteral("sampleEmployeeFileHolder"));
        // Read once, so all sample dates are offsets from the same day and do not move while the
        // holder lives.
        const QDate today = sampleStoreToday(store);
        // With today at 2026-03-10, day(12) gives 2026-03-22 and day(-20) gives 2026-02-18.
        const auto day = [today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
        // Only the number is read as UTF-8, since it holds Vietnamese letters; the other texts are
        // plain codes. The start date also serves as the signing date.
        const auto contract = [this](const char *employee, const char *number, const char *type, const char *basis,
                                     qint64 salary, const QString &start, const QString &end, const char *status) {
            // The counter is shared with the papers: the five contracts take ct-001 to ct-005, the
            // papers doc-006 to doc-010, and the first row added later gets 011.
            contracts.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("ct-%1").arg(++lastId, 3, 10, QChar(u'0'))},
                                         {QStringLiteral("employee_id"), QString::fromLatin1(employee)},
                                         {QStringLiteral("contract_no"), QString::fromUtf8(number)},
                                         {QStringLiteral("type"), QString::fromLatin1(type)},
                                         {QStringLiteral("salary_type"), QString::fromLatin1(basis)},
                                         {QStringLiteral("base_salary"), salary},
                                         {QStringLiteral("start_date"), start},
                                         {QStringLiteral("end_date"), end},
                                         {QStringLiteral("file_url"), QString()},
                                         {QStringLiteral("status"), QString::fromLatin1(status)},
                                         {QStringLiteral("signed_at"), start},
                                         {QStringLiteral("note"), QString()}});
        };
        // Ends in 12 days, so it appears in the expiry list.
        contract("emp-003", "HĐ-2025-003", "FIXED_TERM", "SHIFT", 220000, day(-353), day(12), "ACTIVE");
        // Already ended, so it stays out of the expiry list, which starts at today.
        contract("emp-007", "HĐ-2024-007", "FIXED_TERM", "HOURLY", 25000, day(-385), day(-20), "EXPIRED");
        // No end date is stored as an empty text, which reads as no valid date and so never counts
        // as expiring.
        contract("emp-002", "HĐ-2023-002", "INDEFINITE", "MONTHLY", 12000000, day(-700), QString(), "ACTIVE");
        // Ends in 35 days, a little beyond the 30 the expiry list covers.
        contract("emp-006", "TV-2026-006", "PROBATION", "HOURLY", 22000, day(-25), day(35), "ACTIVE");
        // Has no contract number, so the event for deleting it carries only the fixed wording.
        contract("emp-012", "", "SEASONAL", "SHIFT", 200000, day(-40), day(50), "ACTIVE");
        const auto paper = [this](const char *employee, const char *type, const char *title, const QString &issued,
                                  const QString &expires) {
            documents.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("doc-%1").arg(++lastId, 3, 10, QChar(u'0'))},
                                         {QStringLiteral("employee_id"), QString::fromLatin1(employee)},
                                         {QStringLiteral("type"), QString::fromLatin1(type)},
                                         {QStringLiteral("title"), QString::fromUtf8(title)},
                                         {QStringLiteral("file_url"), QString()},
                                         {QStringLiteral("issued_date"), issued},
                                         {QStringLiteral("expires_at"), expires}});
        };
        // The one sample paper that ends within 30 days. Its title, not its type, makes the expiry
        // list call it an ID_CARD.
        paper("emp-011", "OTHER", "CCCD", day(-3630), day(20));
        paper("emp-003", "HEALTH", "Giấy khám sức khoẻ định kỳ", day(-165), day(200));
        paper("emp-010", "CERTIFICATE", "Chứng nhận an toàn thực phẩm", day(-65), day(300));
        paper("emp-008", "DEGREE", "Bằng cao đẳng quản trị nhà hàng", day(-1500), QString());
        paper("emp-004", "LICENSE", "Giấy phép lái xe A1", day(-900), QString());
    }
    // Rows are plain JSON. Those added by a request keep the fields as sent, so readers must cope
    // with missing ones.
    QJsonArray contracts;
    QJsonArray documents;
    // The last number handed out. It only goes up, so a deleted row's id is not given to a new
    // one.
    int lastId = 0;
};

// Finds the store's holder or makes it on first use. The reference stays good as long as the store
// lives.
SampleEmployeeFileHolder &fileOf(SampleStore &store)
{
    auto *holder = store.findChild<SampleEmployeeFileHolder *>(QStringLiteral("sampleEmployeeFileHolder"),
                                                               Qt::FindDirectChildrenOnly);
    // Not a leak: the constructor hands the new holder to the store as its child, and that is how
    // the next call finds it.
    return holder ? *holder : *new SampleEmployeeFileHolder(store);
}

// Copies the matching rows in their stored order; an employee without rows gets an empty array.
QJsonArray rowsOfEmployee(const QJsonArray &rows, const QString &employeeId)
{
    QJsonArray mine;
    for (const QJsonValue &row : rows) {
        if (row.toObject().value(QStringLiteral("employee_id")).toString() == employeeId)
            mine.append(row);
    }
    return mine;
}

// The pay of a contract is the server's to show: without "hr.write" the
// amount is left out.
QJsonArray contractsAsSeen(const QJsonArray &rows, bool seesPay)
{
    if (seesPay)
        return rows;
    // Works on copies, so the stored contracts keep their amounts for readers who may see them.
    QJsonArray seen;
    for (const QJsonValue &row : rows) {
        QJsonObject contract = row.toObject();
        contract.remove(QStringLiteral("base_salary"));
        // Tells the reader that the amount was withheld, which a missing field alone would not.
        contract.insert(QStringLiteral("salary_hidden"), true);
        seen.append(contract);
    }
    return seen;
}

// Removes the first row with this id and hands back its employee and label, which the caller needs
// for the event once the row is gone. When nothing matches it returns false and leaves both
// outputs as they were.
bool removeById(QJsonArray &rows, const QString &id, QString &employeeId, QString &name)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        if (row.value(QStringLiteral("id")).toString() != id)
            continue;
        employeeId = row.value(QStringLiteral("employee_id")).toString();
        // Serves both lists: a row with a contract_no field is labelled by it, any other row by
        // its title.
        name = row.value(row.contains(QStringLiteral("contract_no")) ? QStringLiteral("contract_no")
                                                                     : QStringLiteral("title"))
                   .toString();
        // Returning at once matters, since the removal shifts the later rows down and the loop
        // index would skip one.
        rows.removeAt(i);
        return true;
    }
    return false;
}

Reply fileNotFound()
{
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Không tìm thấy."), QStringLiteral("Not found")});
}

// Nobody but the owner changes their own contracts.
bool ownContractRefused(SampleStore &store, const RecordedRequest &request, const QString &employeeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    // Compares the account linked to the employee with the caller's own. Without an account the
    // answer is false, so this does not replace the permission check, which the callers make
    // first.
    return account && account->role != u"OWNER" && sampleEmployeeAccount(store, employeeId) == account->id;
}

// Both reads need "hr.read" and answer 404 for an unknown employee, so an empty list means a known
// employee with nothing on file.
void installFileReads(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/contracts"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
                     return *refused;
                 const QString employeeId = request.param(QStringLiteral("employeeId"));
                 if (!isSampleEmployee(*self, employeeId))
                     return fileNotFound();
                 // Uses the access check as a question: no refusal for "hr.write" means the caller
                 // may see pay. A caller with only "hr.read" still gets the contracts, but without
                 // amounts.
                 const bool seesPay = !refuseHrAccess(*self, request, QStringLiteral("hr.write"));
                 return Reply::json(contractsAsSeen(rowsOfEmployee(fileOf(*self).contracts, employeeId), seesPay));
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/documents"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
                     return *refused;
                 const QString employeeId = request.param(QStringLiteral("employeeId"));
                 if (!isSampleEmployee(*self, employeeId))
                     return fileNotFound();
                 return Reply::json(rowsOfEmployee(fileOf(*self).documents, employeeId));
             });
}

// Adds and deletes for both lists, all under "hr.write". The two contract routes also refuse
// changes to the caller's own record.
void installFileWrites(SampleStore &store)
{
    SampleStore *self = &store;
    // The handlers capture this by value because they run after this function has returned.
    const QString write = QStringLiteral("hr.write");
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/contracts"),
             [self, write](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
                     return *refused;
                 const QString employeeId = request.param(QStringLiteral("employeeId"));
                 if (!isSampleEmployee(*self, employeeId))
                     return fileNotFound();
                 // Refused before the body is read, so the caller gets this answer even when the
                 // contract is invalid too.
                 if (ownContractRefused(*self, request, employeeId))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                           {QStringLiteral("Không được làm trên hồ sơ của chính mình."),
                                            QStringLiteral("Not on your own record")});
                 QJsonObject contract = request.jsonObject();
                 // The start date is the only field checked; the rest are stored as they come.
                 if (!QDate::fromString(contract.value(QStringLiteral("start_date")).toString(), Qt::ISODate).isValid())
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần có ngày bắt đầu."),
                                            QStringLiteral("start_date is required")});
                 SampleEmployeeFileHolder &file = fileOf(*self);
                 // Set after the body is read, so this id and the employee from the path replace
                 // any the request carried.
                 contract.insert(QStringLiteral("id"), QStringLiteral("ct-%1").arg(++file.lastId, 3, 10, QChar(u'0')));
                 contract.insert(QStringLiteral("employee_id"), employeeId);
                 file.contracts.append(contract);
                 addSampleEmployeeEvent(*self, employeeId, QStringLiteral("CONTRACT"),
                                        QStringLiteral("Thêm hợp đồng ")
                                            + contract.value(QStringLiteral("contract_no")).toString());
                 // Sent back whole, pay included, which fits the "hr.write" the caller needed to
                 // get here.
                 return Reply::json(contract, 201);
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/contracts/{contractId}"),
             [self, write](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
                     return *refused;
                 SampleEmployeeFileHolder &file = fileOf(*self);
                 const QString id = request.param(QStringLiteral("contractId"));
                 // The path names only the contract, so its employee has to be looked up here.
                 // This must come before removeById, which deletes the row as soon as it finds it.
                 // An unknown id passes through and ends in the 404 below.
                 for (const QJsonValue &row : file.contracts) {
                     const QString owner = row.toObject().value(QStringLiteral("employee_id")).toString();
                     if (row.toObject().value(QStringLiteral("id")).toString() == id
                         && ownContractRefused(*self, request, owner))
                         return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                               {QStringLiteral("Không được làm trên hồ sơ của chính mình."),
                                                QStringLiteral("Not on your own record")});
                 }
                 QString employeeId;
                 QString name;
                 if (!removeById(file.contracts, id, employeeId, name))
                     return fileNotFound();
                 // Both texts were filled in by removeById, as the row itself can no longer be
                 // read.
                 addSampleEmployeeEvent(*self, employeeId, QStringLiteral("CONTRACT"), QStringLiteral("Xoá hợp đồng ") + name);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    // Papers have no own-record rule and no required date. One without a valid expires_at is
    // stored, but does not show up in the expiry list.
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/documents"),
             [self, write](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
                     return *refused;
                 const QString employeeId = request.param(QStringLiteral("employeeId"));
                 if (!isSampleEmployee(*self, employeeId))
                     return fileNotFound();
                 QJsonObject paper = request.jsonObject();
                 SampleEmployeeFileHolder &file = fileOf(*self);
                 // As with contracts, the new id and the path's employee replace any in the body.
                 paper.insert(QStringLiteral("id"), QStringLiteral("doc-%1").arg(++file.lastId, 3, 10, QChar(u'0')));
                 paper.insert(QStringLiteral("employee_id"), employeeId);
                 file.documents.append(paper);
                 addSampleEmployeeEvent(*self, employeeId, QStringLiteral("DOCUMENT"),
                                        QStringLiteral("Thêm giấy tờ ") + paper.value(QStringLiteral("title")).toString());
                 return Reply::json(paper, 201);
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/documents/{documentId}"),
             [self, write](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
                     return *refused;
                 QString employeeId;
                 QString name;
                 // No look-up of the employee is needed first, since papers may be deleted from
                 // one's own record.
                 if (!removeById(fileOf(*self).documents, request.param(QStringLiteral("documentId")), employeeId, name))
                     return fileNotFound();
                 addSampleEmployeeEvent(*self, employeeId, QStringLiteral("DOCUMENT"), QStringLiteral("Xoá giấy tờ ") + name);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

}  // namespace

// Lists contracts first, then papers, each in stored order, so the result is not sorted by end
// date. Rows added or deleted through the routes are reflected, as the lists are the same.
QJsonArray sampleExpiringFileItems(SampleStore &store)
{
    const QDate today = sampleStoreToday(store);
    QJsonArray items;
    const auto add = [&items, today](const QJsonObject &row, const char *dateKey, const QString &kind) {
        const QDate ends = QDate::fromString(row.value(QLatin1String(dateKey)).toString(), Qt::ISODate);
        // Both ends count: a row ending today or in exactly 30 days is listed, one ending in 31 is
        // not. Only the date decides; a contract's status is not looked at.
        if (!ends.isValid() || ends < today || today.daysTo(ends) > 30)
            return;
        // An employee id that matches no staff member still gives an item, with an empty name.
        const SampleStaffMember *member = sampleStaffMember(row.value(QStringLiteral("employee_id")).toString());
        items.append(QJsonObject{{QStringLiteral("kind"), kind},
                                 {QStringLiteral("employee_name"), member ? member->fullName : QString()},
                                 {QStringLiteral("expires_on"), ends.toString(Qt::ISODate)}});
    };
    SampleEmployeeFileHolder &file = fileOf(store);
    for (const QJsonValue &row : file.contracts)
        add(row.toObject(), "end_date", QStringLiteral("CONTRACT"));
    // An ID card is known by "CCCD" in its title, in capitals; other papers go out as DOCUMENT
    // whatever their type.
    for (const QJsonValue &row : file.documents) {
        const QString title = row.toObject().value(QStringLiteral("title")).toString();
        add(row.toObject(), "expires_at", title.contains(QStringLiteral("CCCD")) ? QStringLiteral("ID_CARD")
                                                                                 : QStringLiteral("DOCUMENT"));
    }
    return items;
}

// Each employee's contracts and papers under the store's HR path: lists,
// adds and deletes ("hr.write"; contracts never on one's own record).
void installEmployeeFileArea(SampleStore &store)
{
    // Only the routes are set up here. The sample rows, and the day their dates count from, are
    // fixed when the lists are first needed.
    installFileReads(store);
    installFileWrites(store);
}

}  // namespace quoven::standin
