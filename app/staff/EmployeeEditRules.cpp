/*
 * Stands between the employee form and the server: it sends the save, reads and checks typed text,
 * and sorts out failed saves. The duplicate lookup and the error line both unpack the save's
 * exception through one helper, which gives the HTTP failure or nothing for other exceptions.
 * Apart from the save, the functions are synchronous and keep no state.
 */
#include "staff/EmployeeEditRules.h"

#include "staff/HrRepository.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"

#include <QJsonObject>

namespace quoven {

namespace {

QStringList editedEmployeeSegments(const QString &employeeId)
{
    return {QStringLiteral("employees"), employeeId};
}

// A copy of the server's answer, when the failure is one.
std::optional<HttpFailure> httpFailureIn(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        // Returned as a copy, so the result does not depend on the exception object's lifetime.
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// A coroutine that may suspend: its parameters are values, so the frame owns the ids, the record
// and a share of the repository until the reply is read.
QCoro::Task<Employee> updateEmployee(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     Employee employee)
{
    const QStringList segments = editedEmployeeSegments(employeeId);
    const RequestBody body = RequestBody::bytes(employeeToJson(employee), QByteArrayLiteral("application/json"));
    const QJsonObject reply = co_await repository->patchReading(storeId, segments, body);
    // The result comes from the reply, not from the record sent, so it carries the fields a save
    // leaves out.
    co_return Employee::fromJson(reply);
}

std::optional<QDate> parseDateOnly(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Requires the padded form: "2024-2-3" has 8 characters and stops here, while "2024-02-30" has
    // 10 and is turned down below as no real date.
    if (trimmed.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool canSaveEmployeeForm(const QString &fullName)
{
    return !fullName.trimmed().isEmpty();
}

qint64 lateGraceMinutesFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool whole = false;
    const qint64 minutes = trimmed.toLongLong(&whole);
    // The flag decides, not the number, because toLongLong also returns 0 on failure: "0" gives 0
    // and " 15 " gives 15, but "" and "1.5" give -1.
    return whole ? minutes : -1;
}

QList<QPair<QString, int>> employeeFormLengthFields(const Employee &d)
{
    // The texts are trimmed before they are paired with their limits, so surrounding spaces do not
    // count towards a length.
    return {{d.fullName.trimmed(), 255}, {d.phone.trimmed(), 32},          {d.email.trimmed(), 254},
            {d.address.trimmed(), 255},  {d.nationalId.trimmed(), 255},    {d.emergencyName.trimmed(), 255},
            {d.emergencyPhone.trimmed(), 32}, {d.note.trimmed(), 2000}};
}

bool positionAllowedIn(const Position &position, const QString &departmentId)
{
    // An empty id on either side means no restriction; otherwise the ids must be equal.
    return departmentId.isEmpty() || position.departmentId.isEmpty() || position.departmentId == departmentId;
}

std::optional<QString> duplicateEmployeeIdOf(const std::exception_ptr &error)
{
    const std::optional<HttpFailure> failure = httpFailureIn(error);
    // Each step down the body is checked for its shape, so a 409 with another kind of body yields
    // none instead of a wrong id.
    if (!failure || failure->status != 409 || !failure->json.isObject())
        return std::nullopt;
    const QJsonValue inner = failure->json.toObject().value(QStringLiteral("error"));
    if (!inner.isObject())
        return std::nullopt;
    const QJsonValue id = inner.toObject().value(QStringLiteral("employee_id"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

QString employeeFormErrorMessage(const std::exception_ptr &error, const AppLocalizations &t)
{
    const std::optional<HttpFailure> failure = httpFailureIn(error);
    if (failure && failure->hasResponse()) {
        const std::optional<QString> code = apiErrorCode(failure->json);
        // An absent code compares unequal to both texts and falls through. The codes are tested
        // before the status, so a 409 carrying one of them gets its own message and not the
        // general one below.
        if (code == u"ALREADY_WORKS_HERE")
            return pickText(t, QStringLiteral("Người này đang làm ở quán của bạn. Tìm họ trong danh sách nhân sự."),
                            QStringLiteral("This person already works at your store. Find them in your staff list."));
        if (code == u"FORMER_STAFF_USE_INVITE")
            return pickText(
                t,
                QStringLiteral("Người này từng làm ở quán bạn và chỗ làm cũ chưa bị xoá hẳn, nên không thêm lại ở đây "
                               "được. Hãy gửi họ mã mời để họ quét vào quán."),
                QStringLiteral("This person used to work at your store and their old job has not been deleted yet, so "
                               "they cannot be added again here. Send them an invite code to scan into your store."));
        if (failure->status == 403 || failure->status == 409)
            return friendlyError(error, t);
    }
    // Reached without an HTTP response, for other kinds of exception, and for statuses other than
    // 403 and 409 that carry neither code.
    return pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
}

}  // namespace quoven
