/*
 * Sends the leave page's changes to the server and reads the number typed into its leave type
 * form. Each write builds its path segments in a plain helper, then awaits one repository call;
 * nothing is caught here, so a failed call ends the task with its exception. No list is reloaded
 * after a write, so a caller that shows leave requests or types has to refresh them itself.
 */
#include "attendance/LeaveWrites.h"

#include "staff/HrRepository.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace quoven {

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList leaveRequestDecisionSegments(const QString &requestId, bool approve)
{
    return {QStringLiteral("leave-requests"), requestId, approve ? QStringLiteral("approve") : QStringLiteral("reject")};
}

QStringList leaveTypeCollectionSegments()
{
    return {QStringLiteral("leave-types")};
}

QStringList leaveTypeSegments(const QString &typeId)
{
    return {QStringLiteral("leave-types"), typeId};
}

QStringList leaveTypeDefaultsSegments()
{
    return {QStringLiteral("leave-types"), QStringLiteral("defaults")};
}

}  // namespace

QCoro::Task<> approveLeaveRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString requestId)
{
    const QStringList segments = leaveRequestDecisionSegments(requestId, true);
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<> rejectLeaveRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString requestId,
                                 QString note)
{
    const QStringList segments = leaveRequestDecisionSegments(requestId, false);
    QJsonObject body;
    // The note goes in even when it is empty, so the body has its "note" key on every rejection.
    body.insert(QStringLiteral("note"), note);
    co_await repository->post(storeId, segments, RequestBody(body));
}

QCoro::Task<> createDefaultLeaveTypes(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = leaveTypeDefaultsSegments();
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<> saveLeaveType(std::shared_ptr<HrRepository> repository, QString storeId, LeaveType type, bool adding)
{
    // The type's text is sent as raw bytes, since a trip through QJsonObject would lose the field
    // order and the decimal point that toJsonText takes care to keep. Both branches below share
    // this body.
    const RequestBody body = RequestBody::bytes(type.toJsonText(), QByteArrayLiteral("application/json"));
    if (adding) {
        const QStringList segments = leaveTypeCollectionSegments();
        co_await repository->post(storeId, segments, body);
    } else {
        // The id is read only for an update; when adding, whatever type.id holds is ignored.
        const QStringList segments = leaveTypeSegments(type.id);
        co_await repository->patch(storeId, segments, body);
    }
}

QCoro::Task<> deleteLeaveType(std::shared_ptr<HrRepository> repository, QString storeId, QString typeId)
{
    const QStringList segments = leaveTypeSegments(typeId);
    co_await repository->del(storeId, segments);
}

// Returns 0.0 for a blank text and nullopt for a bad one, so callers must test the optional itself
// and not the number: 0 is a valid answer.
std::optional<double> readLeaveDaysText(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    trimmed.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^\\+?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A run of several hundred digits passes the pattern but is too large for a double, and is
    // turned away here.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace quoven
