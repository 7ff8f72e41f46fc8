/*
 * Shows a store's payment gateway state and lets its owner enter the three keys, test the
 * connection and switch payments on or off. The state comes from paymentGatewayStateProvider
 * through an async view, which calls buildBody to draw it. The key fields and the webhook card
 * outlive each body: they are parked on the card before a new body is built and then moved into
 * it, so typed text survives a redraw. An action goes through runGuarded, which lets one run at a
 * time under m_busy; a successful save or switch invalidates the provider, and the state read back
 * redraws the card.
 */
#include "store/ui/PaymentGatewayCard.h"

#include "core/errors/ErrorTypeName.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "store/PaymentGatewayMessages.h"
#include "store/PaymentGatewayRepository.h"
#include "store/StoreLog.h"
#include "store/StoreOwner.h"
#include "store/ui/PaymentWebhookCard.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/PasswordField.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/router/PageRetext.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {

// From this card width Client ID and Api Key stand side by side.
constexpr int kSideBySideWidth = 720;

QString checksumWarningText(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Checksum Key dùng để xác thực báo \"đã thanh toán\". Ai biết nó có thể giả báo thanh "
                                   "toán cho quán — đừng gửi cho ai."),
                    QStringLiteral("The Checksum Key verifies \"payment received\" callbacks. Anyone who knows it can "
                                   "fake a payment for this store — never share it."));
}

}  // namespace

// The card's waits. Each holds the card weakly and touches it only while it
// is still shown; the store id is taken when the action starts.
struct PaymentGatewaySteps
{
    // The busy guard: one of save, test and switch at a time.
    static QCoro::Task<> guarded(QPointer<PaymentGatewayCard> card, std::function<QCoro::Task<>()> action)
    {
        // Tested again although runGuarded has looked at the flag already: this is where the flag
        // is taken, and the card is held weakly.
        if (!card || card->m_busy)
            co_return;
        card->setBusy(true);
        // Held until the busy flag is released, then thrown on to whoever awaits this task.
        // Without the detour a failing action would leave the card's controls disabled.
        std::exception_ptr failure;
        try {
            co_await action();
        } catch (...) {
            failure = std::current_exception();
        }
        // The card may have been destroyed while the action waited, so the weak pointer is tested
        // again.
        if (card)
            card->setBusy(false);
        if (failure)
            std::rethrow_exception(failure);
    }

    // Saves the typed keys after the owner has proved who they are. The card is used untested up
    // to the first wait, as guarded has just checked it; after each wait it has to be tested
    // again. The container is a plain pointer and must outlive the whole task.
    static QCoro::Task<> submitKeys(QPointer<PaymentGatewayCard> card, ProviderContainer *container)
    {
        const AppLocalizations texts = appTextsOf(*container);
        // Copied before the identity prompt opens, so that what is sent is what stood in the
        // fields when the button was pressed.
        const QString clientId = card->keyText(0);
        const QString apiKey = card->keyText(1);
        const QString checksumKey = card->keyText(2);
        // Checked before the prompt, so nobody proves their identity for an incomplete set. A
        // field holding just blanks counts as empty, since keyText trims. Saving replaces the
        // three together; a single key cannot be changed on its own.
        if (clientId.isEmpty() || apiKey.isEmpty() || checksumKey.isEmpty()) {
            openResultDialog(card, texts, false,
                             pickText(texts, QStringLiteral("Phải nhập đủ cả ba khoá."),
                                      QStringLiteral("All three keys are required.")),
                             {}, false);
            co_return;
        }
        const QString storeId = container->read(currentStoreIdProvider);
        const std::optional<PayoutReauth> proof = co_await askPayoutReauth(card, *container, card->m_hooks);
        // Without a proof, or with the card gone, the save ends here with no message. Nothing was
        // sent, and the typed keys stay in the fields.
        if (!proof || !card)
            co_return;
        // The shared pointer keeps the repository alive over the wait below, even if the provider
        // drops its own copy meanwhile.
        const std::shared_ptr<PaymentGatewayRepository> repository = container->read(paymentGatewayRepositoryProvider);
        std::exception_ptr failure;
        try {
            co_await repository->savePaymentGatewayKeys(storeId, clientId, apiKey, checksumKey, proof->method,
                                                        proof->password, proof->idToken);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCDebug(lcStore).noquote() << "[onboarding] lưu khoá cổng thanh toán lỗi:" << errorTypeName(failure);
            // The typed keys stay, so the owner can try again.
            if (card)
                openResultDialog(card, texts, false, friendlyError(failure, texts), {}, false);
            co_return;
        }
        // The fields outlive the body, so the redraw that follows would not empty them; the saved
        // keys would stay typed in.
        if (card)
            card->clearKeyFields();
        // Done even when the card is gone: the keys have changed on the server, and whoever reads
        // the state next must not get the old one.
        container->invalidate(paymentGatewayStateProvider);
        if (card) {
            openResultDialog(card, texts, true,
                             pickText(texts, QStringLiteral("Đã lưu khoá cổng thanh toán."),
                                      QStringLiteral("Payment gateway keys saved.")),
                             {}, false);
        }
    }

    // Asks the server to test the store's gateway and shows the answer. It sends the store id and
    // none of the typed keys, so text still in the fields plays no part in the result.
    static QCoro::Task<> testConnection(QPointer<PaymentGatewayCard> card, ProviderContainer *container)
    {
        const AppLocalizations texts = appTextsOf(*container);
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<PaymentGatewayRepository> repository = container->read(paymentGatewayRepositoryProvider);
        std::optional<PaymentGatewayTestResult> result;
        std::exception_ptr failure;
        try {
            result = co_await repository->testPaymentGateway(storeId);
        } catch (...) {
            failure = std::current_exception();
        }
        // With no card left there is nothing to show the answer on, and the test leaves no state
        // to refresh, so success and failure both end here.
        if (!card)
            co_return;
        // Past this branch the result is known to hold a value: no exception means that the
        // assignment above was completed.
        if (failure) {
            qCDebug(lcStore).noquote() << "[onboarding] kiểm tra cổng thanh toán lỗi:" << errorTypeName(failure);
            openResultDialog(card, texts, false, friendlyError(failure, texts), {}, false);
            co_return;
        }
        // The test changes nothing the card shows: no reload.
        const PaymentGatewayTestMessage message = paymentGatewayTestMessage(*result, texts);
        // A call that went through can still report a gateway that does not work, so the dialog's
        // tone comes from the message and not from the lack of an exception.
        openResultDialog(card, texts, message.success, message.text, {}, false);
    }

    // Switches payment taking on or off. The control has already moved by the time this runs, so
    // both ways out have to bring it in line with the state: a failure by hand, a success by a
    // fresh read.
    static QCoro::Task<> toggle(QPointer<PaymentGatewayCard> card, ProviderContainer *container, bool on)
    {
        const AppLocalizations texts = appTextsOf(*container);
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<PaymentGatewayRepository> repository = container->read(paymentGatewayRepositoryProvider);
        std::exception_ptr failure;
        try {
            co_await repository->setPaymentGatewayEnabled(storeId, on);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCDebug(lcStore).noquote() << "[onboarding] bật/tắt cổng thanh toán lỗi:" << errorTypeName(failure);
            if (card) {
                // No reload follows a failure, so the control is put back here. For example, with
                // payments off the owner presses, the switch shows on, the call fails, and it
                // returns to off.
                card->resyncSwitch();
                openResultDialog(card, texts, false, friendlyError(failure, texts), {}, false);
            }
            co_return;
        }
        // The switch follows the state read back, not the reply.
        container->invalidate(paymentGatewayStateProvider);
    }
};

PaymentGatewayCard::PaymentGatewayCard(ProviderContainer &container, Hooks hooks, QWidget *parent)
    : AppCard(nullptr, {20, 18, 20, 18}, parent)
    , m_container(container)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("payment-gateway-card"));
    // No content widget was given to the base class, so the title, lead and view are added to its
    // layout directly. This relies on that layout being a QVBoxLayout.
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    column->setSpacing(8);
    m_title = plainLabel(QString(), 17, 700, palette::ink, this);
    m_title->setObjectName(QStringLiteral("pg-title"));
    column->addWidget(m_title);
    m_lead = wrappedLabel(QString(), appFont(13), palette::muted, this);
    column->addWidget(m_lead);
    retextHeading();

    // Made ahead of the view, so that the key fields and the webhook card exist, hidden, even
    // while the state is still loading.
    ensureKeepers();
    buildView();
    const QPointer<PaymentGatewayCard> self(this);
    // The switch moves when pressed; a state read back equal to the last one
    // draws no new body, so the switch is put back on it here.
    watch(this, container, paymentGatewayStateProvider, [self](const AsyncValue<PaymentGatewayState> &) {
        if (self)
            self->resyncSwitch();
    });
    // A language switch re-texts the card where it stands: the typed keys
    // and an action under way stay.
    markPageRetextsItself(this);
    // The order matters: the keepers are taken out of the old view before it is deleted, or they
    // would be deleted with it. Its replacement is then built with the new language's texts, and
    // its body takes the keepers in again.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) {
        retextHeading();
        parkKeepers();
        // Later: this runs inside the language's own notification.
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
        buildView();
    });
}

void PaymentGatewayCard::retextHeading()
{
    const AppLocalizations texts = appTextsOf(m_container);
    m_title->setText(pickText(texts, QStringLiteral("Cổng thanh toán"), QStringLiteral("Payment gateway")));
    m_lead->setText(pickText(texts,
                             QStringLiteral("Tiền khách trả chạy thẳng vào tài khoản của quán. Nhập ba khoá từ trang quản "
                                            "trị PayOS của quán."),
                             QStringLiteral("Customer payments go straight into this store's own account. Enter the "
                                            "three keys from the store's PayOS dashboard.")));
}

// Creates the view and puts it last in the column, below the title and lead. The texts are
// captured by value in the error callback, so a view keeps the language it was built with and has
// to be replaced when that changes.
void PaymentGatewayCard::buildView()
{
    ProviderContainer &container = m_container;
    const AppLocalizations texts = appTextsOf(container);
    AsyncViewSettings settings;
    settings.padding = 8;
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, texts);
    };
    ProviderContainer *c = &m_container;
    // Captures the container and not the card: a retry just drops the provider's state, and no
    // part of the card is needed for it.
    settings.onRetry = [c] { c->invalidate(paymentGatewayStateProvider); };
    const QPointer<PaymentGatewayCard> self(this);
    m_view = asyncValueView<PaymentGatewayState>(
        container.read(paymentGatewayStateProvider),
        [self](const PaymentGatewayState &state, bool) -> QWidget * {
            // The builder has to return a widget, so an empty one stands in if the card is already
            // gone.
            return self ? self->buildBody(state) : new QWidget;
        },
        loadViewSettings(texts, settings), this);
    m_view->setObjectName(QStringLiteral("pg-view"));
    bindAsyncValue(m_view, container, paymentGatewayStateProvider);
    qobject_cast<QVBoxLayout *>(layout())->addWidget(m_view);
}

// The indices follow the table in ensureKeepers: 0 Client ID, 1 Api Key, 2 Checksum Key.
// submitKeys and arrangeKeyFields count on the same order. The pointer is null if a body took the
// field down with it and no new one was made yet.
PasswordField *PaymentGatewayCard::clientIdField() const
{
    return m_fields[0];
}

PasswordField *PaymentGatewayCard::apiKeyField() const
{
    return m_fields[1];
}

PasswordField *PaymentGatewayCard::checksumKeyField() const
{
    return m_fields[2];
}

PaymentWebhookCard *PaymentGatewayCard::webhookCard() const
{
    return m_webhook;
}

// Puts the switch on the last state read. It does nothing when the body has no switch, as for a
// store not yet configured, or when the provider holds no value; the control then stays as it is.
void PaymentGatewayCard::resyncSwitch()
{
    const AsyncValue<PaymentGatewayState> value = m_container.read(paymentGatewayStateProvider);
    if (m_switch && value.value)
        m_switch->setValue(value.value->enabled);
}

void PaymentGatewayCard::ensureKeepers()
{
    // Made once; made again only if a body took them down with it (the
    // state vanished, as when the store changed).
    const struct
    {
        const char *label;
        const char *key;
    } fields[] = {{"Client ID", "pg-client-id"}, {"Api Key", "pg-api-key"}, {"Checksum Key", "pg-checksum-key"}};
    // Takes a row of the table for each entry of m_fields, so both must have the same length and
    // order. A field that still exists is skipped, which keeps its typed text.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i])
            continue;
        PasswordFieldSettings settings;
        settings.label = QString::fromLatin1(fields[i].label);
        settings.key = QString::fromLatin1(fields[i].key);
        settings.container = &m_container;
        m_fields[i] = new PasswordField(settings, this);
        m_fields[i]->hide();
    }
    if (!m_webhook) {
        const AsyncValue<PaymentGatewayState> value = m_container.read(paymentGatewayStateProvider);
        // Without a state yet it starts from a default one; buildBody hands it the real state
        // before showing it.
        m_webhook = new PaymentWebhookCard(m_container, value.value.value_or(PaymentGatewayState{}), this);
        m_webhook->hide();
    }
}

// Drops the outer blanks that often come with a pasted key: " abc " gives "abc", and blanks alone
// give an empty text. A missing field reads as empty too, so submitKeys refuses it the same way.
QString PaymentGatewayCard::keyText(size_t index) const
{
    return m_fields[index] ? m_fields[index]->text().trimmed() : QString();
}

// Makes the card itself the parent of the key fields and the webhook card. It must run before the
// body holding them is deleted, since a Qt parent deletes its children. They are hidden because on
// the card they stand in no layout.
void PaymentGatewayCard::parkKeepers()
{
    ensureKeepers();
    // Out of the body that is about to go, so that they live on.
    for (const QPointer<PasswordField> &field : m_fields) {
        if (field) {
            field->hide();
            field->setParent(this);
        }
    }
    if (m_webhook) {
        m_webhook->hide();
        m_webhook->setParent(this);
    }
}

// Draws one state as a fresh body. The keepers are parked first, as they may still sit in the
// previous body; then the pointers to that body's controls are dropped and the new ones filled in
// as the parts are made.
QWidget *PaymentGatewayCard::buildBody(const PaymentGatewayState &state)
{
    parkKeepers();
    // Read anew for each body and kept, because refreshControls decides by it later, when an
    // action starts or ends.
    m_owner = isStoreOwner(m_container);
    const AppLocalizations texts = appTextsOf(m_container);
    const PaymentGatewayView view = paymentGatewayViewOf(state);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("pg-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(12);
    // Cleared so that an early return below leaves none of them pointing into the old body.
    // resyncSwitch, arrangeKeyFields and refreshControls take null as "not shown".
    m_fieldsHolder = nullptr;
    m_switch = nullptr;
    m_save = nullptr;
    m_test = nullptr;

    // With key storage off the notice is the whole body: the key fields and the webhook card stay
    // parked and hidden, and there is no switch or button to press.
    if (view == PaymentGatewayView::mayChuChuaSanSang) {
        column->addWidget(new AppNoticeBanner(
            noticeSettings(pickText(texts,
                                    QStringLiteral("Máy chủ chưa bật chế độ lưu khoá an toàn. Hãy báo kỹ thuật — chưa "
                                                   "nhập được khoá lúc này."),
                                    QStringLiteral("The server has not enabled secure key storage yet. Contact technical "
                                                   "support — keys cannot be entered right now.")),
                           AppNoticeTone::warning, QStringLiteral("pg-storage-off")),
            body));
        return body;
    }

    // 1. Status row.
    auto *status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(10);
    QString chipText;
    ChipTone chipTone = ChipTone::neutral;
    switch (view) {
    case PaymentGatewayView::chuaCauHinhXong:
        chipText = pickText(texts, QStringLiteral("Chưa cấu hình"), QStringLiteral("Not configured"));
        break;
    case PaymentGatewayView::dangBat:
        chipText = pickText(texts, QStringLiteral("Đang nhận thanh toán"), QStringLiteral("Accepting payments"));
        chipTone = ChipTone::success;
        break;
    // The second label cannot be reached, as that view returned above. The tone stays neutral
    // here, so a store that is turned off is not shown as an error.
    case PaymentGatewayView::dangTat:
    case PaymentGatewayView::mayChuChuaSanSang:
        chipText = pickText(texts, QStringLiteral("Đang tắt"), QStringLiteral("Turned off"));
        break;
    }
    auto *chip = new StatusChip(chipText, chipTone, std::nullopt, false, body);
    chip->setObjectName(QStringLiteral("pg-status"));
    status->addWidget(chip);
    // Shows just the tail of the saved Client ID, for example "••••1234" for "1234".
    if (!state.clientIdLast4.isEmpty()) {
        auto *last4 = plainLabel(QStringLiteral("••••") + state.clientIdLast4, 13, 600, palette::ink, body);
        last4->setObjectName(QStringLiteral("pg-client-last4"));
        status->addWidget(last4);
    }
    // Either the name label or an empty stretch takes the free width, so the switch added next
    // stays at the right end in both cases.
    if (!state.updatedByName.isEmpty()) {
        auto *updated = plainLabel(pickText(texts, QStringLiteral("Cập nhật bởi "), QStringLiteral("Updated by "))
                                       + state.updatedByName,
                                   12.5, 400, palette::muted, body);
        updated->setObjectName(QStringLiteral("pg-updated-by"));
        status->addWidget(updated, 1);
    } else {
        status->addStretch(1);
    }
    if (state.configured) {
        const QPointer<PaymentGatewayCard> self(this);
        // Left empty for anyone but the owner, so a press has nothing to call; refreshControls
        // also disables the switch for them.
        std::function<void(bool)> onChanged;
        if (m_owner) {
            onChanged = [self](bool on) {
                if (self)
                    self->togglePaymentGateway(on);
            };
        }
        m_switch = new LabeledSwitch(state.enabled, onChanged,
                                     pickText(texts, QStringLiteral("Nhận thanh toán"), QStringLiteral("Take payments")),
                                     body);
        m_switch->setObjectName(QStringLiteral("pg-switch"));
        status->addWidget(m_switch);
    }
    column->addLayout(status);

    // 2. and 3. The keys and the Checksum Key warning.
    column->addWidget(buildKeyFields(state, m_owner));
    auto *warning = wrappedLabel(checksumWarningText(texts), appFont(12), chipToneText(ChipTone::warning), body);
    warning->setObjectName(QStringLiteral("pg-checksum-warning"));
    column->addWidget(warning);

    // 4. Actions, or who may change them.
    if (m_owner) {
        auto *actions = new QHBoxLayout;
        actions->setContentsMargins(0, 0, 0, 0);
        actions->setSpacing(10);
        const QPointer<PaymentGatewayCard> self(this);
        m_save = new SecondaryButton(pickText(texts, QStringLiteral("Lưu khoá"), QStringLiteral("Save keys")),
                                     [self] {
                                         if (self)
                                             self->submitPaymentGatewayKeys();
                                     },
                                     body);
        m_save->setObjectName(QStringLiteral("pg-save"));
        actions->addWidget(m_save);
        // Offered once keys are saved, as the test works without the typed ones.
        if (state.configured) {
            m_test = new SecondaryButton(pickText(texts, QStringLiteral("Kiểm tra kết nối"),
                                                  QStringLiteral("Test connection")),
                                         [self] {
                                             if (self)
                                                 self->testPaymentGatewayConnection();
                                         },
                                         body);
            m_test->setObjectName(QStringLiteral("pg-test"));
            actions->addWidget(m_test);
        }
        actions->addStretch(1);
        column->addLayout(actions);
    } else {
        auto *ownerOnly = wrappedLabel(pickText(texts, QStringLiteral("Chỉ CHỦ QUÁN đổi được tài khoản nhận tiền."),
                                                QStringLiteral("Only the STORE OWNER can change the payout account.")),
                                       appFont(13, 600), palette::muted, body);
        ownerOnly->setObjectName(QStringLiteral("pg-owner-only"));
        column->addWidget(ownerOnly);
    }

    // 5. The webhook, under a thin divider.
    auto *divider = new QFrame(body);
    divider->setObjectName(QStringLiteral("pg-divider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame#pg-divider { background: %1; border: none; }").arg(palette::border.name()));
    column->addWidget(divider);
    // Moved into the new body and given the new state before it is shown, so it does not appear
    // with the previous one.
    if (m_webhook) {
        m_webhook->setParent(body);
        m_webhook->setState(state);
        column->addWidget(m_webhook);
        m_webhook->show();
    }
    // A body can be built while an action runs: a save invalidates the state before guarded
    // releases the busy flag. The new buttons and switch must then start disabled, and setBusy
    // enables them afterwards.
    refreshControls();
    return body;
}

// Moves the three key fields into a new holder. It uses them untested and so needs parkKeepers to
// have run first, which makes any that are missing. Saved keys are not filled in; the placeholder
// says that they exist and that typing replaces them.
QWidget *PaymentGatewayCard::buildKeyFields(const PaymentGatewayState &state, bool owner)
{
    const AppLocalizations texts = appTextsOf(m_container);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("pg-key-fields"));
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QString hint = state.configured ? pickText(texts, QStringLiteral("đã lưu — nhập mới để thay"),
                                                     QStringLiteral("saved — type a new one to replace"))
                                          : QString();
    for (const QPointer<PasswordField> &field : m_fields) {
        field->setParent(holder);
        field->lineEdit()->setPlaceholderText(hint);
        field->setFieldEnabled(owner && !m_busy);
        // A widget is hidden when it gets a new parent, and parkKeepers hid it as well, so it has
        // to be shown explicitly.
        field->show();
    }
    // Set before the next call, which returns at once without a holder.
    m_fieldsHolder = holder;
    arrangeKeyFields();
    return holder;
}

void PaymentGatewayCard::arrangeKeyFields()
{
    if (!m_fieldsHolder)
        return;
    auto *grid = qobject_cast<QGridLayout *>(m_fieldsHolder->layout());
    // All are taken out before any is placed, so that no field keeps its old cell when the
    // arrangement changes.
    for (const QPointer<PasswordField> &field : m_fields)
        grid->removeWidget(field);
    // Wide: Client ID and Api Key share the first row in equal halves, and the Checksum Key spans
    // both columns below.
    if (m_wide) {
        grid->addWidget(m_fields[0], 0, 0);
        grid->addWidget(m_fields[1], 0, 1);
        grid->addWidget(m_fields[2], 1, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    } else {
        for (int i = 0; i < int(m_fields.size()); ++i)
            grid->addWidget(m_fields[size_t(i)], i, 0, 1, 2);
        // The grid remembers stretches, so the 1 set by the wide arrangement is taken back here.
        // Each field spans both columns, one per row.
        grid->setColumnStretch(1, 0);
    }
    grid->setColumnStretch(0, 1);
}

void PaymentGatewayCard::resizeEvent(QResizeEvent *event)
{
    AppCard::resizeEvent(event);
    // Measures the whole card, padding included: 719 px stacks the fields, 720 px puts two side by
    // side. Work is done just when the width crosses that limit, not on every resize.
    const bool wide = event->size().width() >= kSideBySideWidth;
    if (wide == m_wide)
        return;
    // Kept even when no key fields are shown, so that the next body starts in the right
    // arrangement.
    m_wide = wide;
    arrangeKeyFields();
}

void PaymentGatewayCard::setBusy(bool busy)
{
    m_busy = busy;
    refreshControls();
}

// Brings the controls in line with m_owner and m_busy. The fields and the switch are also shown to
// staff and so need both conditions; the two buttons are built for the owner alone, so being busy
// is all that matters.
void PaymentGatewayCard::refreshControls()
{
    const bool editable = m_owner && !m_busy;
    for (const QPointer<PasswordField> &field : m_fields) {
        if (field)
            field->setFieldEnabled(editable);
    }
    if (m_switch)
        m_switch->setEnabled(editable);
    if (m_save)
        m_save->setEnabled(!m_busy);
    if (m_test)
        m_test->setEnabled(!m_busy);
}

void PaymentGatewayCard::clearKeyFields()
{
    for (const QPointer<PasswordField> &field : m_fields) {
        if (field)
            field->setText(QString());
    }
}

// Starts an action as a detached task, or drops it without a word if another is running. The
// action is held by value in the task, and the card weakly, so neither the caller nor the card has
// to outlive it.
void PaymentGatewayCard::runGuarded(std::function<QCoro::Task<>()> action, const QString &what)
{
    if (m_busy)
        return;
    const QPointer<PaymentGatewayCard> self(this);
    runDetached([self, action]() { return PaymentGatewaySteps::guarded(self, action); }, what);
}

void PaymentGatewayCard::submitPaymentGatewayKeys()
{
    const QPointer<PaymentGatewayCard> self(this);
    ProviderContainer *container = &m_container;
    runGuarded([self, container]() { return PaymentGatewaySteps::submitKeys(self, container); },
               QStringLiteral("[onboarding] lưu khoá cổng thanh toán"));
}

void PaymentGatewayCard::testPaymentGatewayConnection()
{
    const QPointer<PaymentGatewayCard> self(this);
    ProviderContainer *container = &m_container;
    runGuarded([self, container]() { return PaymentGatewaySteps::testConnection(self, container); },
               QStringLiteral("[onboarding] kiểm tra cổng thanh toán"));
}

// The switch has already moved when this is called. runGuarded would merely drop the press while
// busy and leave it in the wrong position, so it is put back here first.
void PaymentGatewayCard::togglePaymentGateway(bool on)
{
    if (m_busy) {
        resyncSwitch();
        return;
    }
    const QPointer<PaymentGatewayCard> self(this);
    ProviderContainer *container = &m_container;
    runGuarded([self, container, on]() { return PaymentGatewaySteps::toggle(self, container, on); },
               QStringLiteral("[onboarding] bật/tắt cổng thanh toán"));
}

std::function<QWidget *(ProviderContainer &, QWidget *parent)> paymentGatewayCardFactory(PayoutReauthHooks hooks)
{
    // The hooks are captured by value, as the returned function outlives this call and may be used
    // for more than one card; each card gets its own copy.
    return [hooks](ProviderContainer &container, QWidget *parent) -> QWidget * {
        return new PaymentGatewayCard(container, hooks, parent);
    };
}

}  // namespace quoven
