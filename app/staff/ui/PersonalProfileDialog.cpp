/*
 * Shows a modal card whose body follows the own employee record through loading, failure and data.
 * The body starts from the provider's present value and is then bound to the provider, so a retry
 * only has to invalidate it for the new outcome to reach the same body. The form itself comes from
 * the caller's builder.
 */
#include "staff/ui/PersonalProfileDialog.h"

#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/DialogRoute.h"
#include <QPointer>

namespace quoven {

QCoro::Task<> showPersonalProfileDialog(QWidget *context, ProviderContainer &container,
                                        PersonalDetailsFormBuilder buildForm)
{
    // The dialog's callbacks copy this pointer, so the container must outlive the dialog.
    ProviderContainer *c = &container;
    co_await showAppDialog(
        context,
        [c, buildForm](DialogRoute &route) -> QWidget * {
            const AppLocalizations t = appTextsOf(*c);
            AsyncViewSettings view;
            view.padding = 28;
            view.onRetry = [c] { c->invalidate(ownEmployeeProvider); };
            // Resolved once, when the dialog is built: each failure shows this same sentence,
            // whatever the exception was.
            const QString failure = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
            view.errorText = [failure](const std::exception_ptr &) -> std::optional<QString> { return failure; };
            auto *body = asyncValueView<std::optional<Employee>>(
                c->read(ownEmployeeProvider),
                [c, buildForm](const std::optional<Employee> &record, bool) -> QWidget * {
                    // A login without a record (404) fills in an empty form.
                    return buildForm(*c, record.value_or(Employee{}));
                },
                loadViewSettings(t, std::move(view)));
            body->setObjectName(QStringLiteral("personal-profile-body"));
            bindAsyncValue(body, *c, ownEmployeeProvider);
            // The route can go before the button does; the guard then makes a press do nothing.
            QPointer<DialogRoute> closing(&route);
            auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), [closing] {
                if (closing)
                    closing->dismiss();
            });
            close->setObjectName(QStringLiteral("personal-profile-close"));
            AppDialog::Settings settings;
            settings.title = pickText(t, QStringLiteral("Hồ sơ cá nhân"), QStringLiteral("Personal profile"));
            settings.content = body;
            settings.actions = {close};
            settings.maxWidth = 480;
            auto *card = new AppDialog(settings);
            card->setObjectName(QStringLiteral("personalProfileDialog"));
            return card;
        },
        // A tap outside must not throw away what is being typed.
        {.barrierDismissible = false});
}

}  // namespace quoven
