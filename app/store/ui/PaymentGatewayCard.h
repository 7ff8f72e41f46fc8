#pragma once

#include "store/PaymentGatewayState.h"
#include "store/ui/PayoutReauthDialog.h"
#include "ui/AppCard.h"

#include <QPointer>
#include <array>
#include <functional>

class QGridLayout;
class QLabel;

namespace quoven {

class LabeledSwitch;
class PasswordField;
class PaymentWebhookCard;
class ProviderContainer;
class SecondaryButton;
template<class T>
class AsyncValueView;

// The store's payment gateway on the store settings page: whether it is set
// up and taking payments, a new set of the three keys saved after the owner
// confirms their identity, the connection test, the on/off switch and the
// webhook. Anyone else signed in sees it read-only; the server refuses their
// changes anyway.
//
// The key fields are the only holders of the typed keys: never filled from
// the server, kept while the state is drawn again, emptied after a save.
class PaymentGatewayCard final : public AppCard
{
    Q_OBJECT
public:
    using Hooks = PayoutReauthHooks;

    PaymentGatewayCard(ProviderContainer &container, Hooks hooks, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    PasswordField *clientIdField() const;
    PasswordField *apiKeyField() const;
    PasswordField *checksumKeyField() const;
    PaymentWebhookCard *webhookCard() const;
    // Client ID and Api Key side by side.
    bool keysSideBySide() const { return m_wide; }

    void submitPaymentGatewayKeys();
    void testPaymentGatewayConnection();
    void togglePaymentGateway(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct PaymentGatewaySteps;

    void retextHeading();
    // The state's view under the heading, drawn in the active language.
    void buildView();
    QWidget *buildBody(const PaymentGatewayState &state);
    QWidget *buildKeyFields(const PaymentGatewayState &state, bool owner);
    void arrangeKeyFields();
    void ensureKeepers();
    void parkKeepers();
    // The typed key, spaces around it removed.
    QString keyText(size_t index) const;
    void setBusy(bool busy);
    void refreshControls();
    void resyncSwitch();
    void clearKeyFields();
    void runGuarded(std::function<QCoro::Task<>()> action, const QString &what);

    ProviderContainer &m_container;
    Hooks m_hooks;
    bool m_busy = false;
    bool m_wide = false;
    bool m_owner = false;
    AsyncValueView<PaymentGatewayState> *m_view = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_lead = nullptr;
    // Kept across the state's redraws: moved into every new body.
    std::array<QPointer<PasswordField>, 3> m_fields;
    QPointer<PaymentWebhookCard> m_webhook;
    QPointer<QWidget> m_fieldsHolder;
    QPointer<LabeledSwitch> m_switch;
    QPointer<SecondaryButton> m_save;
    QPointer<SecondaryButton> m_test;
};

// The card as the store settings page takes it.
std::function<QWidget *(ProviderContainer &, QWidget *parent)> paymentGatewayCardFactory(PayoutReauthHooks hooks);

}  // namespace quoven
