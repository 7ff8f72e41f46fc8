#pragma once

#include "store/PaymentGatewayState.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class AppTextField;
class IconTextButton;
class ProviderContainer;
class StatusChip;

// The webhook part of the payment gateway card: the store's webhook address
// with its copy button, when the gateway last called, and (for the owner)
// registering the address with the gateway. A registration runs on its own
// flag, beside the card's other actions, and survives a new state.
class PaymentWebhookCard final : public QWidget
{
    Q_OBJECT
public:
    PaymentWebhookCard(ProviderContainer &container, const PaymentGatewayState &state, QWidget *parent = nullptr);

    // A new state from the server: the part is drawn again for it.
    void setState(const PaymentGatewayState &state);
    const PaymentGatewayState &state() const { return m_state; }
    bool isRegistering() const { return m_registering; }

    void registerWebhookAction();
    void copyWebhookUrl();

    AppTextField *addressField() const;
    AccentButton *registerButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct PaymentWebhookSteps;

    void rebuild();
    void refreshRegister();
    void clearContent();

    ProviderContainer &m_container;
    PaymentGatewayState m_state;
    bool m_registering = false;
    QWidget *m_content = nullptr;
    QPointer<AppTextField> m_address;
    QPointer<AccentButton> m_register;
    QPointer<QWidget> m_registeringRow;
    QPointer<QLabel> m_blockerLine;
};

}  // namespace quoven
