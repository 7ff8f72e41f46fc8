#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quoven {

class ProviderContainer;

// The checks an option's name and price pass before either option form
// saves: a name within 255 characters and a price within the menu's cap.
// The refusal sentence, or none.
std::optional<QString> optionNameAndPriceProblem(const AppLocalizations &texts, const QString &name,
                                                 const QString &priceText);

// Runs an option form's save as the form's dialog action (one at a time,
// the dialog closed after it, a failure shown), detached so it outlives the
// form, and reloads the store's option groups afterwards, success or not:
// a half-done save shows what the server kept.
void runOptionGroupsSave(QWidget *form, ProviderContainer &container, const QString &storeId,
                         const AppLocalizations &texts, std::function<QCoro::Task<>()> action, const QString &logTag);

}  // namespace quoven
