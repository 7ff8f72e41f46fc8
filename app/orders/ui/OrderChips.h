#pragma once

#include "core/texts/AppTexts.h"

#include <QDateTime>
#include <QList>
#include <optional>

class QWidget;

namespace quoven {

// The small chips by which the order views name an order's state. Each chip
// is a StatusChip named after what it shows ("status:READY", "pay:PAID"), so
// a view and its tests can find it.
QWidget *orderStatusChip(const AppLocalizations &texts, const QString &status, bool dense = false);
QWidget *orderPaymentChip(const AppLocalizations &texts, const QString &paymentStatus, bool dense = false);
// Nothing unless the order came from the offline queue; then "Offline",
// "Price differs" when the price changed and "Stock not deducted" only when
// the server says so (not when it does not tell).
QList<QWidget *> offlineOrderChips(const AppLocalizations &texts, const QString &source, bool priceMismatch,
                                   std::optional<bool> stockDeducted, bool compact);
// The cancellation chip of a list row with its tooltip; null when the order
// has neither a code nor a free-text reason.
QWidget *orderCancelChip(const AppLocalizations &texts, const QString &code, const QString &reason,
                         bool dense = false);
// "Delivered", "Delivering · name" or null.
QWidget *orderDeliveryChip(const AppLocalizations &texts, const std::optional<QDateTime> &deliveredAt,
                           const QString &staffName, bool dense = false);

}  // namespace quoven
