#pragma once

#include "core/refresh/DetachedTask.h"
#include "ui/Dialogs.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quoven {

// A question's confirm press: runs `action` through runDialogAction from the
// open dialog, without waiting, with `confirm` and `cancel` held while it
// runs; `onFinally` runs after it either way, before the dialog closes.
// `what` names the run in the log should it fail.
inline void runHeldDialogAction(QWidget *confirm, QPointer<QWidget> cancel, const AppLocalizations &texts,
                                std::function<QCoro::Task<>()> action, std::function<void()> onFinally,
                                const QString &what)
{
    if (!confirm || isDialogActionRunning(confirm))
        return;
    DialogActionOptions options;
    const QPointer<QWidget> confirming(confirm);
    options.onBusy = [confirming, cancel](bool busy) {
        for (QWidget *button : {confirming.data(), cancel.data()})
            if (button)
                button->setEnabled(!busy);
    };
    options.onFinally = std::move(onFinally);
    runDetached([confirming, texts, action, options]() { return runDialogAction(confirming, texts, action, options); },
                what);
}

}  // namespace quoven
