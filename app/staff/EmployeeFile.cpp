/*
 * Reads an employee's history, documents and contracts, and offers each list as a provider keyed
 * by employee id. The three providers run the same coroutine, which takes the current store, waits
 * while there is none, and then calls the repository method handed to it. The records turn JSON
 * into values, and contracts also have a writer for saving. One reset entry at the end names all
 * three providers together.
 */
#include "staff/EmployeeFile.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"

namespace quoven {

EmployeeHistoryEvent EmployeeHistoryEvent::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    EmployeeHistoryEvent e;
    e.type = text(json, QLatin1StringView("type"));
    e.effectiveDate = text(json, QLatin1StringView("effective_date"));
    e.fromValue = text(json, QLatin1StringView("from_value"));
    e.toValue = text(json, QLatin1StringView("to_value"));
    e.note = text(json, QLatin1StringView("note"));
    e.createdByName = text(json, QLatin1StringView("created_by_name"));
    return e;
}

EmployeeDocument EmployeeDocument::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    EmployeeDocument d;
    d.id = text(json, QLatin1StringView("id"));
    // The default type comes from the struct's initial value, handed in as the fallback.
    d.type = text(json, QLatin1StringView("type"), d.type);
    d.title = text(json, QLatin1StringView("title"));
    d.expiresAt = text(json, QLatin1StringView("expires_at"));
    return d;
}

EmploymentContract EmploymentContract::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    EmploymentContract c;
    c.id = text(json, QLatin1StringView("id"));
    c.contractNo = text(json, QLatin1StringView("contract_no"));
    c.type = text(json, QLatin1StringView("type"));
    // Salary type and status fall back to the struct's initial values, whereas the plain texts
    // around them name no fallback.
    c.salaryType = text(json, QLatin1StringView("salary_type"), c.salaryType);
    c.baseSalary = integer(json, QLatin1StringView("base_salary"), 0);
    c.salaryHidden = flag(json, QLatin1StringView("salary_hidden"), false);
    c.startDate = text(json, QLatin1StringView("start_date"));
    c.endDate = text(json, QLatin1StringView("end_date"));
    c.fileUrl = text(json, QLatin1StringView("file_url"));
    c.status = text(json, QLatin1StringView("status"), c.status);
    c.signedAt = text(json, QLatin1StringView("signed_at"));
    c.note = text(json, QLatin1StringView("note"));
    return c;
}

// Leaves out the id and the salary_hidden flag, which are read from the server but not written
// back. The salary goes out as a number; the other values are texts.
QByteArray contractToJson(const EmploymentContract &c)
{
    return orderedJsonObjectText({
        {QStringLiteral("contract_no"), c.contractNo},
        {QStringLiteral("type"), c.type},
        {QStringLiteral("salary_type"), c.salaryType},
        {QStringLiteral("base_salary"), QJsonValue(c.baseSalary)},
        {QStringLiteral("start_date"), c.startDate},
        {QStringLiteral("end_date"), c.endDate},
        {QStringLiteral("file_url"), c.fileUrl},
        {QStringLiteral("status"), c.status},
        {QStringLiteral("signed_at"), c.signedAt},
        {QStringLiteral("note"), c.note},
    });
}

namespace {

// The three lists share one start: kept for the session, loading until a
// store is chosen, then the repository's read for the employee.
template<class T, class Fetch>
QCoro::Task<QList<T>> employeeFileOf(Ref &ref, QString employeeId, Fetch fetch)
{
    // Comes first, ahead of any suspension, so it also applies while the list is still waiting for
    // a store.
    storeScopedKeepAlive(ref);
    // The store id is watched, while the repository below is only read: the store is the input
    // this list follows.
    const QString storeId = ref.watch(currentStoreIdProvider);
    // With an empty id the coroutine suspends here, so the repository is not asked for a list
    // without a store.
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    // The local shared pointer lives in this coroutine's frame and holds the repository until the
    // awaited read ends; the fetch function itself gets only a reference.
    co_return co_await fetch(*repository, storeId, employeeId);
}

// A plain function, not a coroutine: it hands on the repository's task, and gives the shared
// coroutine one call shape for the three reads.
QCoro::Task<QList<EmployeeHistoryEvent>> eventsFrom(HrRepository &repository, QString storeId, QString employeeId)
{
    return repository.fetchEmployeeEvents(storeId, employeeId);
}

QCoro::Task<QList<EmployeeDocument>> documentsFrom(HrRepository &repository, QString storeId, QString employeeId)
{
    return repository.fetchEmployeeDocuments(storeId, employeeId);
}

QCoro::Task<QList<EmploymentContract>> contractsFrom(HrRepository &repository, QString storeId, QString employeeId)
{
    return repository.fetchEmployeeContracts(storeId, employeeId);
}

}  // namespace

// The record type is spelled out because it appears only in the coroutine's return type and cannot
// be deduced. The id arrives by reference but is copied into the coroutine's own parameter, so it
// outlasts this call.
const AsyncFamily<QList<EmployeeHistoryEvent>> employeeHistoryProvider(
    "employeeHistory",
    [](Ref &ref, const QString &employeeId) { return employeeFileOf<EmployeeHistoryEvent>(ref, employeeId, &eventsFrom); });

const AsyncFamily<QList<EmployeeDocument>> employeeDocumentsProvider(
    "employeeDocuments", [](Ref &ref, const QString &employeeId) {
        return employeeFileOf<EmployeeDocument>(ref, employeeId, &documentsFrom);
    });

const AsyncFamily<QList<EmploymentContract>> employeeContractsProvider(
    "employeeContracts", [](Ref &ref, const QString &employeeId) {
        return employeeFileOf<EmploymentContract>(ref, employeeId, &contractsFrom);
    });

namespace {
// Stands after the providers because objects in one source file are initialised in order of
// definition. A further list added here is covered only once its address is named too.
const AppResetListEntry employeeFileResetEntry{&employeeHistoryProvider, &employeeDocumentsProvider,
                                               &employeeContractsProvider};
}  // namespace

}  // namespace quoven
