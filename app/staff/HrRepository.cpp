/*
 * Sends a store's HR requests through the API client and turns the JSON replies into typed
 * records. The typed store fetches choose path segments and a query, pass them to getList or
 * getObject, and build records from the result, while writes go through post, put, patch and del.
 * The fetch of the signed-in user's own employee record skips the store path and asks the client
 * directly. The repository holds nothing but the client pointer, so its calls need no order among
 * themselves. Two providers at the end publish the repository and the count of expiring papers.
 */
#include "staff/HrRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"
#include "core/net/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

namespace quoven {

QString hrPath(const QString &storeId, const QStringList &segments)
{
    return hrBasePath(storeId) + apiPath(segments);
}

namespace {

// Every element of an HR list is an object read as T; anything else fails
// the whole reply.
template<class T>
QList<T> hrRecordsOf(const QJsonArray &list, const char *what)
{
    QList<T> records;
    records.reserve(list.size());
    // One bad element throws away the records already read, so a caller gets the complete list or
    // a failure, not a silently shortened list. `what` names the list in the failure text, as in
    // "positions: an element is not an object".
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw RecordParseFailure(std::string(what) + ": an element is not an object");
        records.append(T::fromJson(element.toObject()));
    }
    return records;
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in
// a coroutine frame.
QStringList hrSegments(const char *first)
{
    return {QString::fromLatin1(first)};
}

QStringList employeeFileSegments(const QString &employeeId, const char *tail)
{
    // The id stays a segment of its own instead of being joined into a string here. Id "e7" with
    // tail "documents" gives employees, e7, documents.
    return {QStringLiteral("employees"), employeeId, QString::fromLatin1(tail)};
}

QStringList positionPermissionRowsSegments(const QString &positionId)
{
    return {QStringLiteral("positions"), positionId, QStringLiteral("permissions")};
}

// Leaves an empty filter out instead of sending it blank. Status "active", no department and
// search "an" give two items, `status` and `q`; three empty arguments give an empty query.
QueryItems employeesQuery(const QString &status, const QString &departmentId, const QString &search)
{
    QueryItems query;
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    if (!departmentId.isEmpty())
        query.append({QStringLiteral("department_id"), departmentId});
    if (!search.isEmpty())
        query.append({QStringLiteral("q"), search});
    return query;
}

QueryItems expiringQuery()
{
    // The window is fixed here and travels as text. The count provider promises 30 days, so the
    // two must change together.
    return {{QStringLiteral("days"), QStringLiteral("30")}};
}

// A complete path that must not go through hrPath, which would put the store's HR base in front of
// it.
const QString myEmployeePath = QStringLiteral("/me/employee");

}  // namespace

HrRepository::HrRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QJsonArray> HrRepository::getList(QString storeId, QStringList segments, QueryItems query)
{
    // The coroutine's own copy of the pointer keeps the client alive across the await, even if the
    // repository is destroyed meanwhile. The other requests do the same, and the arguments are
    // taken by value for the same reason.
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    const ApiReply reply = co_await client->get(path, query);
    // No list at all (a null or an empty body) is an empty one; a body that
    // is not JSON still fails below.
    const QByteArray bare = reply.body.trimmed();
    // This test has to come before the array check, which would reject a null. The trimmed copy
    // lets a body such as "null" with a trailing newline match as well.
    if (reply.json.isNull() || bare.isEmpty() || bare == "null")
        co_return QJsonArray();
    if (!reply.json.isArray())
        throw RecordParseFailure("hr list: reply is not an array");
    co_return reply.json.toArray();
}

QCoro::Task<QJsonObject> HrRepository::getObject(QString storeId, QStringList segments, QueryItems query)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    const ApiReply reply = co_await client->get(path, query);
    // As for lists, a null or empty body is nothing recorded yet.
    const QByteArray bare = reply.body.trimmed();
    // After this a caller cannot tell "nothing recorded" from a real `{}`, as both arrive as an
    // empty object.
    if (bare.isEmpty() || bare == "null")
        co_return QJsonObject();
    if (!reply.json.isObject())
        throw RecordParseFailure("hr record: reply is not an object");
    co_return reply.object();
}

QCoro::Task<> HrRepository::post(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    // Awaited although the answer is dropped, so the caller's own await ends after the request
    // does and receives its exception.
    co_await client->post(path, body);
}

QCoro::Task<> HrRepository::put(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    co_await client->put(path, body);
}

QCoro::Task<> HrRepository::patch(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    co_await client->patch(path, body);
}

QCoro::Task<> HrRepository::del(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    co_await client->del(path, body);
}

QCoro::Task<QJsonObject> HrRepository::postReading(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    const ApiReply reply = co_await client->post(path, body);
    // Unlike getObject, an answer of another kind does not throw: the write has already been
    // answered without a failure, and an exception here would make it look failed. A reply of `[]`
    // therefore reads as an empty object.
    co_return reply.json.isObject() ? reply.object() : QJsonObject();
}

QCoro::Task<QJsonObject> HrRepository::patchReading(QString storeId, QStringList segments, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    const ApiReply reply = co_await client->patch(path, body);
    co_return reply.json.isObject() ? reply.object() : QJsonObject();
}

QCoro::Task<QList<Position>> HrRepository::fetchPositions(QString storeId)
{
    const QStringList segments = hrSegments("positions");
    const QJsonArray list = co_await getList(storeId, segments);
    co_return hrRecordsOf<Position>(list, "positions");
}

QCoro::Task<QList<Department>> HrRepository::fetchDepartments(QString storeId)
{
    const QStringList segments = hrSegments("departments");
    const QJsonArray list = co_await getList(storeId, segments);
    co_return hrRecordsOf<Department>(list, "departments");
}

QCoro::Task<QList<Employee>> HrRepository::fetchEmployees(QString storeId, QString status, QString departmentId,
                                                          QString search)
{
    const QStringList segments = hrSegments("employees");
    const QueryItems query = employeesQuery(status, departmentId, search);
    // Filtering is left to the server; the rows that come back are all kept, in reply order.
    const QJsonArray list = co_await getList(storeId, segments, query);
    co_return hrRecordsOf<Employee>(list, "employees");
}

QCoro::Task<QList<PositionPermission>> HrRepository::fetchPositionPermissions(QString storeId, QString positionId)
{
    if (positionId.isEmpty())
        co_return QList<PositionPermission>();
    const QStringList segments = positionPermissionRowsSegments(positionId);
    // Read with getObject because the rows sit under a key of an object, not in a bare list as for
    // the other fetches.
    const QJsonObject reply = co_await getObject(storeId, segments);
    QList<PositionPermission> rows;
    for (const QJsonObject &element : recordfields::objectList(reply, QLatin1StringView("permissions")))
        rows.append(PositionPermission::fromJson(element));
    co_return rows;
}

QCoro::Task<int> HrRepository::fetchExpiringDocumentsCount(QString storeId)
{
    const QStringList segments = hrSegments("expiring");
    const QueryItems query = expiringQuery();
    const QJsonArray list = co_await getList(storeId, segments, query);
    // Counts elements without reading them as records, so their content cannot fail the call. A
    // list of four gives 4, and a null body gives 0 through getList.
    co_return int(list.size());
}

QCoro::Task<std::optional<Employee>> HrRepository::fetchMyEmployee()
{
    const std::shared_ptr<ApiClient> client = m_client;
    try {
        const ApiReply reply = co_await client->get(myEmployeePath);
        // Stricter than getObject: a null body fails here, so it cannot pass for an employee whose
        // fields are all blank.
        if (!reply.json.isObject())
            throw RecordParseFailure("own employee: reply is not an object");
        co_return Employee::fromJson(reply.object());
    } catch (const HttpFailure &failure) {
        // Only a 404 means that there is no employee record. Another status, such as 500, is
        // thrown on, so an outage is not mistaken for a login without a record.
        if (failure.status != 404)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<EmployeeHistoryEvent>> HrRepository::fetchEmployeeEvents(QString storeId, QString employeeId)
{
    if (employeeId.isEmpty())
        co_return QList<EmployeeHistoryEvent>();
    const QStringList segments = employeeFileSegments(employeeId, "events");
    const QJsonArray list = co_await getList(storeId, segments);
    co_return hrRecordsOf<EmployeeHistoryEvent>(list, "employee events");
}

QCoro::Task<QList<EmployeeDocument>> HrRepository::fetchEmployeeDocuments(QString storeId, QString employeeId)
{
    if (employeeId.isEmpty())
        co_return QList<EmployeeDocument>();
    const QStringList segments = employeeFileSegments(employeeId, "documents");
    const QJsonArray list = co_await getList(storeId, segments);
    co_return hrRecordsOf<EmployeeDocument>(list, "employee documents");
}

QCoro::Task<QList<EmploymentContract>> HrRepository::fetchEmployeeContracts(QString storeId, QString employeeId)
{
    if (employeeId.isEmpty())
        co_return QList<EmploymentContract>();
    const QStringList segments = employeeFileSegments(employeeId, "contracts");
    const QJsonArray list = co_await getList(storeId, segments);
    co_return hrRecordsOf<EmploymentContract>(list, "employee contracts");
}

const Provider<std::shared_ptr<HrRepository>> hrRepositoryProvider(
    "hrRepository", [](Ref &ref) { return std::make_shared<HrRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

namespace {

// Takes the repository by value so that the coroutine frame shares ownership of it until the count
// is there.
QCoro::Task<int> fetchExpiringDocsCount(std::shared_ptr<HrRepository> repository, QString storeId)
{
    co_return co_await repository->fetchExpiringDocumentsCount(storeId);
}

// Wraps the plain 0 in a task, because the provider's function is not a coroutine itself and must
// return a task on both of its paths.
QCoro::Task<int> noExpiringDocsWithoutStore()
{
    co_return 0;
}

}  // namespace

// An ordinary function that returns a task made elsewhere. `ref` is therefore used before any
// suspension and is not carried into a coroutine.
const AsyncProvider<int> expiringDocsCountProvider("expiringDocsCount", [](Ref &ref) -> QCoro::Task<int> {
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        return noExpiringDocsWithoutStore();
    return fetchExpiringDocsCount(ref.read(hrRepositoryProvider), storeId);
});

namespace {
// Stands below the provider because objects of one source file are constructed in the order of
// their definitions.
const AppResetListEntry expiringDocsResetEntry{&expiringDocsCountProvider};
}  // namespace

}  // namespace quoven
