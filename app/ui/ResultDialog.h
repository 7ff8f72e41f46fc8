#pragma once

#include "core/texts/AppTexts.h"

#include <functional>
#include <optional>

namespace quoven {

class AppDialog;
class DialogRoute;

// The card of a result dialog: a 64 px tinted disc with a check (success,
// green) or a warning sign (failure, coral), the title, the message and the
// form's buttons. With success and autoClose the route closes itself 1.6 s
// (app clock) after it is first shown.
struct ResultDialog
{
    bool success = true;
    std::optional<QString> message;
    std::function<void()> onRetry;
    bool autoClose = false;
    // Built in the message's place when set (a message with more than text).
    std::function<QWidget *()> messageWidget;
    int maxWidth = 380;

    AppDialog *build(DialogRoute &route, const AppLocalizations &texts) const;
};

}  // namespace quoven
