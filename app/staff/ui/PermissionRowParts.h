#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quoven {

class AppLocalizations;

// The pieces both permission dialogs draw their rows with.

// The key's label (13 px, `labelColour`) and, when it has one, its
// description (11 px, muted) in a column, inside `box`.
QVBoxLayout *permissionTextColumn(const QString &key, const AppLocalizations &texts, const QColor &labelColour,
                                  QWidget *box);

// The rows' scroll view: at most 400 px high, as tall as the rows below that.
QScrollArea *permissionRowsScroll(QWidget *rows, QWidget *parent);

// The loading face: a ring with 16 px around it, the ring named `name`.
QWidget *permissionsLoadingFace(const QString &name, QWidget *parent);

}  // namespace quoven
