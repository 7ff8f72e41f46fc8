#pragma once

#include "reports/UnpaidOrders.h"
#include "ui/PressScaleButton.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace quoven {

class AppLocalizations;
class DialogRoute;
class ProviderContainer;

// One unpaid order: table, time and amount; a click picks it.
class UnpaidOrderRow final : public PressScaleButton
{
    Q_OBJECT
public:
    UnpaidOrderRow(const AppLocalizations &texts, const UnpaidOrder &order, std::function<void()> onPick,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The dialog of every order that still owes money; the route at once.
DialogRoute *openUnpaidOrdersDialog(QWidget *context, ProviderContainer &container);
// The same, answering the picked order id, or none when closed without a
// pick. A click outside does not close it.
QCoro::Task<std::optional<QString>> showUnpaidOrdersDialog(QWidget *context, ProviderContainer &container);

}  // namespace quoven
