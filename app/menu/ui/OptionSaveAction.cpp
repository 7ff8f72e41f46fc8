/*
 * Holds the save steps the option forms share: a check that gives back the first refusal, and a
 * detached runner that passes the save to the dialog action and then invalidates the store's
 * option groups.
 */
#include "menu/ui/OptionSaveAction.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "menu/MenuProviders.h"
#include "ui/Dialogs.h"
#include "ui/Format.h"
#include "ui/Validators.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

std::optional<QString> optionNameAndPriceProblem(const AppLocalizations &texts, const QString &name,
                                                 const QString &priceText)
{
    std::optional<QString> problem = validateMaxLength(texts, name, 255);
    // The price is checked once the name has passed, so a form has one sentence to show at a time.
    if (!problem)
        problem = validateMaxPrice(texts, parseDigits(priceText));
    return problem;
}

void runOptionGroupsSave(QWidget *form, ProviderContainer &container, const QString &storeId,
                         const AppLocalizations &texts, std::function<QCoro::Task<>()> action, const QString &logTag)
{
    ProviderContainer *c = &container;
    DialogActionOptions options;
    // The container may be gone when a request still out ends (shut-down).
    options.onFinally = [c, store = storeId, alive = c->aliveToken()] {
        if (!alive.expired())
            c->invalidate(optionGroupsProvider(store));
    };
    QPointer<QWidget> self(form);
    runDetached([self, texts, action = std::move(action), options]() -> QCoro::Task<> {
        // If the form is gone by now, the save is not started, as the dialog action needs a widget
        // to run on.
        if (!self)
            co_return;
        QCoro::Task<> running = runDialogAction(self, texts, action, options);
        co_await std::move(running);
    }, logTag);
}

}  // namespace quoven
