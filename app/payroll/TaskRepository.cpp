/*
 * Fetches, creates and cancels the staff tasks of a store and offers the list as a provider keyed
 * by status. A read goes from tasksProvider through loadForChosenStore to fetchTasks, which checks
 * the reply's shape before reading the records. Writes go straight to the repository and do not
 * reload the list themselves; refreshTasks does that.
 */
#include "payroll/TaskRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/StoreScopedLoad.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

namespace quoven {

Q_LOGGING_CATEGORY(lcTasks, "payroll.tasks")

namespace {

// Built outside the coroutines: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QString tasksPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"tasks"});
}

QString taskCancelPath(const QString &storeId, const QString &taskId)
{
    return apiPath({u"stores", storeId, u"tasks", taskId, u"cancel"});
}

QueryItems taskStatusQuery(const QString &status)
{
    QueryItems query;
    // An empty status adds no query item at all, so the key "" of tasksProvider asks for the list
    // without a filter.
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    return query;
}

// The server has done what was asked once it answers 2xx: a reply of
// another shape must not turn that into a failure (the owner would cancel
// again, or give the task twice).
std::optional<StaffTask> taskOfWriteReply(const ApiReply &reply, const char *what)
{
    if (!reply.json.isObject()) {
        qCInfo(lcTasks).noquote() << "[tasks]" << what << "answered without a task";
        return std::nullopt;
    }
    try {
        return StaffTask::fromJson(reply.object());
    } catch (const RecordParseFailure &failure) {
        // Catches the parse failure alone. A failed request is thrown by the awaited post, before
        // this function is reached, and so still gets to the caller.
        qCInfo(lcTasks).noquote() << "[tasks]" << what << "answered with an unreadable task:" << failure.what();
        return std::nullopt;
    }
}

}  // namespace

TaskRepository::TaskRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<StaffTask>> TaskRepository::fetchTasks(QString storeId, QString status)
{
    // The local copy of the shared pointer lives in the coroutine frame and keeps the client alive
    // through the wait, even if this repository is destroyed meanwhile.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(tasksPath(storeId), taskStatusQuery(status));
    if (!reply.json.isObject())
        co_return QList<StaffTask>{};
    const QJsonValue list = reply.object().value(QStringLiteral("tasks"));
    if (list.isUndefined() || list.isNull())
        co_return QList<StaffTask>{};
    // A list of the wrong type is an error, unlike a missing or null one, so a malformed reply is
    // not shown as a store without tasks.
    if (!list.isArray())
        throw RecordParseFailure("tasks: the list is not an array");
    QList<StaffTask> tasks = recordListOf<StaffTask>(list.toArray(), "tasks");
    co_return tasks;
}

QCoro::Task<std::optional<StaffTask>> TaskRepository::cancelTask(QString storeId, QString taskId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // Built before the post, so a path that is refused throws while nothing has been sent.
    const QString path = taskCancelPath(storeId, taskId);
    const ApiReply reply = co_await client->post(path);
    co_return taskOfWriteReply(reply, "cancel");
}

QCoro::Task<std::optional<StaffTask>> TaskRepository::createTask(QString storeId, QByteArray body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = tasksPath(storeId);
    const ApiReply reply =
        co_await client->post(path, RequestBody::bytes(std::move(body), QByteArrayLiteral("application/json")));
    co_return taskOfWriteReply(reply, "create");
}

const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider(
    "taskRepository", [](Ref &ref) { return std::make_shared<TaskRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const AsyncFamily<QList<StaffTask>> tasksProvider("tasks", [](Ref &ref, const QString &status) {
    return loadForChosenStore<QList<StaffTask>, TaskRepository>(
        ref, taskRepositoryProvider, [status](std::shared_ptr<TaskRepository> repository, QString storeId) {
            // The shared pointer is a parameter of this lambda, which returns as soon as
            // fetchTasks suspends. The fetch therefore relies on its own copy of the client and on
            // arguments taken by value.
            return repository->fetchTasks(std::move(storeId), status);
        });
});

void refreshTasks(ProviderContainer &container)
{
    // Names the whole family and not one key, so "" and the single statuses are reloaded together.
    container.invalidate(tasksProvider);
}

namespace {
const AppResetListEntry tasksResetEntry{&tasksProvider};
}  // namespace

}  // namespace quoven
