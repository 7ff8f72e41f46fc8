#pragma once

#include "core/texts/AppTexts.h"

#include <optional>

namespace quoven {

class AppDialog;
class DialogRoute;

// The card of a yes/no question: a 40 px tinted disc with "!", the title,
// the message, "Huỷ" (closes with false) and the confirm button (closes with
// true), coral for a destructive question and teal otherwise.
struct ConfirmDialog
{
    QString title;
    std::optional<QString> message;
    QString confirmLabel;
    bool destructive = true;

    AppDialog *build(DialogRoute &route, const AppLocalizations &texts) const;
};

}  // namespace quoven
