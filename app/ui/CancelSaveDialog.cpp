/*
 * Builds a Cancel and Save pair for a dialog route, and on top of it a whole dialog around a given
 * body. Cancel dismisses the route, while Save gets just the caller's callback, so closing the
 * dialog after a save is left to that callback.
 */
#include "ui/CancelSaveDialog.h"

#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QPointer>

namespace quoven {

QList<QWidget *> CancelSaveButtons::actions() const
{
    // The order counts: the dialog receives its actions as this list, Cancel first.
    return {cancel, save};
}

CancelSaveButtons cancelSaveButtons(DialogRoute &route, const AppLocalizations &texts, std::function<void()> onSave,
                                    const QString &namePrefix)
{
    CancelSaveButtons buttons;
    // The action holds a QPointer, which turns null once the route is destroyed, so it does not
    // keep a dangling address.
    buttons.cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                         dismissRouteAction(QPointer<DialogRoute>(&route)));
    // A prefix of "edit" gives the names "editCancel" and "editSave".
    buttons.cancel->setObjectName(namePrefix + QStringLiteral("Cancel"));
    buttons.save = new AccentButton(pickText(texts, QStringLiteral("Lưu"), QStringLiteral("Save")), std::move(onSave));
    buttons.save->setObjectName(namePrefix + QStringLiteral("Save"));
    return buttons;
}

AppDialog *cancelSaveDialog(DialogRoute &route, const AppLocalizations &texts, const QString &title, QWidget *body,
                            std::function<void()> onSave, const QString &namePrefix, const QString &dialogName,
                            int maxWidth)
{
    const CancelSaveButtons buttons = cancelSaveButtons(route, texts, std::move(onSave), namePrefix);
    AppDialog::Settings settings;
    settings.title = title;
    settings.content = body;
    settings.actions = buttons.actions();
    settings.maxWidth = maxWidth;
    auto *dialog = new AppDialog(std::move(settings));
    dialog->setObjectName(dialogName);
    return dialog;
}

}  // namespace quoven
