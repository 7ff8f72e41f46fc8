/*
 * Puts a ready-made list and its closing button into a dialog card with the given title, width
 * limit and object name.
 */
#include "attendance/ui/ReviewListDialog.h"

#include "ui/AppDialog.h"

namespace quoven {

QWidget *reviewListDialog(const QString &title, QWidget *list, QWidget *closeButton, const QString &objectName)
{
    AppDialog::Settings s;
    s.title = title;
    s.content = list;
    s.actions = {closeButton};
    s.maxWidth = 560;
    auto *dialog = new AppDialog(std::move(s));
    dialog->setObjectName(objectName);
    return dialog;
}

}  // namespace quoven
