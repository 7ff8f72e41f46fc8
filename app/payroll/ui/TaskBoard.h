#pragma once

#include "payroll/StaffTask.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace quoven {

class ChoicePill;
class PageRefresh;
template<class T>
class AsyncValueView;

// The task board at "/tasks": "Giao việc mới", the six status pills, and the
// tasks of the chosen status in the reply's order: a table from 600 px (its
// "Done by" column from 840), cards below. A task still open can be
// cancelled, after a question; its button is off while that cancel runs.
class TaskBoard final : public QWidget
{
    Q_OBJECT
public:
    explicit TaskBoard(ProviderContainer &container, QWidget *parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString &status);
    QSet<QString> cancelling() const { return m_cancelling; }
    PageRefresh *pageRefresh() const { return m_refresh; }

    // Asks, then cancels the task; its outcome shows over the window even
    // when a reload rebuilt the list meanwhile.
    void cancelStaffTask(const StaffTask &task);
    // The new task form; a task given reloads the list and says so.
    void openNewTaskForm();

    // Kept for the action that outlives a rebuilt row.
    void setCancelling(const QString &id, bool running);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    void rebuildBody();
    QWidget *buildBody();

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QString m_filter;
    QSet<QString> m_cancelling;
    int m_face = -1;  // 0 cards, 1 table, 2 wide table
    QList<StaffTask> m_tasks;
    QList<ChoicePill *> m_pills;
    QPointer<QWidget> m_bodyHolder;
    QPointer<QWidget> m_body;
    AsyncValueView<QList<StaffTask>> *m_view = nullptr;
    PageRefresh *m_refresh = nullptr;
    Subscription m_sub;
};

}  // namespace quoven
