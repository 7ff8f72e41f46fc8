/*
 * Shows the tasks of a store with status pills, a button for a new task and a way to cancel one.
 * setFilter() picks the status, subscribe() listens to the provider for it, and the values go to
 * the view, whose builder keeps the list in m_tasks and lets rebuildBody() draw it as cards or a
 * table. Cancelling and assigning run as detached coroutines that may outlive the board, so they
 * check their place again after waiting. They do not edit the list themselves but call
 * refreshTasks().
 */
#include "payroll/ui/TaskBoard.h"

#include "payroll/TaskRepository.h"
#include "payroll/ui/NewTaskForm.h"
#include "payroll/ui/TaskBoardFaces.h"
#include "payroll/ui/TaskTexts.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "ui/ActionPlace.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/OutcomeHost.h"
#include "ui/PageRefresh.h"
#include "ui/router/KeptChoice.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcTaskBoard, "payroll.taskboard")

namespace {

constexpr int kTaskTableFrom = 600;
constexpr int kTaskTableWideFrom = 840;

// Picks the face for a width: 599 gives 0 (cards), 600 to 839 gives 1 (table), and 840 or more
// gives 2 (the table with its wide setting).
int taskFaceFor(int width)
{
    return width >= kTaskTableWideFrom ? 2 : width >= kTaskTableFrom ? 1 : 0;
}

using TaskBoardPlace = ActionPlace<TaskBoard>;

// Asks, marks the task as being cancelled, sends the request, reloads, unmarks and shows the
// outcome. The parameters are taken by value because the coroutine goes on after its caller has
// returned.
QCoro::Task<> runTaskCancel(TaskBoardPlace place, QString taskId, QString title)
{
    // The container is a plain pointer, so it is used only after `alive` has been checked, here
    // and again after each wait.
    if (!place.host || place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    const AppLocalizations texts = appTextsOf(*c);
    const QString quoted = u'"' + title + u'"';
    QCoro::Task<bool> asked = showConfirmDialog(
        place.host.widget(), texts, pickText(texts, QStringLiteral("Huỷ việc"), QStringLiteral("Cancel task")),
        pickText(texts, QStringLiteral("Huỷ việc này?"), QStringLiteral("Cancel this task?")),
        pickText(texts, QStringLiteral("Huỷ ") + quoted + QStringLiteral("? Người được giao sẽ không nhận / báo xong được nữa."),
                 QStringLiteral("Cancel ") + quoted + QStringLiteral("? Nobody will be able to take or finish it any more.")),
        true);
    const bool confirmed = co_await std::move(asked);
    // The set is checked a second time because cancelStaffTask() looked at it before the question
    // opened; the same task may have been confirmed elsewhere on the board since.
    if (!confirmed || !place.page || place.alive.expired() || place.page->cancelling().contains(taskId))
        co_return;
    place.page->setCancelling(taskId, true);
    std::exception_ptr failure;
    // Whatever goes wrong is caught here: this runs detached, where an
    // escaping failure would end the program, and the button must come back.
    try {
        const QString storeId = c->read(currentStoreIdProvider);
        // The shared pointer keeps the repository alive while the request is awaited.
        const std::shared_ptr<TaskRepository> repository = c->read(taskRepositoryProvider);
        QCoro::Task<std::optional<StaffTask>> sent = repository->cancelTask(storeId, taskId);
        co_await std::move(sent);
    } catch (...) {
        // Only kept here, because the reload and the release of the button below have to happen on
        // both paths before the outcome is shown.
        failure = std::current_exception();
    }
    if (place.alive.expired())
        co_return;
    // Reloaded either way: a task finished meanwhile shows its new status.
    refreshTasks(*c);
    if (failure)
        qCInfo(lcTaskBoard).noquote() << "[tasks] huỷ việc không thành công:" << taskId;
    // The page may have closed during the request. The reload has been started by then; only the
    // button and the dialog are skipped.
    if (!place.page)
        co_return;
    place.page->setCancelling(taskId, false);
    if (!place.host)
        co_return;
    if (failure)
        openResultDialog(place.host.widget(), texts, false, taskErrorMessage(failure, texts), {}, false);
    else
        openResultDialog(place.host.widget(), texts, true,
                         pickText(texts, QStringLiteral("Đã huỷ việc."), QStringLiteral("Task cancelled.")), {}, false);
}

QCoro::Task<> runNewTask(TaskBoardPlace place)
{
    if (!place.host || place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    QCoro::Task<bool> form = showNewTaskForm(place.host.widget(), *c);
    const bool given = co_await std::move(form);
    // A form that returns false ends here, with no reload and no message.
    if (!given || !place.page || place.alive.expired())
        co_return;
    // Comes before the check of the host, so the new task is loaded even when there is nowhere
    // left to show the message.
    refreshTasks(*c);
    if (!place.host)
        co_return;
    const AppLocalizations texts = appTextsOf(*c);
    openResultDialog(place.host.widget(), texts, true,
                     pickText(texts, QStringLiteral("Đã giao việc."), QStringLiteral("Task assigned.")), {}, false);
}


// setFilter() writes the chosen status here, and the constructor of the next board reads it back.
const KeptChoice keptTasksFilter(QStringLiteral("tasks.filter"));
}  // namespace

TaskBoard::TaskBoard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("task-board"));
    const QPointer<TaskBoard> self(this);
    ProviderContainer *c = &container;
    const AppLocalizations &t = m_texts;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 0);
    top->addStretch(1);
    auto *add = new AccentButton(pickText(t, QStringLiteral("Giao việc mới"), QStringLiteral("New task")), [self] {
        if (self)
            self->openNewTaskForm();
    });
    add->setIcon(AppIcon::plus);
    add->setObjectName(QStringLiteral("task-new"));
    top->addWidget(add);
    column->addLayout(top);
    column->addSpacing(12);

    auto *pills = new QWidget;
    auto *pillRow = new WrapLayout(8, pills);
    pillRow->setContentsMargins(16, 0, 16, 0);
    for (const TaskStatusFilter &option : taskStatusFilters(t)) {
        // Created without an action; setFilter() at the end of the constructor gives the pills
        // their handlers.
        auto *pill = new ChoicePill(option.label, option.key == m_filter, {});
        pill->setObjectName(QStringLiteral("task-filter-") + (option.key.isEmpty() ? QStringLiteral("ALL") : option.key));
        // setFilter() reads this key back to tell which status the pill stands for. An empty key
        // becomes ALL in the object name only.
        pill->setProperty("filter", option.key);
        m_pills.append(pill);
        pillRow->addWidget(pill);
    }
    column->addWidget(pills);
    column->addSpacing(10);

    // This callback invalidates only the provider of the filter chosen at the time it runs, while
    // the page refresh below covers every filter.
    AsyncViewSettings faces = friendlyAsyncSettings(t, [self, c] {
        if (self)
            c->invalidate(tasksProvider(self->m_filter));
    });
    faces.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> {
        return taskErrorMessage(error, t);
    };
    m_view = new AsyncValueView<QList<StaffTask>>(
        [self](const QList<StaffTask> &tasks, bool) -> QWidget * {
            if (!self)
                return new QWidget;
            // Kept so that a resize or a change in the cancelling set can redraw the list without
            // new data.
            self->m_tasks = tasks;
            auto *holder = new QWidget;
            auto *layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            self->m_bodyHolder = holder;
            // The previous body belongs to the previous holder. Clearing the pointer keeps
            // rebuildBody() from detaching and deleting it as if it were in the new one.
            self->m_body = nullptr;
            self->rebuildBody();
            return holder;
        },
        std::move(faces));
    m_view->setObjectName(QStringLiteral("task-view"));
    column->addWidget(m_view, 1);

    // Pull-to-refresh reloads every filter and completes at once.
    m_refresh = new PageRefresh(
        container,
        [self]() -> QCoro::Task<> {
            if (self)
                refreshTasks(self->m_container);
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    // Rebuilt by a language switch: the status the owner filtered by stays.
    setFilter(keptTasksFilter.carryOver(this).toString());
    // setFilter() subscribes only when the status changes, so if the kept status equals the
    // initial one, this call makes the first subscription.
    subscribe();
}

// Updates all the pills even when the status is unchanged, because the constructor relies on this
// call to set their selection and handlers. Only the subscription depends on a real change.
void TaskBoard::setFilter(const QString &status)
{
    const bool changed = status != m_filter;
    m_filter = status;
    keptTasksFilter.keep(this, status);
    const QPointer<TaskBoard> self(this);
    for (ChoicePill *pill : m_pills) {
        const QString key = pill->property("filter").toString();
        pill->setSelected(key == status);
        // The chosen pill is inert.
        pill->setOnPressed(key == status ? std::function<void()>() : std::function<void()>([self, key] {
            if (self)
                self->setFilter(key);
        }));
    }
    if (changed)
        subscribe();
}

void TaskBoard::subscribe()
{
    const QPointer<TaskBoard> self(this);
    // m_sub holds one subscription at a time, so assigning it replaces the one for the previous
    // filter.
    m_sub = m_container.listen(
        tasksProvider(m_filter),
        [self](const AsyncValue<QList<StaffTask>> &value) {
            if (self)
                self->m_view->setValue(value);
        },
        true);
}

void TaskBoard::setCancelling(const QString &id, bool running)
{
    // A call that changes nothing stops here and spares a rebuild. Otherwise the set is updated
    // first, since the rebuilt body is given m_cancelling to draw from.
    if (running == m_cancelling.contains(id))
        return;
    if (running)
        m_cancelling.insert(id);
    else
        m_cancelling.remove(id);
    rebuildBody();
}

void TaskBoard::cancelStaffTask(const StaffTask &task)
{
    if (m_cancelling.contains(task.id))
        return;
    const TaskBoardPlace place(this, m_container);
    // Copied because `task` is a reference, and the list it may come from can be replaced while
    // the question is open.
    const QString id = task.id;
    const QString title = task.title;
    // The lambda is not a coroutine itself: it passes its captures by value to runTaskCancel(),
    // whose frame holds its own copies while suspended.
    runDetached([place, id, title]() { return runTaskCancel(place, id, title); }, QStringLiteral("[tasks] huỷ việc"));
}

void TaskBoard::openNewTaskForm()
{
    const TaskBoardPlace place(this, m_container);
    runDetached([place]() { return runNewTask(place); }, QStringLiteral("[tasks] giao việc mới"));
}

void TaskBoard::rebuildBody()
{
    // Until the first list has arrived there is no holder, and a resize has nothing to redraw.
    if (!m_bodyHolder)
        return;
    // Out of the page at once (a look-up must not find the old face), freed
    // later: the event that rebuilt it may come from inside it.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // Has to be set before buildBody(), which chooses the face from m_face.
    m_face = taskFaceFor(width());
    m_body = buildBody();
    m_bodyHolder->layout()->addWidget(m_body);
}

QWidget *TaskBoard::buildBody()
{
    if (m_tasks.isEmpty()) {
        auto *empty = new EmptyState(pickText(m_texts, QStringLiteral("Chưa có việc nào."), QStringLiteral("No tasks yet.")),
                                     AppIcon::list, true);
        empty->setObjectName(QStringLiteral("task-empty"));
        return empty;
    }
    const QPointer<TaskBoard> self(this);
    TaskFaceSettings settings{m_texts, m_cancelling,
                              [self](const StaffTask &task) {
                                  if (self)
                                      self->cancelStaffTask(task);
                              },
                              m_face == 2};
    // Faces 1 and 2 share taskTable() and differ only in the last setting above, which is true for
    // face 2.
    return m_face == 0 ? taskCardList(m_tasks, settings) : taskTable(m_tasks, settings);
}

void TaskBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when a threshold is crossed: from 700 to 800 px the face stays 1, from 800 to
    // 850 it goes from 1 to 2.
    if (taskFaceFor(event->size().width()) != m_face)
        rebuildBody();
}

}  // namespace quoven
