/*
 * Sends the roster's changes to the server: templates created, updated and deleted, shifts
 * assigned in bulk, and single assignments removed. A form is first made into a ShiftTemplate,
 * whose own JSON text becomes the request body. The template writes and the removals go through
 * the repository and return nothing, while the bulk request goes to the client directly because
 * its reply is read for a count. Path segments come from small helpers outside the coroutines.
 */
#include "attendance/ShiftWrites.h"

#include "attendance/ShiftPalette.h"
#include "staff/HrRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/OrderedJson.h"
#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"
#include "ui/Format.h"
#include "ui/dates/StoreTime.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

RequestBody jsonTextBody(const QByteArray &text)
{
    // The text goes out as ready bytes, which keeps the key order it was built with; a QJsonObject
    // would sort the keys.
    return RequestBody::bytes(text, QByteArrayLiteral("application/json"));
}

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList shiftsSegments()
{
    return {QStringLiteral("shifts")};
}

// An empty id stays a segment of its own, which apiPath refuses before
// anything is sent.
QStringList shiftSegments(const QString &id)
{
    return {QStringLiteral("shifts"), id};
}

QStringList assignmentSegments(const QString &id)
{
    return {QStringLiteral("assignments"), id};
}

QStringList bulkSegments()
{
    return {QStringLiteral("assignments"), QStringLiteral("bulk")};
}

}  // namespace

ShiftTemplate shiftTemplateFromForm(const ShiftTemplateFormInput &input, const std::optional<ShiftTemplate> &edited)
{
    ShiftTemplate shift;
    // A new template keeps an empty id. The id is not part of the body, so an update needs it
    // passed separately for the path.
    if (edited)
        shift.id = edited->id;
    shift.name = input.name.trimmed();
    shift.startTime = normalisedShiftTime(input.start);
    shift.endTime = normalisedShiftTime(input.end);
    shift.breakMinutes = parseWholeNumber(input.breakMinutes).value_or(0);
    // The index wraps modulo six, so even one out of range saves a valid palette colour.
    shift.color = paletteColourText(input.paletteIndex);
    shift.isActive = edited ? edited->isActive : true;
    shift.lateGraceMinutes = parseWholeNumber(input.lateGrace);
    return shift;
}

QCoro::Task<> createShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, ShiftTemplate shift)
{
    const QStringList segments = shiftsSegments();
    const RequestBody body = jsonTextBody(shift.toJsonText());
    co_await repository->post(storeId, segments, body);
}

QCoro::Task<> updateShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                  ShiftTemplate shift)
{
    const QStringList segments = shiftSegments(id);
    const RequestBody body = jsonTextBody(shift.toJsonText());
    co_await repository->patch(storeId, segments, body);
}

QCoro::Task<> deleteShiftTemplate(std::shared_ptr<HrRepository> repository, QString storeId, QString id)
{
    const QStringList segments = shiftSegments(id);
    co_await repository->del(storeId, segments);
}

QByteArray bulkAssignBody(const BulkAssignRequest &request)
{
    QList<int> days = request.weekdays;
    std::sort(days.begin(), days.end());
    // std::unique removes only neighbouring repeats, so the sort has to come first: 5, 1, 5
    // becomes 1, 5, 5 and then 1, 5. An empty list stays an empty array, which stands for every
    // day.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QJsonArray weekdays;
    for (int day : std::as_const(days))
        weekdays.append(day);
    return orderedJsonObjectText({
        {QStringLiteral("employee_ids"), QJsonArray::fromStringList(request.employeeIds)},
        {QStringLiteral("shift_id"), request.shiftId},
        {QStringLiteral("from_date"), formatQueryDate(request.from)},
        {QStringLiteral("to_date"), formatQueryDate(request.to)},
        {QStringLiteral("weekdays"), weekdays},
    });
}

int bulkCreatedCount(const ApiReply &reply)
{
    const QByteArray bare = reply.body.trimmed();
    // Tested before the JSON value, because an empty body has none to read and must count as 0 and
    // not as a failure.
    if (bare.isEmpty() || bare == "null")
        return 0;
    // Text that is not JSON has to be caught here, since bulkCreatedCountOf would take the
    // undefined value for a count of 0.
    if (reply.json.isUndefined())
        throw RecordParseFailure("bulk assign: reply is not JSON");
    return bulkCreatedCountOf(reply.json);
}

int bulkCreatedCountOf(const QJsonValue &reply)
{
    if (reply.isUndefined() || reply.isNull())
        return 0;
    if (!reply.isObject())
        throw RecordParseFailure("bulk assign: reply is not an object");
    const QJsonValue created = reply.toObject().value(QLatin1StringView("created"));
    if (created.isUndefined() || created.isNull())
        return 0;
    if (!created.isDouble())
        throw RecordParseFailure("bulk assign: created is not a number");
    // Cuts towards zero, so 2.9 counts as 2 and -0.5 as 0.
    const double count = std::trunc(created.toDouble());
    if (!std::isfinite(count) || count < 0)
        return 0;
    // The cap comes before the conversion, because converting a double beyond the range of int is
    // undefined behaviour.
    return count > 1e9 ? 1000000000 : int(count);
}

QCoro::Task<int> bulkAssignShifts(std::shared_ptr<ApiClient> client, QString storeId, BulkAssignRequest request)
{
    const QStringList segments = bulkSegments();
    const QString path = hrPath(storeId, segments);
    const RequestBody body = jsonTextBody(bulkAssignBody(request));
    const ApiReply reply = co_await client->post(path, body);
    // A throw from here comes after the server has replied, so the shifts may already exist; a
    // caller should not take it as proof that nothing was made.
    co_return bulkCreatedCount(reply);
}

QCoro::Task<> deleteAssignment(std::shared_ptr<HrRepository> repository, QString storeId, QString id)
{
    const QStringList segments = assignmentSegments(id);
    co_await repository->del(storeId, segments);
}

}  // namespace quoven
