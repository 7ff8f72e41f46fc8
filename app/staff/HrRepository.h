#pragma once

#include "staff/Department.h"
#include "staff/Employee.h"
#include "staff/EmployeeFile.h"
#include "staff/Positions.h"

#include "core/net/RequestOptions.h"
#include "core/net/UrlTools.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;

// The requests under a store's HR base path ("/stores/{id}/hr", see
// hrBasePath). Every segment after the base goes through apiPath, so an id
// cannot change the shape of the path; query values go through the client's
// query encoding. Failures propagate.
class HrRepository
{
public:
    explicit HrRepository(std::shared_ptr<ApiClient> client);

    // GET base + segments; the reply list (a null or empty body reads as
    // empty). A reply that is not a list fails with RecordParseFailure.
    QCoro::Task<QJsonArray> getList(QString storeId, QStringList segments, QueryItems query = {});
    // GET base + segments; the reply object (a null or empty body reads as
    // an empty one; another kind fails with RecordParseFailure).
    QCoro::Task<QJsonObject> getObject(QString storeId, QStringList segments, QueryItems query = {});
    // POST, PUT, PATCH and DELETE base + segments with a body (DELETE
    // without one unless given). The answers are not read.
    QCoro::Task<> post(QString storeId, QStringList segments, RequestBody body);
    QCoro::Task<> put(QString storeId, QStringList segments, RequestBody body);
    QCoro::Task<> patch(QString storeId, QStringList segments, RequestBody body);
    QCoro::Task<> del(QString storeId, QStringList segments, RequestBody body = {});
    // POST whose answer is read: the reply object, empty when the reply is
    // no object.
    QCoro::Task<QJsonObject> postReading(QString storeId, QStringList segments, RequestBody body);
    QCoro::Task<QJsonObject> patchReading(QString storeId, QStringList segments, RequestBody body);

    QCoro::Task<QList<Position>> fetchPositions(QString storeId);
    QCoro::Task<QList<Department>> fetchDepartments(QString storeId);
    // `status`, `department_id` and `q` each go only when not empty.
    QCoro::Task<QList<Employee>> fetchEmployees(QString storeId, QString status, QString departmentId,
                                                QString search);
    // The object's `permissions` (absent or null: none). An empty position
    // id sends nothing and gives none.
    QCoro::Task<QList<PositionPermission>> fetchPositionPermissions(QString storeId, QString positionId);
    // The number of contracts and papers ending within 30 days.
    QCoro::Task<int> fetchExpiringDocumentsCount(QString storeId);
    // GET "/me/employee" (not under the store): none when the login has no
    // employee record (404).
    QCoro::Task<std::optional<Employee>> fetchMyEmployee();

    // One employee's file. An empty employee id sends nothing and gives
    // none.
    QCoro::Task<QList<EmployeeHistoryEvent>> fetchEmployeeEvents(QString storeId, QString employeeId);
    QCoro::Task<QList<EmployeeDocument>> fetchEmployeeDocuments(QString storeId, QString employeeId);
    QCoro::Task<QList<EmploymentContract>> fetchEmployeeContracts(QString storeId, QString employeeId);

private:
    std::shared_ptr<ApiClient> m_client;
};

// The store's HR path with more segments after it.
QString hrPath(const QString &storeId, const QStringList &segments);

extern const Provider<std::shared_ptr<HrRepository>> hrRepositoryProvider;

// The contracts and documents that expire within 30 days: the length of
// GET "/expiring?days=30" under the HR base. 0 at once while no store is
// chosen; on the app-wide reset list.
extern const AsyncProvider<int> expiringDocsCountProvider;

}  // namespace quoven
