/*
 * Draws the webhook part of the payment settings from a copy of the gateway state and runs the
 * registration with payOS. The contents are thrown away and built afresh when a different state
 * arrives or the language changes, so whatever has to outlast a redraw lives in the object itself,
 * above all the registering flag. A press on the register button sets that flag and starts a
 * detached coroutine; when the coroutine ends it has the gateway state read again, clears the flag
 * and shows the result. Which widgets exist depends on the blocker worked out from the state and
 * on whether the owner is signed in.
 */
#include "store/ui/PaymentWebhookCard.h"

#include "core/errors/ErrorTypeName.h"
#include "core/platform/Clipboard.h"
#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "store/PaymentGatewayMessages.h"
#include "store/PaymentGatewayRepository.h"
#include "store/StoreLog.h"
#include "store/StoreOwner.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/Layout.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

// The registration's wait. It holds the part weakly and touches it only
// while it is still shown.
struct PaymentWebhookSteps
{
    // The parameters are taken by value so that the coroutine's own copies last through the wait.
    // The container is a plain pointer and has to outlive the task, while the card may disappear
    // at any time.
    static QCoro::Task<> registerWebhook(QPointer<PaymentWebhookCard> card, ProviderContainer *container,
                                         QString storeId)
    {
        // Read before the wait, so the result is worded in the language that was active when the
        // registration began, even if it is switched meanwhile.
        const AppLocalizations texts = appTextsOf(*container);
        const std::shared_ptr<PaymentGatewayRepository> repository = container->read(paymentGatewayRepositoryProvider);
        bool ok = false;
        QString message;
        try {
            // There are three outcomes: true gives the success text, false the general error text,
            // and an exception leaves ok false and takes its text from the handler below.
            ok = co_await repository->registerPaymentWebhook(storeId);
            message = ok ? pickText(texts,
                                    QStringLiteral("Đã đăng ký webhook với payOS. payOS đã gửi thử về quán và nhận được "
                                                   "trả lời."),
                                    QStringLiteral("Webhook registered with payOS. payOS sent a test call to your store "
                                                   "and got a reply."))
                         : pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            // Only the name of the error's type is logged; the user gets the worded message from
            // webhookErrorMessage instead.
            qCDebug(lcStore).noquote() << "[onboarding] đăng ký webhook lỗi:" << errorTypeName(failure);
            message = webhookErrorMessage(failure, texts);
        }
        // The server's new state (the gateway's confirming call) is read
        // back, whether or not the part is still there.
        if (ok)
            container->invalidate(paymentGatewayStateProvider);
        if (!card)
            co_return;
        // The flag is cleared before the result dialog opens, so the button is already back behind
        // it. If the card was rebuilt during the wait, refreshRegister works on the new button,
        // and it does nothing when there is none.
        card->m_registering = false;
        card->refreshRegister();
        openResultDialog(card, texts, ok, message, {}, false);
    }
};

PaymentWebhookCard::PaymentWebhookCard(ProviderContainer &container, const PaymentGatewayState &state,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_state(state)
{
    setObjectName(QStringLiteral("pg-webhook"));
    // The layout has to exist before rebuild runs, because rebuild and clearContent both reach it
    // through layout().
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
    // Drawn again in the new language; a registration under way stays.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { rebuild(); });
}

// Null while the state has no public address to show, since rebuild then stops before creating the
// field. The pointer changes with each rebuild, so callers should fetch it again rather than keep
// it.
AppTextField *PaymentWebhookCard::addressField() const
{
    return m_address;
}

// Null for anyone but the owner, and also when rebuild stops at the missing public address.
AccentButton *PaymentWebhookCard::registerButton() const
{
    return m_register;
}

// An equal state keeps the present widgets. A different one replaces them all, but m_registering
// is left alone, so a running registration still shows its progress row afterwards.
void PaymentWebhookCard::setState(const PaymentGatewayState &state)
{
    if (state == m_state && m_content)
        return;
    m_state = state;
    rebuild();
}

void PaymentWebhookCard::clearContent()
{
    // The old widgets live on until the deferred delete, so these guarded pointers would not
    // become null by themselves yet. Resetting them here keeps refreshRegister and the accessors
    // off the outgoing contents.
    m_address = nullptr;
    m_register = nullptr;
    m_registeringRow = nullptr;
    m_blockerLine = nullptr;
    if (!m_content)
        return;
    layout()->removeWidget(m_content);
    m_content->hide();
    // Deletion waits for the event loop, so a rebuild reached from a handler of one of these
    // widgets does not destroy it while it is still running. Hiding it first keeps the old
    // contents from showing beside the new ones.
    m_content->deleteLater();
    m_content = nullptr;
}

// Clears first, then fills a new m_content, and puts it in the layout only once it is complete.
// Both ways out of this method have to add it to the layout, otherwise the new contents would
// never be laid out.
void PaymentWebhookCard::rebuild()
{
    clearContent();
    const AppLocalizations texts = appTextsOf(m_container);
    const WebhookChan blocker = webhookChanOf(m_state);
    const bool owner = isStoreOwner(m_container);

    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = plainLabel(pickText(texts, QStringLiteral("Webhook payOS"), QStringLiteral("payOS webhook")), 15, 700,
                             palette::ink, m_content);
    title->setObjectName(QStringLiteral("pg-webhook-title"));
    column->addWidget(title);
    column->addWidget(wrappedLabel(
        pickText(texts,
                 QStringLiteral("payOS gọi địa chỉ này mỗi khi khách chuyển khoản xong, để đơn tự chuyển sang đã thanh "
                                "toán."),
                 QStringLiteral("payOS calls this address whenever a customer's transfer completes, so the order is "
                                "marked as paid automatically.")),
        appFont(13), palette::muted, m_content));

    // Without a public address there is nothing to copy or register, so only the title, the
    // explanation and this warning are shown. m_address and m_register stay null on this path.
    if (blocker == WebhookChan::mayChuChuaCoGoc) {
        column->addWidget(new AppNoticeBanner(
            noticeSettings(webhookNoPublicAddressText(texts), AppNoticeTone::warning, QStringLiteral("pg-webhook-no-base")),
            m_content));
        layout()->addWidget(m_content);
        return;
    }

    auto *addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(0, 0, 0, 0);
    addressRow->setSpacing(8);
    AppTextFieldSettings address;
    address.label = pickText(texts, QStringLiteral("Webhook URL của quán"), QStringLiteral("Your store's webhook URL"));
    address.readOnly = true;
    address.key = QStringLiteral("pg-webhook-url");
    address.text = m_state.webhookUrl;
    address.container = &m_container;
    m_address = new AppTextField(address, m_content);
    addressRow->addWidget(m_address, 1);
    // The button callbacks hold the card weakly and check it before each call, so a late call
    // finds null instead of a dead object.
    const QPointer<PaymentWebhookCard> self(this);
    auto *copy = new IconTextButton(KitGlyph::copy, pickText(texts, QStringLiteral("Sao chép"), QStringLiteral("Copy")),
                                    [self] {
                                        if (self)
                                            self->copyWebhookUrl();
                                    },
                                    16, 44, m_content);
    copy->setObjectName(QStringLiteral("pg-webhook-copy"));
    addressRow->addWidget(copy, 0, Qt::AlignBottom);
    column->addLayout(addressRow);

    // The optional is dereferenced only when it holds a time. With this pattern a call at 9:05 on
    // 3 April ends the text with "09:05 03/04"; without a time the chip takes the warning tone.
    const bool received = m_state.webhookLastAt.has_value();
    const QString statusText =
        received ? pickText(texts, QStringLiteral("Đã nhận webhook lúc "), QStringLiteral("Webhook received at "))
                       + formatStoreTime(*m_state.webhookLastAt, QStringLiteral("HH:mm dd/MM"))
                 : pickText(texts, QStringLiteral("Chưa nhận webhook nào"), QStringLiteral("No webhook received yet"));
    auto *status = new StatusChip(statusText, received ? ChipTone::success : ChipTone::warning, std::nullopt, false,
                                  m_content);
    status->setObjectName(QStringLiteral("pg-webhook-status"));
    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(status);
    statusRow->addStretch(1);
    column->addLayout(statusRow);

    // Only the owner gets the button, its progress row and the blocker line; for others their
    // pointers stay null, which refreshRegister allows for.
    if (owner) {
        m_register = new AccentButton(
            pickText(texts, QStringLiteral("Đăng ký webhook với payOS"), QStringLiteral("Register webhook with payOS")),
            [self] {
                if (self)
                    self->registerWebhookAction();
            },
            m_content);
        m_register->setObjectName(QStringLiteral("pg-webhook-register"));
        column->addWidget(m_register);
        // Button and progress row are both created here, and refreshRegister later shows one or
        // the other according to m_registering.
        m_registeringRow = new QWidget(m_content);
        m_registeringRow->setObjectName(QStringLiteral("pg-webhook-registering"));
        auto *ringRow = new QHBoxLayout(m_registeringRow);
        ringRow->setContentsMargins(0, 8, 0, 8);
        ringRow->setSpacing(8);
        ringRow->addWidget(new ProgressRing(16, 2, palette::brandTeal, 1400, m_registeringRow));
        ringRow->addWidget(plainLabel(pickText(texts, QStringLiteral("Đang đăng ký…"), QStringLiteral("Registering…")),
                                      13, 600, palette::deepTeal, m_registeringRow));
        ringRow->addStretch(1);
        column->addWidget(m_registeringRow);
        // The line is optional: a blocker without a text adds no label, and m_blockerLine stays
        // null.
        if (const std::optional<QString> line = webhookBlockerLine(blocker, texts)) {
            m_blockerLine = wrappedLabel(*line, appFont(12.5), palette::muted, m_content);
            m_blockerLine->setObjectName(QStringLiteral("pg-webhook-blocker"));
            column->addWidget(m_blockerLine);
        }
    }

    column->addWidget(new AppNoticeBanner(
        noticeSettings(pickText(texts,
                                QStringLiteral("Mỗi kênh payOS chỉ giữ MỘT Webhook URL — đăng ký sẽ ghi đè địa chỉ đang "
                                               "đặt ở kênh. Hãy dùng một kênh payOS riêng cho Quoven."),
                                QStringLiteral("Each payOS channel keeps only ONE webhook URL — registering overwrites "
                                               "the address currently set on the channel. Use a dedicated payOS channel "
                                               "for Quoven.")),
                       AppNoticeTone::warning, QStringLiteral("pg-webhook-channel-warning")),
        m_content));
    auto *hint = wrappedLabel(
        pickText(texts, QStringLiteral("Hoặc tự dán địa chỉ này vào ô Webhook trên ") + paymentGatewayDashboardHost
                            + QStringLiteral("."),
                 QStringLiteral("Or paste this address into the Webhook field on ") + paymentGatewayDashboardHost
                     + QStringLiteral(" yourself.")),
        appFont(12.5), palette::muted, m_content);
    hint->setObjectName(QStringLiteral("pg-webhook-paste-hint"));
    column->addWidget(hint);
    layout()->addWidget(m_content);
    // Runs last because it needs the finished column and the button in it. It also carries a
    // registration already under way over to the new widgets.
    refreshRegister();
}

// Brings the button and progress row in line with m_registering, the blocker and the window's form
// factor. It can be called at any time and repeatedly, since it derives everything from current
// values.
void PaymentWebhookCard::refreshRegister()
{
    if (!m_register)
        return;
    m_register->setVisible(!m_registering);
    // Hidden and disabled are separate matters: while registering the button is hidden, and
    // otherwise it is visible but can be pressed only when the blocker is WebhookChan::khong.
    m_register->setEnabled(!m_registering && webhookChanOf(m_state) == WebhookChan::khong);
    if (m_registeringRow)
        m_registeringRow->setVisible(m_registering);
    // A narrow window gives the button the whole width.
    const bool narrow = formFactorOf(this) == FormFactor::mobile;
    // Size policy and alignment have to change together. A layout item with an alignment keeps its
    // preferred width, so Expanding alone would not stretch the button; the empty alignment lets
    // it fill the column.
    m_register->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_content is set whenever m_register is, because clearContent resets both and rebuild
    // creates the content first.
    if (auto *column = qobject_cast<QVBoxLayout *>(m_content->layout()))
        column->setAlignment(m_register, narrow ? Qt::Alignment() : Qt::AlignLeft);
}

// The form factor can change with the size, so the button's width is decided again after each
// resize.
void PaymentWebhookCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshRegister();
}

// The flag is set before the task starts, so a second press, or a direct call from code, returns
// at once while the first registration is running.
void PaymentWebhookCard::registerWebhookAction()
{
    if (m_registering)
        return;
    m_registering = true;
    refreshRegister();
    const QPointer<PaymentWebhookCard> self(this);
    ProviderContainer *container = &m_container;
    // The store is fixed at the moment of the press; switching stores during the wait does not
    // redirect the registration.
    const QString storeId = m_container.read(currentStoreIdProvider);
    runDetached([self, container, storeId]() { return PaymentWebhookSteps::registerWebhook(self, container, storeId); },
                QStringLiteral("[onboarding] đăng ký webhook"));
}

void PaymentWebhookCard::copyWebhookUrl()
{
    // The address comes from the state rather than from the text field, so copying does not depend
    // on the field being there.
    m_container.read(platformServicesProvider)->clipboard().setText(m_state.webhookUrl);
    const AppLocalizations texts = appTextsOf(m_container);
    openResultDialog(this, texts, true, pickText(texts, QStringLiteral("Đã sao chép Webhook URL."),
                                                 QStringLiteral("Webhook URL copied.")),
                     {}, true);
}

}  // namespace quoven
