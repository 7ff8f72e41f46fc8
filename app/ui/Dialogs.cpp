/*
 * Opens modal dialogs and turns the way they end into coroutine results. An opener builds the card
 * for a DialogRoute and shows it; the awaiting functions hold the route's shared outcome, not the
 * route, which deletes itself after closing. runDialogAction runs a submit from inside such a
 * dialog, marks it in a shared set so that a second run is refused, then closes the dialog and
 * reports a failure over the window beneath.
 */
#include "ui/Dialogs.h"

#include "core/errors/FriendlyError.h"
#include "ui/AppDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/ResultDialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QSet>

namespace quoven {

namespace {

// Dialogs whose submit is running, by route (or by the context widget when
// it sits in no route). Shared by every dialog for the life of the app.
QSet<const void *> &runningActions()
{
    static QSet<const void *> keys;
    return keys;
}

// Widgets in one route share its key, so two buttons of the same dialog count as one submit. The
// pointer serves only for comparison and is not dereferenced through the set.
const void *actionKeyOf(const QWidget *context)
{
    if (DialogRoute *route = DialogRoute::enclosing(context))
        return route;
    return context;
}

QCoro::Task<QVariant> awaitOutcome(std::shared_ptr<DialogOutcome> outcome)
{
    // The signal fires once, so waiting for it after the outcome has settled would never resume.
    // The shared pointer lives in the coroutine's frame and keeps the value readable once the
    // route is gone.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return outcome->value();
}

}  // namespace

DialogRoute *openAppDialog(QWidget *context, const DialogBuilder &builder, AppDialogOptions options)
{
    auto *route = new DialogRoute(context, options);
    // The builder runs before open(), so callbacks it registers with whenShown wait for the first
    // show.
    route->setCard(builder(*route));
    route->open();
    return route;
}

QCoro::Task<QVariant> showAppDialog(QWidget *context, DialogBuilder builder, AppDialogOptions options)
{
    return awaitOutcome(openAppDialog(context, builder, options)->outcome());
}

DialogRoute *openResultDialog(QWidget *context, const AppLocalizations &texts, bool success,
                              std::optional<QString> message, std::function<void()> onRetry, bool autoClose)
{
    return openResultDialog(context, texts, ResultDialog{success, std::move(message), std::move(onRetry), autoClose, {}});
}

DialogRoute *openResultDialog(QWidget *context, const AppLocalizations &texts, ResultDialog dialog)
{
    return openAppDialog(
        context, [dialog, texts](DialogRoute &route) -> QWidget * { return dialog.build(route, texts); },
        {.barrierDismissible = true, .dismissWithEsc = true, .dismissWithEnter = true});
}

QCoro::Task<> showResultDialog(QWidget *context, AppLocalizations texts, bool success, std::optional<QString> message,
                               std::function<void()> onRetry)
{
    auto outcome = openResultDialog(context, texts, success, std::move(message), std::move(onRetry), false)->outcome();
    co_await awaitOutcome(outcome);
}

QCoro::Task<> showSuccessDialog(QWidget *context, AppLocalizations texts, std::optional<QString> message)
{
    auto outcome = openResultDialog(context, texts, true, std::move(message), {}, true)->outcome();
    co_await awaitOutcome(outcome);
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, AppLocalizations texts, QString confirmLabel, QString title,
                                    std::optional<QString> message, bool destructive)
{
    ConfirmDialog dialog{std::move(title), std::move(message), std::move(confirmLabel), destructive};
    auto *route = openAppDialog(
        context, [dialog, texts](DialogRoute &r) -> QWidget * { return dialog.build(r, texts); },
        {.barrierDismissible = false, .dismissWithEsc = true});
    const QVariant value = co_await awaitOutcome(route->outcome());
    // A dismissal leaves an invalid QVariant, which counts as a no.
    co_return value.isValid() && value.toBool();
}

bool isDialogActionRunning(const QWidget *context)
{
    return runningActions().contains(actionKeyOf(context));
}

QCoro::Task<> runDialogAction(QWidget *context, AppLocalizations texts, std::function<QCoro::Task<>()> action,
                              DialogActionOptions options)
{
    // Worked out once and kept: the widget may be deleted during the action, and the same key must
    // be removed afterwards.
    const void *key = actionKeyOf(context);
    if (runningActions().contains(key))
        co_return;
    runningActions().insert(key);
    // Guarded pointers, because the dialog can be closed and deleted while the action is awaited.
    QPointer<QWidget> mounted(context);
    QPointer<DialogRoute> route(DialogRoute::enclosing(context));
    // Where a failure is shown: the window under the dialog.
    QPointer<QWidget> root(route ? route->parentWidget() : (context ? context->window() : nullptr));
    if (options.onBusy)
        options.onBusy(true);

    std::optional<QString> failure;
    try {
        co_await action();
    } catch (...) {
        try {
            failure = friendlyError(std::current_exception(), texts);
        } catch (...) {
            // Without this, the rethrow would leave the dialog marked as running and later submits
            // would be refused.
            runningActions().remove(key);
            throw;
        }
    }
    // Removed before onFinally, so that callback already finds the dialog idle.
    runningActions().remove(key);
    if (options.onFinally)
        options.onFinally();

    if (!failure || options.closeOnFailure) {
        if (mounted && route)
            route->dismiss();
    } else if (options.onBusy && mounted) {
        options.onBusy(false);
    }
    // Opened over root rather than the dialog, which may be closing by now; if that window is gone
    // too, the failure is not shown.
    if (failure && root)
        openResultDialog(root, texts, false, failure, {}, false);
}

}  // namespace quoven
