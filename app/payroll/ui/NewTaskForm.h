#pragma once

#include "payroll/NewTaskDraft.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class AppTextField;
class ChoicePill;
class DialogRoute;
class SecondaryButton;

// The body of "Giao việc mới" / "New task": title, description, who gets
// the task (a staff member, whoever is on a shift on a day, or a position),
// Normal / Urgent, an optional due time on a whole hour, the error line.
// Assign checks, sends and closes the dialog with true once the server took
// the task; a failure stays in the form under it.
class NewTaskForm final : public QWidget
{
    Q_OBJECT
public:
    explicit NewTaskForm(ProviderContainer &container, QWidget *parent = nullptr);

    // What the fields hold now (texts as typed).
    NewTaskDraft draft() const;
    std::optional<QString> errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }
    AccentButton *assignButton() const { return m_assign; }
    QWidget *cancelButton() const { return m_cancel; }

    void setTargetKind(const QString &kind);
    void setTargetId(const QString &id);
    void setUrgent(bool urgent);
    // The due picker's choice: that day at the hour of the due before, or at
    // 18:00 without one.
    void pickDueDay(const QDate &day);
    // The hour select: the same day at that hour.
    void setDueHour(int hour);
    void clearDue();
    void setWorkDate(const QDate &day);

    // The two date dialogs (first date today).
    void pickTaskDueDate();
    void pickTaskShiftDate();
    // Assign.
    void submitNewTask();

private:
    void rebuildTarget();
    void rebuildDue();
    void setError(const std::optional<QString> &error);
    void setBusy(bool busy);
    static QCoro::Task<> send(QPointer<NewTaskForm> self, ProviderContainer *container, QByteArray body);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    NewTaskDraft m_draft;
    std::optional<QString> m_error;
    bool m_busy = false;
    AppTextField *m_title = nullptr;
    AppTextField *m_description = nullptr;
    QList<ChoicePill *> m_kindPills;
    QList<ChoicePill *> m_priorityPills;
    QWidget *m_targetHolder = nullptr;
    QPointer<QWidget> m_target;
    QWidget *m_dueHolder = nullptr;
    QPointer<QWidget> m_due;
    QPointer<SecondaryButton> m_duePick;
    QLabel *m_errorLabel = nullptr;
    AccentButton *m_assign = nullptr;
    QWidget *m_cancel = nullptr;
    Subscription m_targetList;
};

// Opens the form's dialog and returns its route at once.
DialogRoute *openNewTaskFormDialog(QWidget *context, ProviderContainer &container);
// True once a task was given; false after Cancel or a dismissal.
QCoro::Task<bool> showNewTaskForm(QWidget *context, ProviderContainer &container);

}  // namespace quoven
