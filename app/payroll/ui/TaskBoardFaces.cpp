/*
 * Turns a list of tasks and the settings of the board into one scrollable widget, either a
 * bordered table or a column of cards. Both faces take their words from the text functions of
 * TaskTexts and share the chip row and the cancel button built here; they differ mainly in that
 * cards wrap long text while table cells cut it. Nothing is remembered between calls: a changed
 * task, language or running cancel shows once the caller builds a new face. Clicks leave through
 * the cancel callback in the settings.
 */
#include "payroll/ui/TaskBoardFaces.h"

#include "payroll/ui/TaskTexts.h"
#include "ui/Buttons.h"
#include "ui/ClampedLabel.h"
#include "ui/FieldFrame.h"
#include "ui/PlainScroll.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A white box with a rounded border: a card of the narrow list (red for an
// overdue task) or the wide table's frame.
class TaskFrame final : public QWidget
{
public:
    TaskFrame(QColor border, double radius)
        : m_border(std::move(border))
        , m_radius(radius)
    {
        // The member is private, so this property lets code that holds a plain QWidget read the
        // border colour.
        setProperty("borderColour", m_border);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset is half of the 1.5 pen, which keeps the stroke inside the widget: at 100 px
        // wide the path runs from 0.75 to 99.25 and the stroke covers 0 to 100. Without it the
        // outer half of the border would be clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), m_radius, m_radius);
        painter.fillPath(path, palette::white);
        painter.setPen(QPen(m_border, 1.5));
        painter.drawPath(path);
    }

private:
    QColor m_border;
    double m_radius;
};

// The name is shared by the same line of different tasks, so a lookup has to start from the card
// or row that carries the task id.
QLabel *taskWrapped(const QString &text, double px, int weight, const QColor &colour, const QString &name,
                    bool italic = false)
{
    QFont font = appFont(px, weight);
    font.setItalic(italic);
    QLabel *label = wrappedLabel(text, font, colour);
    label->setObjectName(name);
    return label;
}

// Table cells stop after two lines.
ClampedLabel *taskClamped(const QString &text, double px, int weight, const QColor &colour, const QString &name)
{
    auto *label = new ClampedLabel(text, appFont(px, weight), colour, 2);
    label->setObjectName(name);
    return label;
}

// The status chip comes first, followed by up to two more; WrapLayout moves chips that do not fit
// to the next line, which matters in the narrow status column.
QWidget *taskChipRow(const StaffTask &task, const AppLocalizations &texts)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("task-chips-") + task.id);
    auto *wrap = new WrapLayout(6, row);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const TaskChipFace &face : taskChipFaces(task, texts)) {
        auto *chip = new StatusChip(face.text, face.tone, std::nullopt, true);
        chip->setObjectName(QStringLiteral("task-chip"));
        wrap->addWidget(chip);
    }
    return row;
}

// "Huỷ việc" for a task still open, off while its cancel runs; none else.
QWidget *taskCancelButton(const StaffTask &task, const TaskFaceSettings &settings)
{
    // Null means no button at all, so both callers test the result before adding it to a layout.
    if (!isOpenTask(task))
        return nullptr;
    // Copied out of the settings because the click comes long after this function has returned,
    // when the caller's reference may be gone. The task is captured by value below for the same
    // reason.
    const std::function<void(const StaffTask &)> cancel = settings.cancel;
    // Without an action the button is off: a second cancel of the same task
    // cannot start while the first runs.
    std::function<void()> press;
    if (!settings.cancelling.contains(task.id)) {
        press = [cancel, task] {
            // Settings may come without a cancel action, and calling an empty std::function would
            // throw.
            if (cancel)
                cancel(task);
        };
    }
    auto *button = new SecondaryButton(
        pickText(settings.texts, QStringLiteral("Huỷ việc"), QStringLiteral("Cancel task")), std::move(press));
    button->setObjectName(QStringLiteral("task-cancel"));
    // All cancel buttons have the same object name; this property tells which task one belongs to.
    button->setProperty("taskId", task.id);
    return button;
}

// Cards pass withWord because the line stands alone there; the table leaves the word out, as its
// column header already says it.
QString taskDueText(const StaffTask &task, const AppLocalizations &texts, bool withWord)
{
    if (!task.dueAt)
        return QString();
    const QString when = taskTimeText(*task.dueAt);
    return withWord ? pickText(texts, QStringLiteral("Hạn "), QStringLiteral("Due ")) + when : when;
}

// Lines without content are left out rather than added empty, so they leave no gap. The layout
// takes ownership of what is added, and the card owns the layout.
QWidget *taskCard(const StaffTask &task, const TaskFaceSettings &settings)
{
    const AppLocalizations &t = settings.texts;
    auto *card = new TaskFrame(task.overdue ? palette::errorRed : palette::border, 14);
    card->setObjectName(QStringLiteral("task-card-") + task.id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    column->addWidget(taskWrapped(task.title, 15, 700, palette::ink, QStringLiteral("task-title")));
    column->addWidget(taskChipRow(task, t));
    column->addWidget(taskWrapped(taskTargetText(task, t), 13, 500, palette::ink, QStringLiteral("task-target")));
    if (!task.description.isEmpty())
        column->addWidget(taskWrapped(task.description, 13, 400, palette::muted, QStringLiteral("task-description")));
    const QString people = taskPeopleText(task, t);
    if (!people.isEmpty())
        column->addWidget(taskWrapped(people, 13, 400, palette::ink, QStringLiteral("task-people")));
    if (task.dueAt)
        column->addWidget(taskWrapped(taskDueText(task, t, true), 13, 400, palette::ink, QStringLiteral("task-due")));
    const QString note = taskResultNote(task, t);
    if (!note.isEmpty())
        column->addWidget(taskWrapped(note, 13, 400, palette::muted, QStringLiteral("task-result"), true));
    // Left alignment keeps the button at its own width instead of stretching it across the card.
    if (QWidget *cancel = taskCancelButton(task, settings))
        column->addWidget(cancel, 0, Qt::AlignLeft);
    return card;
}

}  // namespace

QWidget *taskCardList(const QList<StaffTask> &tasks, const TaskFaceSettings &settings)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 24);
    column->setSpacing(10);
    for (const StaffTask &task : tasks)
        column->addWidget(taskCard(task, settings));
    // Takes up the spare height, so a short list stays at the top and its cards are not pulled
    // apart.
    column->addStretch(1);
    return plainVerticalScroll(content, QStringLiteral("task-cards"));
}

namespace {

QWidget *taskRule()
{
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette colour unless this is on; the line
    // would be invisible.
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, palette::border);
    rule->setPalette(pal);
    return rule;
}

// These two columns get a minimum width and no stretch; the others share what is left. The cancel
// column keeps its width even when no task can be cancelled, so the table does not shift.
constexpr int kTaskDueColumnWidth = 96;
constexpr int kTaskCancelColumnWidth = 112;

}  // namespace

// One grid holds the whole table, so headers and cells line up: row 0 has the headers, and a task
// then takes two rows, a rule and its content.
QWidget *taskTable(const QList<StaffTask> &tasks, const TaskFaceSettings &settings)
{
    const AppLocalizations &t = settings.texts;
    const bool wide = settings.wide;
    auto *box = new TaskFrame(palette::border, 12);
    box->setObjectName(QStringLiteral("task-table"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    // Columns: task, assigned to, [done by], due, status, cancel.
    const int assigned = 1;
    // Columns after this one move by one with it: wide gives due 3, status 4, action 5, and narrow
    // gives 2, 3, 4. The -1 is no valid column, so doneBy may be used only behind a check of wide.
    const int doneBy = wide ? 2 : -1;
    const int due = wide ? 3 : 2;
    const int status = due + 1;
    const int action = status + 1;
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(assigned, 2);
    if (wide)
        grid->setColumnStretch(doneBy, 2);
    grid->setColumnMinimumWidth(due, kTaskDueColumnWidth);
    grid->setColumnStretch(status, 2);
    grid->setColumnMinimumWidth(action, kTaskCancelColumnWidth);

    const auto header = [&](int column, const QString &text, const QString &name) {
        QLabel *label = plainLabel(text, 12, 700, palette::muted);
        label->setObjectName(name);
        grid->addWidget(label, 0, column);
    };
    header(0, pickText(t, QStringLiteral("Việc"), QStringLiteral("Task")), QStringLiteral("task-head-task"));
    header(assigned, pickText(t, QStringLiteral("Giao cho"), QStringLiteral("Assigned to")),
           QStringLiteral("task-head-assigned"));
    if (wide)
        header(doneBy, pickText(t, QStringLiteral("Người làm"), QStringLiteral("Done by")),
               QStringLiteral("task-head-done-by"));
    header(due, pickText(t, QStringLiteral("Hạn"), QStringLiteral("Due")), QStringLiteral("task-head-due"));
    header(status, pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status")),
           QStringLiteral("task-head-status"));

    // The first task has its rule in row 1 and its cells in row 2, the second in rows 3 and 4.
    int row = 1;
    for (const StaffTask &task : tasks) {
        // The span is the column count, 6 when wide and 5 when not. The increment moves on to the
        // content row.
        grid->addWidget(taskRule(), row++, 0, 1, action + 1);
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("task-row-") + task.id);
        auto *taskColumn = new QVBoxLayout(cell);
        taskColumn->setContentsMargins(0, 0, 0, 0);
        taskColumn->setSpacing(3);
        taskColumn->addWidget(taskClamped(task.title, 14, 700, palette::ink, QStringLiteral("task-title")));
        if (!task.description.isEmpty())
            taskColumn->addWidget(
                taskClamped(task.description, 13, 400, palette::muted, QStringLiteral("task-description")));
        // Unlike the title and description, the note is not cut, so a long one makes the row
        // taller.
        const QString note = taskResultNote(task, t);
        if (!note.isEmpty())
            taskColumn->addWidget(taskWrapped(note, 13, 400, palette::muted, QStringLiteral("task-result"), true));
        grid->addWidget(cell, row, 0, Qt::AlignTop);
        grid->addWidget(taskClamped(taskTargetText(task, t), 13, 500, palette::ink, QStringLiteral("task-target")), row,
                        assigned, Qt::AlignTop);
        // Shown in its own column when wide; otherwise it goes under the chips, and only when
        // there is something to say.
        const QString people = taskPeopleText(task, t);
        if (wide)
            grid->addWidget(taskClamped(people, 13, 400, palette::ink, QStringLiteral("task-people")), row, doneBy,
                            Qt::AlignTop);
        // A dash in the muted colour marks a task with no due time, so the cell does not look
        // forgotten.
        const QString dueText = task.dueAt ? taskDueText(task, t, false) : QStringLiteral("—");
        grid->addWidget(taskClamped(dueText, 13, 400, task.dueAt ? palette::ink : palette::muted,
                                    QStringLiteral("task-due")),
                        row, due, Qt::AlignTop);
        auto *statusCell = new QWidget;
        auto *statusColumn = new QVBoxLayout(statusCell);
        statusColumn->setContentsMargins(0, 0, 0, 0);
        statusColumn->setSpacing(4);
        statusColumn->addWidget(taskChipRow(task, t));
        if (!wide && !people.isEmpty())
            statusColumn->addWidget(taskClamped(people, 12, 400, palette::muted, QStringLiteral("task-people")));
        grid->addWidget(statusCell, row, status, Qt::AlignTop);
        if (QWidget *cancel = taskCancelButton(task, settings))
            grid->addWidget(cancel, row, action, Qt::AlignTop | Qt::AlignRight);
        ++row;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 24);
    column->addWidget(box);
    // Keeps the frame at its natural height when the tasks do not fill the view.
    column->addStretch(1);
    return plainVerticalScroll(content, QStringLiteral("task-table-scroll"));
}

}  // namespace quoven
