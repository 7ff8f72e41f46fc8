#include "staff/ui/PersonalProfileDialog.h"

#include "core/errors/FriendlyError.h"
#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPointer>

namespace quoven {

QCoro::Task<> showPersonalProfileDialog(QWidget *context, ProviderContainer &container,
                                        PersonalDetailsFormBuilder buildForm)
{
    ProviderContainer *c = &container;
    co_await showAppDialog(
        context,
        [c, buildForm](DialogRoute &route) -> QWidget * {
            const AppLocalizations t = appTextsOf(*c);
            AsyncViewSettings view;
            view.onRetry = [c] { c->invalidate(ownEmployeeProvider); };
            view.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> {
                return friendlyError(error, t);
            };
            auto *body = asyncValueView<std::optional<Employee>>(
                c->read(ownEmployeeProvider),
                [c, buildForm, t](const std::optional<Employee> &record, bool) -> QWidget * {
                    if (!record) {
                        auto *none = plainLabel(pickText(t, QStringLiteral("Chưa có hồ sơ nhân sự cho tài khoản này."),
                                                         QStringLiteral("This account has no employee record yet.")),
                                                13, 400, palette::muted);
                        none->setObjectName(QStringLiteral("personal-profile-none"));
                        none->setWordWrap(true);
                        return none;
                    }
                    return buildForm(*c, *record);
                },
                loadViewSettings(t, std::move(view)));
            body->setObjectName(QStringLiteral("personal-profile-body"));
            bindAsyncValue(body, *c, ownEmployeeProvider);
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
        {.barrierDismissible = true});
}

}  // namespace quoven
