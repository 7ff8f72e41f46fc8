/*
 * Collects a new task in a draft, checks it and sends it to the store's task repository. The title
 * and description stay in their fields until draft() reads them, while the target, priority, due
 * time and shift day are written to m_draft as they change. The target and due rows are rebuilt
 * inside fixed holder widgets whenever their shape changes, and the target row listens to the
 * provider of the chosen kind. Sending runs as detached work, so callbacks and coroutines check
 * that the form still exists before touching it. The dialog closes with true only after the task
 * was created; a failure is shown in the form, which stays open.
 */
#include "payroll/ui/NewTaskForm.h"

#include "payroll/TaskRepository.h"
#include "payroll/ui/TaskTexts.h"
#include "attendance/ShiftTemplates.h"
#include "staff/Positions.h"
#include "staff/StaffAccount.h"
#include "staff/StaffRepository.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"
#include "ui/ScrollIntoView.h"
#include "ui/WrapLayout.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcNewTask, "payroll.newtask")

namespace {

// Used when a due day is picked before any due time exists, and when the hour select reports no
// valid value.
constexpr int kDefaultDueHour = 18;

// One kind's list as the picker shows it: data (the items kept), its
// failure, or neither yet.
struct TaskTargetList
{
    bool hasData = false;
    // May be set together with data; the picker then shows the data and leaves the error out.
    std::exception_ptr error;
    QList<SelectItem> items;
};

// Turns a provider's state into picker rows: `keep` filters the elements and `item` makes a row of
// each one kept. With three shifts of which one is active, the list has one row.
template<class T, class Keep, class Item>
TaskTargetList taskTargetListOf(const AsyncValue<QList<T>> &value, Keep keep, Item item)
{
    TaskTargetList list;
    list.error = value.error;
    if (!value.value)
        return list;
    // Set even if the filter drops every element, so the picker can tell an empty list from one
    // that has not arrived.
    list.hasData = true;
    for (const T &element : *value.value) {
        if (keep(element))
            list.items.append(item(element));
    }
    return list;
}

// The words that differ between target kinds: the select's label and the sentence shown when no
// item is left to choose.
struct TaskTargetTexts
{
    QString label;
    QString empty;
};

// Out of the form at once, freed later: the press or the choice that
// replaced it may still be running inside it.
void retireWidget(QWidget *widget)
{
    widget->hide();
    // Without a parent the widget also leaves the holder's layout, so it does not share the space
    // with its replacement until the event loop deletes it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace

// Lays out the fixed parts and puts empty holders where the target and due rows belong, so later
// rebuilds keep their place in the column. The three calls at the end fill those holders and give
// the pills their handlers.
NewTaskForm::NewTaskForm(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("new-task-form"));
    const AppLocalizations &t = m_texts;
    // The shift's day starts as today, read once when the form opens.
    m_draft.workDate = storeToday();
    const QPointer<NewTaskForm> self(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    AppTextField::Settings title;
    title.label = pickText(t, QStringLiteral("Tiêu đề việc"), QStringLiteral("Task title"));
    title.maxChars = kTaskTitleMaxChars;
    title.autofocus = true;
    title.key = QStringLiteral("task-title-field");
    title.container = &container;
    m_title = new AppTextField(title);
    column->addWidget(m_title);

    AppTextField::Settings description;
    description.label = pickText(t, QStringLiteral("Mô tả (không bắt buộc)"), QStringLiteral("Description (optional)"));
    description.maxChars = kTaskDescriptionMaxChars;
    description.maxLines = 5;
    description.minLines = 3;
    description.key = QStringLiteral("task-description-field");
    description.container = &container;
    m_description = new AppTextField(description);
    column->addWidget(m_description);

    column->addWidget(plainLabel(pickText(t, QStringLiteral("Giao cho"), QStringLiteral("Assign to")), 14, 700,
                                 palette::ink));
    auto *kinds = new QWidget;
    auto *kindRow = new WrapLayout(8, kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    // These keys go into the draft as targetKind, and rebuildTarget() compares against the same
    // texts, so a changed key has to change in both places.
    const QList<QPair<QString, QString>> kindLabels{
        {QStringLiteral("STAFF"), pickText(t, QStringLiteral("Một nhân viên"), QStringLiteral("A staff member"))},
        {QStringLiteral("SHIFT"),
         pickText(t, QStringLiteral("Người của một ca"), QStringLiteral("Whoever is on a shift"))},
        {QStringLiteral("POSITION"), pickText(t, QStringLiteral("Một vị trí"), QStringLiteral("A position"))},
    };
    for (const auto &[kind, label] : kindLabels) {
        const QString key = kind;
        // Built without a handler; setTargetKind() decides which pills react to a press.
        auto *pill = new ChoicePill(label, key == m_draft.targetKind, {}, true);
        pill->setObjectName(QStringLiteral("task-kind-") + key);
        // Lets setTargetKind() find a pill's kind from the pill itself, without relying on the
        // order of the list.
        pill->setProperty("kind", key);
        m_kindPills.append(pill);
        kindRow->addWidget(pill);
    }
    column->addWidget(kinds);

    m_targetHolder = new QWidget;
    auto *targetColumn = new QVBoxLayout(m_targetHolder);
    targetColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_targetHolder);

    auto *priorities = new QWidget;
    auto *priorityRow = new WrapLayout(8, priorities);
    priorityRow->setContentsMargins(0, 0, 0, 0);
    // The order matters: setUrgent() takes the pill at index 1 as the urgent one.
    for (const bool urgent : {false, true}) {
        auto *pill = new ChoicePill(urgent ? pickText(t, QStringLiteral("Gấp"), QStringLiteral("Urgent"))
                                           : pickText(t, QStringLiteral("Thường"), QStringLiteral("Normal")),
                                    urgent == m_draft.urgent, {}, true);
        pill->setObjectName(urgent ? QStringLiteral("task-priority-urgent") : QStringLiteral("task-priority-normal"));
        m_priorityPills.append(pill);
        priorityRow->addWidget(pill);
    }
    column->addWidget(priorities);

    m_dueHolder = new QWidget;
    auto *dueColumn = new QVBoxLayout(m_dueHolder);
    dueColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_dueHolder);

    m_errorLabel = wrappedLabel(QString(), appFont(13, 600), palette::errorText);
    m_errorLabel->setObjectName(QStringLiteral("task-form-error"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [self] {
        if (!self)
            return;
        // The route is looked up at the press because the form is constructed before it is placed
        // in a dialog. Outside a dialog the press has no effect.
        if (DialogRoute *route = DialogRoute::enclosing(self))
            route->closeWith(false);
    });
    cancel->setObjectName(QStringLiteral("task-form-cancel"));
    m_cancel = cancel;
    m_assign = new AccentButton(pickText(t, QStringLiteral("Giao việc"), QStringLiteral("Assign")), [self] {
        if (self)
            self->submitNewTask();
    });
    m_assign->setObjectName(QStringLiteral("task-form-assign"));
    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addStretch(1);
    actionRow->addWidget(cancel);
    actionRow->addWidget(m_assign);
    column->addWidget(actions);
    offerDialogActions(this, {cancel, m_assign}, actions);

    // Passing the draft's own kind counts as no change, so the target is not cleared, but the
    // block is still built because m_target is empty at this point.
    setTargetKind(m_draft.targetKind);
    setUrgent(false);
    rebuildDue();
}

// Combines the stored choices with the text currently in the two fields. m_draft alone does not
// carry what was typed, so validation and sending must start from this copy.
NewTaskDraft NewTaskForm::draft() const
{
    NewTaskDraft d = m_draft;
    d.title = m_title->text();
    d.description = m_description->text();
    return d;
}

// Marks the matching pill and rewires all of them: the selected pill gets an empty handler, so
// pressing it again neither clears the target nor rebuilds the list, while the others call back
// here with their own kind.
void NewTaskForm::setTargetKind(const QString &kind)
{
    const bool changed = kind != m_draft.targetKind;
    m_draft.targetKind = kind;
    // Another kind clears the chosen target; the shift's day stays.
    if (changed)
        m_draft.targetId.clear();
    const QPointer<NewTaskForm> self(this);
    for (ChoicePill *pill : m_kindPills) {
        const QString key = pill->property("kind").toString();
        pill->setSelected(key == kind);
        pill->setOnPressed(key == kind ? std::function<void()>() : std::function<void()>([self, key] {
            if (self)
                self->setTargetKind(key);
        }));
    }
    if (changed || !m_target)
        rebuildTarget();
}

// Called from the target select, which already shows the new choice, so only the draft changes.
void NewTaskForm::setTargetId(const QString &id)
{
    m_draft.targetId = id;
}

// Works like setTargetKind(): the pill already selected gets no handler, and the other one
// switches the priority. No row depends on the priority, so nothing is rebuilt.
void NewTaskForm::setUrgent(bool urgent)
{
    m_draft.urgent = urgent;
    const QPointer<NewTaskForm> self(this);
    for (qsizetype i = 0; i < m_priorityPills.size(); ++i) {
        const bool pillUrgent = i == 1;
        ChoicePill *pill = m_priorityPills.at(i);
        pill->setSelected(pillUrgent == urgent);
        pill->setOnPressed(pillUrgent == urgent ? std::function<void()>() : std::function<void()>([self, pillUrgent] {
            if (self)
                self->setUrgent(pillUrgent);
        }));
    }
}

// Changes the day but keeps the hour already chosen, with minutes at zero. A due time of 20:00 on
// the 3rd moved to the 5th becomes 20:00 on the 5th; with no due time yet it becomes 18:00. The
// row is rebuilt because the hour select and the clear button exist only once a due time is set.
void NewTaskForm::pickDueDay(const QDate &day)
{
    const int hour = m_draft.due ? toStoreTime(*m_draft.due).time().hour() : kDefaultDueHour;
    m_draft.due = storeMoment(day, QTime(hour, 0));
    rebuildDue();
}

void NewTaskForm::setDueHour(int hour)
{
    if (!m_draft.due)
        return;
    // The day is read back in store time before the new hour is applied, so the machine's own time
    // zone cannot move the due time to a neighbouring day.
    m_draft.due = storeMoment(toStoreTime(*m_draft.due).date(), QTime(hour, 0));
    // Called from the hour select's own change: the row stays, only the
    // button's text follows.
    if (m_duePick)
        m_duePick->setText(pickText(m_texts, QStringLiteral("Hạn "), QStringLiteral("Due ")) + taskTimeText(*m_draft.due));
}

// Rebuilding also removes the hour select and the clear button, leaving only the button that sets
// a due time.
void NewTaskForm::clearDue()
{
    m_draft.due.reset();
    rebuildDue();
}

// The day is kept for every kind, but only the shift block displays it, so other kinds need no
// rebuild. The chosen shift stays selected because the new select looks it up by targetId.
void NewTaskForm::setWorkDate(const QDate &day)
{
    m_draft.workDate = day;
    if (m_draft.targetKind == u"SHIFT")
        rebuildTarget();
}

// Replaces the whole target block for the current kind. The old listener and block go first, and
// the new block is in place before listening starts, so any state delivered has a picker to land
// in.
void NewTaskForm::rebuildTarget()
{
    m_targetList = Subscription();
    if (m_target)
        retireWidget(m_target);
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("task-target-block"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Kept apart from the block's own column so that a new list state can clear the picker without
    // removing the shift's date button below it.
    auto *picker = new QWidget;
    auto *pickerColumn = new QVBoxLayout(picker);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(picker);
    m_target = block;
    m_targetHolder->layout()->addWidget(block);

    const AppLocalizations &t = m_texts;
    const QString kind = m_draft.targetKind;
    const QPointer<NewTaskForm> self(this);
    const QPointer<QWidget> into(picker);
    TaskTargetTexts texts;
    // Shows one state of the kind's list in the picker's place.
    const auto show = [self, into](const TaskTargetList &list, const TaskTargetTexts &words) {
        if (!self || !into)
            return;
        clearLayoutWidgets(into->layout());
        const AppLocalizations &t = self->m_texts;
        // Without data there is either an error to explain or nothing yet, which shows the waiting
        // line. Once data exists, a later error does not replace the list.
        if (!list.hasData) {
            QLabel *face = list.error
                               ? wrappedLabel(taskErrorMessage(list.error, t), appFont(13, 500), palette::errorText)
                               : wrappedLabel(pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"),
                                                       QStringLiteral("Connection lost. Retrying…")),
                                              appFont(13, 500), palette::muted);
            face->setObjectName(list.error ? QStringLiteral("task-target-error")
                                           : QStringLiteral("task-target-waiting"));
            into->layout()->addWidget(face);
            return;
        }
        if (list.items.isEmpty()) {
            QLabel *empty = wrappedLabel(words.empty, appFont(13, 500), palette::muted);
            empty->setObjectName(QStringLiteral("task-target-empty"));
            into->layout()->addWidget(empty);
            return;
        }
        // Stays an invalid QVariant when the draft's id matches no item, as after a change of
        // kind, so the select is given no choice.
        QVariant selected;
        for (const SelectItem &item : list.items) {
            if (item.value.toString() == self->m_draft.targetId)
                selected = item.value;
        }
        AppComboBox::Settings select;
        select.items = list.items;
        select.selected = selected;
        select.label = words.label;
        select.onChanged = [self](const QVariant &value) {
            if (self)
                self->setTargetId(value.toString());
        };
        auto *box = new AppComboBox(select);
        box->setObjectName(QStringLiteral("task-target-select"));
        into->layout()->addWidget(box);
    };
    if (kind == u"SHIFT") {
        texts = {pickText(t, QStringLiteral("Ca"), QStringLiteral("Shift")),
                 pickText(t, QStringLiteral("Chưa có ca nào đang bật — tạo ca ở Nhân sự › Lịch ca."),
                          QStringLiteral("No active shifts — create one in HR › Schedule."))};
        m_targetList = m_container.listen(
            shiftTemplatesProvider,
            [show, texts](const AsyncValue<QList<ShiftTemplate>> &value) {
                // Inactive shifts are left out. The start time follows the name in brackets, which
                // helps tell shifts with similar names apart.
                show(taskTargetListOf(
                         value, [](const ShiftTemplate &s) { return s.isActive; },
                         [](const ShiftTemplate &s) {
                             return SelectItem{s.id, s.name + QStringLiteral(" (") + s.startTime + u')'};
                         }),
                     texts);
            },
            true);
        auto *date = new SecondaryButton(pickText(t, QStringLiteral("Ngày: "), QStringLiteral("Date: "))
                                             + m_draft.workDate.toString(QStringLiteral("dd/MM/yyyy")),
                                         [self] {
                                             if (self)
                                                 self->pickTaskShiftDate();
                                         });
        date->setObjectName(QStringLiteral("task-shift-date"));
        column->addWidget(date, 0, Qt::AlignLeft);
    } else if (kind == u"POSITION") {
        texts = {pickText(t, QStringLiteral("Vị trí"), QStringLiteral("Position")),
                 pickText(t, QStringLiteral("Chưa có vị trí nào — tạo ở Nhân sự."),
                          QStringLiteral("No positions yet — create one in HR."))};
        m_targetList = m_container.listen(
            positionsProvider,
            [show, texts](const AsyncValue<QList<Position>> &value) {
                // Positions are not filtered: each one in the list can receive a task.
                show(taskTargetListOf(
                         value, [](const Position &) { return true; },
                         [](const Position &p) { return SelectItem{p.id, p.name}; }),
                     texts);
            },
            true);
    } else {
        // Any kind other than SHIFT and POSITION lands here and lists the active staff accounts.
        texts = {pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Staff member")),
                 pickText(t, QStringLiteral("Quán chưa có nhân viên nào đang hoạt động."),
                          QStringLiteral("No active staff yet."))};
        m_targetList = m_container.listen(
            staffAccountsProvider,
            [show, texts](const AsyncValue<QList<StaffAccount>> &value) {
                show(taskTargetListOf(
                         value, [](const StaffAccount &a) { return a.isActive; },
                         [](const StaffAccount &a) { return SelectItem{a.id, a.fullName}; }),
                     texts);
            },
            true);
    }
}

// Draws the due row from m_draft.due: one button when there is no due time, and an hour select and
// a clear button beside it when there is. m_duePick must point at the new button, because
// setDueHour() updates its text without a rebuild.
void NewTaskForm::rebuildDue()
{
    if (m_due)
        retireWidget(m_due);
    const AppLocalizations &t = m_texts;
    const QPointer<NewTaskForm> self(this);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("task-due-row"));
    auto *wrap = new WrapLayout(8, row);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QString dueText = m_draft.due ? pickText(t, QStringLiteral("Hạn "), QStringLiteral("Due ")) + taskTimeText(*m_draft.due)
                                        : pickText(t, QStringLiteral("Đặt hạn chót"), QStringLiteral("Set a due time"));
    auto *pick = new SecondaryButton(dueText, [self] {
        if (self)
            self->pickTaskDueDate();
    });
    pick->setObjectName(QStringLiteral("task-due-pick"));
    m_duePick = pick;
    wrap->addWidget(pick);
    if (m_draft.due) {
        AppComboBox::Settings hours;
        // The item's value is the plain hour and its text is padded to two digits, so 7 is shown
        // as 07:00.
        for (int hour = 0; hour < 24; ++hour)
            hours.items.append({hour, QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'))});
        hours.selected = toStoreTime(*m_draft.due).time().hour();
        hours.expand = false;
        hours.onChanged = [self](const QVariant &value) {
            if (self)
                self->setDueHour(value.isValid() ? value.toInt() : kDefaultDueHour);
        };
        auto *select = new AppComboBox(hours);
        select->setObjectName(QStringLiteral("task-due-hour"));
        select->setMinimumWidth(120);
        wrap->addWidget(select);
        auto *clear = new SecondaryButton(pickText(t, QStringLiteral("Bỏ hạn"), QStringLiteral("No due time")), [self] {
            if (self)
                self->clearDue();
        });
        clear->setObjectName(QStringLiteral("task-due-clear"));
        wrap->addWidget(clear);
    }
    m_due = row;
    m_dueHolder->layout()->addWidget(row);
}

// Opens the calendar at the current due day, or at the store's today when none is set, with today
// as the first day. The day goes through pickDueDay(), which keeps the chosen hour.
void NewTaskForm::pickTaskDueDate()
{
    const QPointer<NewTaskForm> self(this);
    const AppLocalizations texts = m_texts;
    const QDate first = storeToday();
    const QDate initial = m_draft.due ? toStoreTime(*m_draft.due).date() : storeToday();
    runDetached(
        [self, texts, first, initial]() -> QCoro::Task<> {
            QCoro::Task<std::optional<QDate>> asked = showDatePickDialog(
                self, texts, first, initial, pickText(texts, QStringLiteral("Hạn chót"), QStringLiteral("Due date")));
            const std::optional<QDate> day = co_await std::move(asked);
            // Closing the calendar without a day leaves the due time as it was.
            if (day && self)
                self->pickDueDay(*day);
        },
        QStringLiteral("[tasks] chọn hạn chót"));
}

// Same flow as the due date, but the calendar opens at the draft's work day, which has had a value
// since the constructor.
void NewTaskForm::pickTaskShiftDate()
{
    const QPointer<NewTaskForm> self(this);
    const AppLocalizations texts = m_texts;
    const QDate first = storeToday();
    const QDate initial = m_draft.workDate;
    runDetached(
        [self, texts, first, initial]() -> QCoro::Task<> {
            QCoro::Task<std::optional<QDate>> asked = showDatePickDialog(
                self, texts, first, initial, pickText(texts, QStringLiteral("Ngày của ca"), QStringLiteral("Shift date")));
            const std::optional<QDate> day = co_await std::move(asked);
            if (day && self)
                self->setWorkDate(*day);
        },
        QStringLiteral("[tasks] chọn ngày của ca"));
}

// Passing no value empties and hides the line, which submitNewTask() does before each send so an
// old message does not stay beside a new attempt.
void NewTaskForm::setError(const std::optional<QString> &error)
{
    m_error = error;
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
    // In a short window the dialog's body scrolls: the line under the
    // pickers is brought into view rather than left below the fold.
    if (error)
        scrollIntoViewSoon(m_errorLabel);
}

void NewTaskForm::setBusy(bool busy)
{
    m_busy = busy;
    // Off while sending: the task must not be given twice.
    const QPointer<NewTaskForm> self(this);
    // An empty handler turns the button off and the real one turns it back on. submitNewTask()
    // tests m_busy as well, which covers calls that do not come through this button.
    m_assign->setOnPressed(busy ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->submitNewTask();
    }));
}

// Takes one snapshot of the draft, then validates and encodes that same snapshot, so edits made
// while sending cannot change the body. An invalid draft stops here with its message and never
// sets the busy state.
void NewTaskForm::submitNewTask()
{
    if (m_busy)
        return;
    const NewTaskDraft d = draft();
    if (const std::optional<QString> error = newTaskDraftError(d, appClock().now(), m_texts)) {
        setError(error);
        return;
    }
    setError(std::nullopt);
    setBusy(true);
    const QPointer<NewTaskForm> self(this);
    ProviderContainer *c = &m_container;
    const QByteArray body = newTaskBodyText(d);
    runDetached([self, c, body]() { return send(self, c, body); }, QStringLiteral("[tasks] giao việc"));
}

// Works without `this`: the guarded pointer, the container pointer and the body are parameters
// held by the coroutine itself, so it can finish after the form is closed.
QCoro::Task<> NewTaskForm::send(QPointer<NewTaskForm> self, ProviderContainer *container, QByteArray body)
{
    // Taken before the wait so that, afterwards, an expired token shows the container is gone
    // without touching it.
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    std::exception_ptr failure;
    // Every failure stays in the form: one escaping this detached work would
    // end the program, and the busy state must clear either way.
    try {
        const std::shared_ptr<TaskRepository> repository = container->read(taskRepositoryProvider);
        const QString storeId = container->read(currentStoreIdProvider);
        QCoro::Task<std::optional<StaffTask>> sent = repository->createTask(storeId, body);
        co_await std::move(sent);
    } catch (...) {
        // Kept rather than handled here, because the message may be shown only after the checks
        // below.
        failure = std::current_exception();
    }
    // Only the form's reaction is dropped at this point; the request has already ended, and the
    // task may have been created.
    if (alive.expired() || !self)
        co_return;
    // Cleared before the outcome is looked at, so after a failure the user can correct the form
    // and press Assign again.
    self->setBusy(false);
    if (!failure) {
        if (DialogRoute *route = DialogRoute::enclosing(self))
            route->closeWith(true);
        co_return;
    }
    qCInfo(lcNewTask).noquote() << "[tasks] giao việc không thành công";
    self->setError(taskErrorMessage(failure, texts));
}

namespace {

// Makes a builder that creates a fresh form, and so a fresh draft, each time it runs. It keeps
// only a pointer to the container, which must still exist when the dialog is built.
DialogBuilder newTaskDialogBuilder(ProviderContainer *c)
{
    return [c](DialogRoute &) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("Giao việc mới"), QStringLiteral("New task"));
        settings.content = new NewTaskForm(*c);
        settings.maxWidth = 520;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("new-task-dialog"));
        return dialog;
    };
}

}  // namespace

// Returns the route at once instead of waiting for the result, for callers that want to handle the
// open dialog themselves.
DialogRoute *openNewTaskFormDialog(QWidget *context, ProviderContainer &container)
{
    return openAppDialog(context, newTaskDialogBuilder(&container));
}

QCoro::Task<bool> showNewTaskForm(QWidget *context, ProviderContainer &container)
{
    const DialogBuilder builder = newTaskDialogBuilder(&container);
    const std::optional<bool> given = co_await showAppDialogAs<bool>(context, builder);
    // A dialog that ends without a result counts as false, the same as Cancel, so true means the
    // task was created.
    co_return given.value_or(false);
}

}  // namespace quoven
