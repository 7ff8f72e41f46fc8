#pragma once

#include <QString>

class QWidget;

namespace quoven {

// The frame of the two review lists (clock-ins, clock-out claims): a dialog
// 560 wide at most with the title, the list view and its one closing button.
QWidget *reviewListDialog(const QString &title, QWidget *list, QWidget *closeButton, const QString &objectName);

}  // namespace quoven
