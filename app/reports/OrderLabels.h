#pragma once

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QString>
#include <optional>

namespace quoven {

// The names every order view gives an order's codes; a code outside the
// known sets is shown as it came.
QString orderStatusLabel(const AppLocalizations &texts, const QString &status);
ChipTone orderStatusTone(const QString &status);
QString paymentStatusLabel(const AppLocalizations &texts, const QString &paymentStatus);
ChipTone paymentStatusTone(const QString &paymentStatus);
QString cancelReasonLabel(const AppLocalizations &texts, const QString &code);
// The free-text reason, or "" when it is a machine token (out_of_stock) or
// only repeats the code.
QString cancelReasonNote(const QString &reason, const QString &code);
QString orderPlaceLabel(const AppLocalizations &texts, bool isRemote, const QString &tableNumber);
// The name of a payment method code (any case), none for a code this app
// does not know.
std::optional<QString> knownPaymentMethodLabel(const AppLocalizations &texts, const QString &method);
QString paymentMethodLabel(const AppLocalizations &texts, const QString &method);

}  // namespace quoven
