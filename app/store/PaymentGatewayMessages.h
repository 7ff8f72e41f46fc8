#pragma once

#include "store/PaymentGatewayState.h"

#include <QString>
#include <exception>
#include <optional>

namespace quoven {

class AppLocalizations;

// The host of the gateway's merchant dashboard, where the owner can paste
// the webhook address by hand.
inline const QString paymentGatewayDashboardHost = QStringLiteral("my.payos.vn");

// What the connection test tells the owner: success with the payout account
// (and a warning when the 2,000đ test link stayed open), or one of the two
// failure sentences.
struct PaymentGatewayTestMessage
{
    bool success = false;
    QString text;
    bool operator==(const PaymentGatewayTestMessage &) const = default;
};
PaymentGatewayTestMessage paymentGatewayTestMessage(const PaymentGatewayTestResult &result,
                                                    const AppLocalizations &texts);

// The warning shown, and answered, when the server has no public address
// for webhooks.
QString webhookNoPublicAddressText(const AppLocalizations &texts);
// The line under the register button for the keys-missing and gateway-off
// blockers; none for the others.
std::optional<QString> webhookBlockerLine(WebhookChan blocker, const AppLocalizations &texts);

// The sentence of a failed webhook registration: the gateway's own codes
// first, friendlyError for anything else.
QString webhookErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
