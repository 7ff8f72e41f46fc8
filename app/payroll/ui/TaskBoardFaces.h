#pragma once

#include "payroll/StaffTask.h"
#include "core/texts/AppTexts.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

namespace quoven {

// Outside text cut after `maxLines` lines, the last ending in an ellipsis
// (plain text: a name or a title never turns into markup).
class ClampedText final : public QWidget
{
    Q_OBJECT
public:
    ClampedText(QString text, QFont font, QColor colour, int maxLines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The lines drawn at `width` (the last one elided when the text runs on).
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    int m_maxLines;
};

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
