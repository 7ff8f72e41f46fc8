#pragma once

#include "attendance/ShiftTemplates.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;
class HrRepository;
struct ApiReply;

// What the shift template form holds when Save is pressed.
struct ShiftTemplateFormInput
{
    QString name;
    QString start;
    QString end;
    QString breakMinutes;
    QString lateGrace;
    int paletteIndex = 0;
};

// The template a Save sends: texts trimmed, readable times as "HH:mm"
// (others as typed, the server judges them), a break that is not a whole
// number 0, a blank or unreadable grace none (the store's threshold), the
// chosen palette colour. An edited template keeps its own active flag,
// which the form neither shows nor offers; a new one is active.
ShiftTemplate shiftTemplateFromForm(const ShiftTemplateFormInput &input, const std::optional<ShiftTemplate> &edited);

// POST "/shifts", PATCH "/shifts/{id}", DELETE "/shifts/{id}" under the
// store's HR base. Any 2xx is success whatever its body: the template is
// stored, and failing here would make the owner save it twice.
QCoro::Task<> createShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, ShiftTemplate shift);
QCoro::Task<> updateShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                  ShiftTemplate shift);
QCoro::Task<> deleteShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, QString id);

// One bulk roster request: each employee gets the template on every day of
// from..to whose weekday (1 = Monday … 7 = Sunday) is listed, every day when
// none is.
struct BulkAssignRequest
{
    QStringList employeeIds;  // in the order they were picked
    QString shiftId;
    QDate from;
    QDate to;
    QList<int> weekdays;
};

// employee_ids, shift_id, from_date, to_date, weekdays (ascending, no
// repeats), in that order.
QByteArray bulkAssignBody(const BulkAssignRequest &request);
// The reply's "created", a fraction cut off; an empty reply, a missing or
// null "created" count 0. Another kind of reply or of "created" throws
// RecordParseFailure.
int bulkCreatedCount(const ApiReply &reply);
// The same of a reply read as JSON (undefined or null: 0).
int bulkCreatedCountOf(const QJsonValue &reply);
// POST "/assignments/bulk" under the store's HR base: the number of shifts
// made (days already rostered are skipped by the server).
QCoro::Task<int> bulkAssignShifts(std::shared_ptr<ApiClient> client, QString storeId, BulkAssignRequest request);
// DELETE "/assignments/{id}" under the store's HR base; the reply is not
// read.
QCoro::Task<> deleteAssignment(std::shared_ptr<HrRepository> repository, QString storeId, QString id);

}  // namespace quoven
