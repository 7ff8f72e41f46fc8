#pragma once

#include "core/texts/AppTexts.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace quoven {

class AccentButton;
class AppDialog;
class DialogRoute;
class SecondaryButton;

// The two buttons under a form: "Huỷ" / "Cancel", which closes the route with
// no answer, and "Lưu" / "Save" (accent), which runs `onSave`. They are named
// `<namePrefix>Cancel` and `<namePrefix>Save`.
struct CancelSaveButtons
{
    SecondaryButton *cancel = nullptr;
    AccentButton *save = nullptr;

    QList<QWidget *> actions() const;
};

CancelSaveButtons cancelSaveButtons(DialogRoute &route, const AppLocalizations &texts, std::function<void()> onSave,
                                    const QString &namePrefix);

// A form dialog named `dialogName`: the title, the body and Cancel and Save
// under it (named from `namePrefix`).
AppDialog *cancelSaveDialog(DialogRoute &route, const AppLocalizations &texts, const QString &title, QWidget *body,
                            std::function<void()> onSave, const QString &namePrefix, const QString &dialogName,
                            int maxWidth);

}  // namespace quoven
