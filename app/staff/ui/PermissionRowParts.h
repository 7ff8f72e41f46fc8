#pragma once

#include "ui/Dialogs.h"

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quoven {

class AppDialog;
class AppLocalizations;
class DialogRoute;

// The pieces both permission dialogs draw their rows with.

// A permission's label wraps over at most this many lines, then ends in an
// ellipsis: a long label must not push its switch out of the row.
constexpr int kPermissionTextMaxLines = 4;

// The key's label (13 px, `labelColour`, clamped as above) and, when it has
// one, its description (11 px, muted; clamped to `descriptionMaxLines` lines,
// or wrapped whole when that is 0) in a column, inside `box`.
QVBoxLayout *permissionTextColumn(const QString &key, const AppLocalizations &texts, const QColor &labelColour,
                                  int descriptionMaxLines, QWidget *box);

// The rows' scroll view: as tall as the rows up to 400 px. In a short window
// it gives way down to a few rows, so the list is the one thing that scrolls
// and the dialog's body around it does not scroll as well.
QScrollArea *permissionRowsScroll(QWidget *rows, QWidget *parent);

// The loading face: a ring with 16 px around it, the ring named `name`.
QWidget *permissionsLoadingFace(const QString &name, QWidget *parent);

// How one row looks: the tag under the key's texts, the switch and, when
// `onReset` is set, "Về mặc định" / "Reset to default" before it.
struct PermissionRowLook
{
    QString rowName;
    QColor labelColour;
    // 0: the description wraps whole.
    int descriptionMaxLines = 0;
    QString tagText;
    int tagPixelSize = 11;
    int tagWeight = 600;
    QColor tagColour;
    QString tagName;
    bool allowed = false;
    // None: the switch shows the value and takes no press.
    std::function<void(bool)> onToggle;
    QString switchName;
    std::function<void()> onReset;
    bool resetEnabled = true;
    QString resetName;
};

QWidget *permissionRow(const QString &key, const AppLocalizations &texts, const PermissionRowLook &look, QWidget *parent);

// The intro sentence (12 px, muted, wrapped), then the rows that `addRows`
// puts into the list's column (the list as their parent) in their scroll
// view, added to `layout`.
void addPermissionList(QVBoxLayout *layout, const QString &intro,
                       const std::function<void(QVBoxLayout *column, QWidget *list)> &addRows, QWidget *owner);

// The dialog around a permissions body: the title, the body filling the card
// (its list scrolls on its own) and "Đóng" / "Close" named `closeName`.
AppDialog *permissionsDialog(DialogRoute &route, const AppLocalizations &texts, const QString &title, QWidget *body,
                             const QString &closeName);

// Shows the dialog `builder` makes until it closes; it answers nothing.
QCoro::Task<> showPermissionsDialog(QWidget *context, DialogBuilder builder);

}  // namespace quoven
