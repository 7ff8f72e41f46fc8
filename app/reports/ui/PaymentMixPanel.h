#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

// Revenue share by payment method, in the reply's order: the method's name,
// its whole percent and a 7 px bar; the placeholder without methods.
class PaymentMixPanel final : public QWidget
{
    Q_OBJECT
public:
    PaymentMixPanel(const PaymentMix &mix, const AppLocalizations &texts, QWidget *parent = nullptr);
};

}  // namespace quoven
