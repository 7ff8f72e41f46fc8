#pragma once

#include "payroll/StaffTask.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

namespace quoven {

// What both list faces of the board need: the texts, which tasks have a
// cancel running, and the cancel action (ids only: the face is rebuilt
// by every reload).
struct TaskFaceSettings
{
    AppLocalizations texts;
    QSet<QString> cancelling;
    std::function<void(const StaffTask &)> cancel;
    bool wide = false;  // the table's "Done by" column, from 840 px
};

// The board from 600 px: a bordered table, one row per task.
QWidget *taskTable(const QList<StaffTask> &tasks, const TaskFaceSettings &settings);
// Below 600 px: one card per task, red-bordered when overdue, nothing cut.
QWidget *taskCardList(const QList<StaffTask> &tasks, const TaskFaceSettings &settings);

}  // namespace quoven
