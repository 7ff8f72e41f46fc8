#pragma once

#include "core/texts/AppTexts.h"
#include "ui/DialogRoute.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace quoven {

struct ResultDialog;

// The app's modal dialogs. Every one opens through showAppDialog over the
// window of the given context widget, with the app's opening and closing
// motion, and answers through a coroutine: no nested event loop runs while
// the dialog is up. Callers may also leave the task un-awaited; the dialog
// stays until it is closed.
//
//   if (!co_await showConfirmDialog(this, texts, pickText(texts, "Xoá", "Delete"), title))
//       co_return;
//   co_await runDialogAction(dialogWidget, texts, [id]() -> QCoro::Task<> { co_await repo.remove(id); });
//
// A builder makes the dialog card (usually an AppDialog) for its route; the
// card's buttons close the route with route.closeWith(value) or dismiss().
using DialogBuilder = std::function<QWidget *(DialogRoute &route)>;

// Shows the dialog and returns its route at once (deleted after it closes).
DialogRoute *openAppDialog(QWidget *context, const DialogBuilder &builder, AppDialogOptions options = {});

// Completes with the value the dialog was closed with; an invalid QVariant
// when it was dismissed (barrier, Escape, dismiss()).
QCoro::Task<QVariant> showAppDialog(QWidget *context, DialogBuilder builder, AppDialogOptions options = {});

// The same, typed: none when dismissed or closed with another type.
template<class T>
QCoro::Task<std::optional<T>> showAppDialogAs(QWidget *context, DialogBuilder builder, AppDialogOptions options = {})
{
    const QVariant value = co_await showAppDialog(context, std::move(builder), options);
    if (!value.isValid() || !value.canConvert<T>())
        co_return std::nullopt;
    co_return value.value<T>();
}

// Success or failure of an operation ("Thành công" / "Thất bại"); the
// default sentence of the form when `message` is none. A failure with
// `onRetry` offers "Thử lại", which closes the dialog and then calls it.
// A click outside closes it. Completes when it has closed.
QCoro::Task<> showResultDialog(QWidget *context, AppLocalizations texts, bool success,
                               std::optional<QString> message = std::nullopt, std::function<void()> onRetry = {});
// The success form that also closes itself after 1.6 s (app clock).
QCoro::Task<> showSuccessDialog(QWidget *context, AppLocalizations texts, std::optional<QString> message = std::nullopt);
// The same dialogs without waiting: the route, for callers and tests that
// want to hold it.
DialogRoute *openResultDialog(QWidget *context, const AppLocalizations &texts, bool success,
                              std::optional<QString> message, std::function<void()> onRetry, bool autoClose);
// The same with the dialog's card described whole.
DialogRoute *openResultDialog(QWidget *context, const AppLocalizations &texts, ResultDialog dialog);

// A yes/no question: true only when the confirm button was pressed; false
// on "Huỷ", Escape or any other dismissal. The barrier does not close it.
// Destructive without a message says "Hành động không thể hoàn tác.".
QCoro::Task<bool> showConfirmDialog(QWidget *context, AppLocalizations texts, QString confirmLabel, QString title,
                                    std::optional<QString> message = std::nullopt, bool destructive = true);

struct DialogActionOptions
{
    std::function<void()> onFinally{};    // after the action, success or failure
    bool closeOnFailure = true;           // false keeps the dialog open after a failure
    std::function<void(bool)> onBusy{};   // true when the run starts; false when a failure keeps it open
};

// Runs a dialog's submit: one run at a time per dialog (a second call while
// one runs returns at once), the busy flag around it, the dialog closed after
// a success (and after a failure unless told otherwise), and a failure shown
// as one failure result dialog with the friendlyError sentence. Failures
// never escape. `context` is a widget inside the dialog.
QCoro::Task<> runDialogAction(QWidget *context, AppLocalizations texts, std::function<QCoro::Task<>()> action,
                              DialogActionOptions options = {});
// Whether the dialog holding `context` has an action running.
bool isDialogActionRunning(const QWidget *context);

}  // namespace quoven
