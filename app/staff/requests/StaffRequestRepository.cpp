/*
 * Fetches and decides the two kinds of request that staff send to management, tickets and account
 * deletions, and offers both lists as provider families keyed by status. A family entry waits for
 * a store, then calls the repository's fetch method with its status. The decide methods only post;
 * they leave the cached lists as they are, so a caller has to run the matching refresh function
 * afterwards to see the change.
 */
#include "staff/requests/StaffRequestRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/StoreScopedLoad.h"

#include <QJsonArray>

namespace quoven {

namespace {

// Paths are built outside the coroutines: GCC 12 cannot keep an
// initializer list of string literals in a coroutine frame.
QString ticketsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"tickets"});
}

// The verdict is the last path segment, so approving ticket 7 of store 3 goes to
// stores/3/tickets/7/approve and the body carries just the note.
QString ticketDecisionPath(const QString &storeId, const QString &ticketId, bool approve)
{
    return apiPath({u"stores", storeId, u"tickets", ticketId, approve ? u"approve" : u"reject"});
}

QString deletionRequestsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"account-deletion-requests"});
}

// One path serves both verdicts here, unlike the ticket path; decisionBody carries the choice.
QString deletionDecisionPath(const QString &storeId, const QString &requestId)
{
    return apiPath({u"stores", storeId, u"account-deletion-requests", requestId, u"decide"});
}

// An empty status adds no item at all, so the request goes out unfiltered rather than with an
// empty filter value.
QueryItems statusQuery(const QString &status)
{
    QueryItems query;
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    return query;
}

QJsonObject noteBody(const QString &note)
{
    QJsonObject body;
    body.insert(QStringLiteral("note"), note);
    return body;
}

QJsonObject decisionBody(bool approve, const QString &note)
{
    QJsonObject body;
    body.insert(QStringLiteral("approve"), approve);
    body.insert(QStringLiteral("note"), note);
    return body;
}

}  // namespace

StaffRequestRepository::StaffRequestRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<StaffTicket>> StaffRequestRepository::fetchTickets(QString storeId, QString status)
{
    // Held locally so the client outlives the await even if this repository does not.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(ticketsPath(storeId), statusQuery(status));
    // Must come before the array test, which would throw on a null reply.
    if (reply.json.isNull())
        co_return QList<StaffTicket>{};
    if (!reply.json.isArray())
        throw RecordParseFailure("staff tickets: reply is not an array");
    QList<StaffTicket> tickets = recordListOf<StaffTicket>(reply.json.toArray(), "staff tickets");
    co_return tickets;
}

QCoro::Task<> StaffRequestRepository::decideTicket(QString storeId, QString ticketId, bool approve, QString note)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(ticketDecisionPath(storeId, ticketId, approve), RequestBody(noteBody(note)));
}

QCoro::Task<QList<AccountDeletionRequest>> StaffRequestRepository::fetchDeletionRequests(QString storeId,
                                                                                         QString status)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(deletionRequestsPath(storeId), statusQuery(status));
    QList<AccountDeletionRequest> requests;
    // A reply of another shape is no error here, in contrast to fetchTickets: a missing key gives
    // an undefined value, which is not an array, and the list stays empty.
    const QJsonValue list = reply.json.isObject() ? reply.object().value(QStringLiteral("requests")) : QJsonValue();
    if (!list.isArray())
        co_return requests;
    // toObject gives an empty object for an element of another type, so the result has as many
    // entries as the array.
    for (const QJsonValue &element : list.toArray())
        requests.append(AccountDeletionRequest::fromJson(element.toObject()));
    co_return requests;
}

QCoro::Task<AccountDeletionRequest> StaffRequestRepository::decideDeletionRequest(QString storeId,
                                                                                  QString requestId, bool approve,
                                                                                  QString note)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply =
        co_await client->post(deletionDecisionPath(storeId, requestId), RequestBody(decisionBody(approve, note)));
    if (reply.json.isObject())
        co_return AccountDeletionRequest::fromJson(reply.object());
    // Without an object to read, only the id and the verdict are known; the names, the times and
    // the note stay unset.
    AccountDeletionRequest decided;
    decided.id = requestId;
    decided.status = approve ? QStringLiteral("APPROVED") : QStringLiteral("REJECTED");
    co_return decided;
}

const Provider<std::shared_ptr<StaffRequestRepository>> staffRequestRepositoryProvider(
    "staffRequestRepository",
    [](Ref &ref) { return std::make_shared<StaffRequestRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

// The status is captured by copy because the inner lambda may be called after this builder has
// returned, once a store is chosen.
const AsyncFamily<QList<StaffTicket>> staffTicketsProvider(
    "staffTickets", [](Ref &ref, const QString &status) {
        return loadForChosenStore<QList<StaffTicket>, StaffRequestRepository>(
            ref, staffRequestRepositoryProvider,
            [status](std::shared_ptr<StaffRequestRepository> repository, QString storeId) {
                return repository->fetchTickets(std::move(storeId), status);
            });
    });

const AsyncFamily<QList<AccountDeletionRequest>> deletionRequestsProvider(
    "deletionRequests", [](Ref &ref, const QString &status) {
        return loadForChosenStore<QList<AccountDeletionRequest>, StaffRequestRepository>(
            ref, staffRequestRepositoryProvider,
            [status](std::shared_ptr<StaffRequestRepository> repository, QString storeId) {
                return repository->fetchDeletionRequests(std::move(storeId), status);
            });
    });

// The whole family is invalidated, not one key: approving a ticket takes it out of the PENDING
// list and puts it into the APPROVED one, so more than one cached list is out of date.
void refreshStaffTickets(ProviderContainer &container)
{
    container.invalidate(staffTicketsProvider);
}

void refreshDeletionRequests(ProviderContainer &container)
{
    container.invalidate(deletionRequestsProvider);
}

namespace {
const AppResetListEntry staffRequestListsResetEntry{&staffTicketsProvider, &deletionRequestsProvider};
}  // namespace

}  // namespace quoven
