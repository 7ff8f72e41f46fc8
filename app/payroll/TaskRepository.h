#pragma once

#include "payroll/StaffTask.h"
#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;
class ProviderContainer;

// The store's staff tasks, under "/stores/{id}/tasks" (not the HR base).
// The server checks "tasks.manage" (403 without it). Failures propagate.
class TaskRepository
{
public:
    explicit TaskRepository(std::shared_ptr<ApiClient> client);

    // GET, with "status" only when it is not empty. An object reply's
    // "tasks" list (missing: none), each element read as a StaffTask; any
    // other reply is an empty list.
    QCoro::Task<QList<StaffTask>> fetchTasks(QString storeId, QString status);
    // POST ".../tasks/{task}/cancel" without a body. An empty id is refused
    // before anything is sent (InvalidPathSegment). Any 2xx is the task
    // cancelled: the reply is read when it is a task, and an unexpected
    // shape only gives none.
    QCoro::Task<std::optional<StaffTask>> cancelTask(QString storeId, QString taskId);
    // POST ".../tasks" with the body as sent (newTaskBodyText); any 2xx is
    // the task given, read as leniently as a cancel's answer.
    QCoro::Task<std::optional<StaffTask>> createTask(QString storeId, QByteArray body);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider;

// The store's tasks keyed by a status filter ("" for all), in the reply's
// order. Stays loading while no store is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<StaffTask>> tasksProvider;

// Reloads every filter of the task list.
void refreshTasks(ProviderContainer &container);

}  // namespace quoven
