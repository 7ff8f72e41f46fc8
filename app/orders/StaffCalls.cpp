/*
 * Keeps the store's list of open staff calls, marks calls as handled and turns live messages into
 * toasts. The list starts from a server request and is then changed by live events and by
 * handleStaffCall, which drops the table's calls once the server has answered. Since these can
 * overlap, each change of the list raises a load generation, and a reply that returns under an
 * older generation is thrown away. The list reply and the live events go through the same parser,
 * while alerts read the message themselves and need less of it.
 */
#include "orders/StaffCalls.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "desktop/LocalNotifier.h"
#include "core/net/RecordFields.h"
#include "orders/StaffCallLog.h"

#include <QJsonArray>
#include <algorithm>

namespace quoven {

namespace {

// A missing key, null or a number all become "", so callers have a single case to test.
QString staffCallTextField(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

// A reply of the wrong shape gives an empty list, not a failure, and an item that cannot be parsed
// is left out without losing the others. The server's order is kept.
QList<StaffCall> staffCallsFromReply(const QJsonValue &reply)
{
    QList<StaffCall> calls;
    const QJsonValue items = reply.toObject().value(QLatin1String("items"));
    if (!reply.isObject() || !items.isArray())
        return calls;
    for (const QJsonValue &element : items.toArray()) {
        if (std::optional<StaffCall> call = parseStaffCall(element))
            calls.append(*call);
    }
    return calls;
}

// Works on its own copy of the list, so the state it was taken from changes only when the caller
// sets the result.
QList<StaffCall> withoutTable(QList<StaffCall> calls, const QString &tableId)
{
    calls.removeIf([&tableId](const StaffCall &call) { return call.tableId == tableId; });
    return calls;
}

}  // namespace

std::optional<StaffCall> parseStaffCall(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    StaffCall call;
    call.callId = staffCallTextField(json, QLatin1StringView("call_id"));
    call.tableId = staffCallTextField(json, QLatin1StringView("table_id"));
    // Both ids are required because the rest of the code depends on them: the call id detects
    // duplicates and names the call to the server, the table id decides which calls leave the
    // list.
    if (call.callId.isEmpty() || call.tableId.isEmpty())
        return std::nullopt;
    call.tableName = staffCallTextField(json, QLatin1StringView("table_name"));
    const QJsonValue reason = json.value(QLatin1String("reason"));
    // A reason that is missing or not a text leaves the default "HELP" in place; an unknown text
    // is kept as it came and is worded as a call for help later.
    if (reason.isString())
        call.reason = reason.toString();
    const QJsonValue calledAt = json.value(QLatin1String("called_at"));
    if (calledAt.isString())
        call.calledAt = recordfields::parseIsoTime(calledAt.toString());
    return call;
}

QString staffCallsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"staff-calls"});
}

QString staffCallHandlePath(const QString &storeId, const QString &callId)
{
    return apiPath({u"stores", storeId, u"staff-calls", callId, u"handle"});
}

QString staffCallReasonText(const AppLocalizations &texts, const QString &reason)
{
    if (reason == QLatin1String("ORDER"))
        return pickText(texts, QStringLiteral("Khách muốn gọi món"), QStringLiteral("Guest wants to order"));
    if (reason == QLatin1String("PAYMENT"))
        return pickText(texts, QStringLiteral("Khách muốn thanh toán"), QStringLiteral("Guest wants to pay"));
    return pickText(texts, QStringLiteral("Khách cần hỗ trợ"), QStringLiteral("Guest needs help"));
}

QString staffCallTitle(const AppLocalizations &texts, const QString &tableName)
{
    const QString name = tableName.isEmpty() ? QStringLiteral("—") : tableName;
    return pickText(texts, QStringLiteral("Bàn ") + name + QStringLiteral(" gọi nhân viên"),
                    QStringLiteral("Table ") + name + QStringLiteral(" is calling staff"));
}

QString staffCallDedupeKey(const QString &callId)
{
    return QStringLiteral("STAFF_CALL:") + callId;
}

// Keeps one entry per table in a first pass, then sorts. For T1 at 10:05, T2 without a time and T1
// at 10:02, the third call is older than the kept one and is dropped, and the result is T2, T1 at
// 10:05. Of two calls with equal times the one listed first stays.
QList<StaffCall> latestCallPerTable(const QList<StaffCall> &calls)
{
    QList<StaffCall> kept;
    for (const StaffCall &call : calls) {
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&call](const StaffCall &k) { return k.tableId == call.tableId; });
        if (same == kept.end()) {
            kept.append(call);
            continue;
        }
        // Only a call with a time replaces, and only an untimed or older one.
        if (call.calledAt && (!same->calledAt || *same->calledAt < *call.calledAt))
            *same = call;
    }
    // A call without a time sorts as the epoch, ahead of present-day times.
    const auto timeOf = [](const StaffCall &call) {
        return call.calledAt ? call.calledAt->toMSecsSinceEpoch() : qint64(0);
    };
    // Stable, so calls with equal times, and all those without one, keep the order in which their
    // tables were first listed.
    std::stable_sort(kept.begin(), kept.end(),
                     [&timeOf](const StaffCall &a, const StaffCall &b) { return timeOf(a) < timeOf(b); });
    return kept;
}

bool watchesOrdersOrTables(const QStringList &permissions)
{
    return permissions.contains(QLatin1String("tables")) || permissions.contains(QLatin1String("orders"));
}

// ---- the open list ----------------------------------------------------------

const NotifierProvider<StaffCallsNotifier> staffCallsProvider(
    "staffCalls",
    [](Ref &ref) {
        storeScopedKeepAlive(ref);
        // Store and permissions are both watched: a change of either builds a new notifier, which
        // is why the notifier can treat its store id as fixed.
        const QString storeId = ref.watch(currentStoreIdProvider);
        const bool permitted = watchesOrdersOrTables(ref.watch(permissionSetProvider));
        return std::make_unique<StaffCallsNotifier>(ref, storeId, permitted);
    },
    ProviderLifetime::autoDispose);

namespace {
const AppResetListEntry staffCallsResetEntry{&staffCallsProvider};
}  // namespace

StaffCallsNotifier::StaffCallsNotifier(Ref &ref, QString storeId, bool permitted)
    : Notifier(AsyncValue<QList<StaffCall>>{})
    , m_ref(ref)
    , m_storeId(std::move(storeId))
{
    if (m_storeId.isEmpty() || !permitted) {
        publish({});
        return;
    }
    runDetached([this] { return load(); }, QStringLiteral("[goi-nv] tải danh sách gọi nhân viên"));
}

StaffCallsNotifier::~StaffCallsNotifier() = default;

// Copies just the value, so the new notifier's own loading flag stays until load() finishes. A
// different store's calls are not taken over, and neither is anything when this notifier already
// has a value, such as the empty list published for a user without permission.
void StaffCallsNotifier::carryOver(const StaffCallsNotifier &previous)
{
    // A reload of the same store keeps the earlier calls on show (and open
    // to live changes) until the answer comes.
    if (previous.m_storeId != m_storeId || !previous.state().value || !state().isLoading || state().value)
        return;
    AsyncValue<QList<StaffCall>> kept = state();
    kept.value = previous.state().value;
    setState(std::move(kept));
}

// Fetches the list and stores it unless something newer has happened. Example: the request starts
// as generation 1, a table is served meanwhile and publish() makes it 2; the reply then finds 1 !=
// 2 and is dropped, so the served call does not come back.
QCoro::Task<> StaffCallsNotifier::load()
{
    const quint64 generation = ++m_loadGeneration;
    // The token, client and path are taken before the wait, because the notifier may be destroyed
    // while the request is under way.
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<ApiClient> client = m_ref.read(apiClientProvider);
    const QString path = staffCallsPath(m_storeId);
    std::optional<QList<StaffCall>> calls;
    std::exception_ptr failure;
    try {
        const ApiReply reply = co_await client->get(path);
        calls = staffCallsFromReply(reply.json);
    } catch (...) {
        // Held back instead of handled here, so a failure passes the same check for staleness as a
        // good reply.
        failure = std::current_exception();
    }
    // The order matters: the token is a local and may be tested at any time, but m_ref and
    // m_loadGeneration are members and can be read only once it shows that the notifier still
    // exists.
    if (alive.expired() || !m_ref.mounted() || generation != m_loadGeneration)
        co_return;  // a newer list owns the state
    AsyncValue<QList<StaffCall>> next = state();
    next.isLoading = false;
    // A failed reload sets the error and leaves the value, so calls already on show stay there
    // beside it.
    if (failure) {
        next.error = failure;
    } else {
        next.value = std::move(calls);
        next.error = nullptr;
    }
    setState(std::move(next));
}

// Replaces the whole state with a settled one, without error or loading. Raising the generation
// first keeps a reply still on its way from overwriting it.
void StaffCallsNotifier::publish(QList<StaffCall> calls)
{
    ++m_loadGeneration;
    setState(AsyncValue<QList<StaffCall>>{std::move(calls), nullptr, false});
}

// Edits a copy of the state and sets it once at the end. The messages that are ignored return
// before the generation is raised, so they do not cost a running load its result.
void StaffCallsNotifier::applyStaffCallEvent(const QJsonObject &message)
{
    const std::optional<QList<StaffCall>> &current = state().value;
    if (!current)
        return;
    const QString type = message.value(QLatin1String("type")).toString();
    AsyncValue<QList<StaffCall>> next = state();
    if (type == QLatin1String("STAFF_CALL")) {
        const std::optional<StaffCall> call = parseStaffCall(message);
        if (!call)
            return;
        // Compared by call id, so a message delivered twice adds one entry, while a second call
        // from the same table is listed as its own.
        const bool listed = std::any_of(current->begin(), current->end(),
                                        [&call](const StaffCall &c) { return c.callId == call->callId; });
        if (listed)
            return;
        next.value->append(*call);
    } else if (type == QLatin1String("STAFF_CALL_HANDLED")) {
        const QJsonValue tableId = message.value(QLatin1String("table_id"));
        if (!tableId.isString() || tableId.toString().isEmpty())
            return;
        // Removal goes by table, not by call id: one handled message clears all the table's calls.
        next.value = withoutTable(*next.value, tableId.toString());
    } else {
        return;
    }
    // A live change is newer than any answer still on its way.
    ++m_loadGeneration;
    setState(std::move(next));
}

void StaffCallsNotifier::removeCallsOfTable(const QString &tableId)
{
    publish(withoutTable(state().value.value_or(QList<StaffCall>{}), tableId));
}

// The call is taken by value because the caller's list may change during the request. With no
// store chosen it ends without a request and without an error.
QCoro::Task<> handleStaffCall(ProviderContainer &container, StaffCall call)
{
    const QString storeId = container.read(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_return;
    const std::weak_ptr<bool> alive = container.aliveToken();
    // The container can go away during the request, so after the wait the pointer is used only
    // once the token shows it is still there.
    ProviderContainer *c = &container;
    const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
    const QString path = staffCallHandlePath(storeId, call.callId);
    try {
        co_await client->post(path);
    } catch (const HttpFailure &failure) {
        // Handled meanwhile by someone else: the table is served all the same.
        if (apiErrorCode(failure.json) != QStringLiteral("STAFF_CALL_NOT_FOUND"))
            throw;
    }
    // After a switch of store the list belongs to the new one, and this call has no place in it.
    if (alive.expired() || c->read(currentStoreIdProvider) != storeId)
        co_return;
    if (c->exists(staffCallsProvider))
        c->notifier(staffCallsProvider).removeCallsOfTable(call.tableId);
}

// Requires just the call id, unlike parseStaffCall: a message without a table id still raises an
// alert, titled with "—" if the name is missing too, though it adds nothing to the list.
std::optional<StaffCallAlert> staffCallAlertFor(const AppLocalizations *texts, const QJsonObject &message)
{
    const QJsonValue callId = message.value(QLatin1String("call_id"));
    if (!callId.isString() || callId.toString().isEmpty())
        return std::nullopt;
    const AppLocalizations shown = texts ? *texts : AppLocalizationsVi();
    StaffCallAlert alert;
    alert.title = staffCallTitle(shown, staffCallTextField(message, QLatin1StringView("table_name")));
    const QJsonValue reason = message.value(QLatin1String("reason"));
    alert.body = staffCallReasonText(shown, reason.isString() ? reason.toString() : QString());
    alert.tag = staffCallDedupeKey(callId.toString());
    alert.route = QStringLiteral("/tables");
    return alert;
}

bool showStaffCallNotification(const AppLocalizations *texts, LocalNotifier &notifier, const QJsonObject &message)
{
    const std::optional<StaffCallAlert> alert = staffCallAlertFor(texts, message);
    if (!alert)
        return false;
    // Through the one notifier of every toast: its channel and sound, its
    // ids (the tag makes a second alert for the same call replace the
    // first) and its log when showing fails. Held by the run.
    const std::shared_ptr<LocalNotifier> held = notifier.shared_from_this();
    // The lambda owns copies of the alert and the notifier, because the detached run can outlast
    // this call and the caller's message.
    const StaffCallAlert shown = *alert;
    runDetached(
        [held, shown] {
            return held->showLocalNotification(shown.title, shown.body, shown.tag, shown.route,
                                               QStringLiteral("STAFF_CALL"));
        },
        QStringLiteral("[goi-nv] thông báo gọi nhân viên"));
    // True means that showing was started, not that the toast appeared.
    return true;
}

}  // namespace quoven
