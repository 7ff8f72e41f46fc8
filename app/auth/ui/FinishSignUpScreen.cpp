/*
 * Shows a form in a dialog that completes a sign-up begun with an outside provider, then registers
 * the owner with the ticket from that start. Edits update member state, and refresh pushes that
 * state back into the widgets and decides whether the buttons act. A submit checks the form and
 * hands a copied registration to a coroutine that may first verify a typed email. The coroutine
 * holds only a guarded pointer to the screen, because the dialog can close while it waits. The
 * result leaves through the dialog route and is unpacked for the awaiting caller.
 */
#include "auth/ui/FinishSignUpScreen.h"

#include "auth/ReferralCodeStore.h"

#include "auth/AuthController.h"
#include "auth/SignUpChecks.h"
#include "auth/SignUpErrorMessages.h"
#include "auth/ui/ConsentCheckboxes.h"
#include "auth/ui/VerifyEmailScreen.h"
#include "core/errors/ErrorTypeName.h"
#include "core/session/AuthLog.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCheckbox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/SubmitHint.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Takes the shared pointer by value, so the coroutine frame keeps the outcome alive even if the
// dialog lets go of it while this waits.
QCoro::Task<QVariant> awaitFinishSignUpOutcome(std::shared_ptr<DialogOutcome> outcome)
{
    // The signal is awaited only when the outcome is still open. If it had already settled, the
    // signal would be past and the wait would never end.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return outcome->value();
}

// Picks the first name that is not empty: the seed's own, then the one in the sign-up start, then
// appleName. With an empty ownerName and a start name of "Lan" the field opens with "Lan"; with
// none of the three it opens empty.
QString finishOwnerNameOf(const FinishSignUpSeed &seed)
{
    if (!seed.ownerName.isEmpty())
        return seed.ownerName;
    if (!seed.start.name.isEmpty())
        return seed.start.name;
    return seed.appleName.value_or(QString());
}

// The line starts hidden and without text, and showFinishErrorLine fills it later. Plain text
// format keeps markup in a message from being rendered.
QLabel *finishErrorLine(const QString &key, QWidget *parent)
{
    auto *line = wrappedLabel(QString(), appFont(13, 500), palette::errorText, parent);
    line->setTextFormat(Qt::PlainText);
    line->setObjectName(key);
    line->hide();
    return line;
}

// Visibility follows whether a text is present, not whether it is empty: nullopt clears and hides
// the line, while a present but empty string would still show it. The line itself must not be
// null.
void showFinishErrorLine(QWidget *line, const std::optional<QString> &text)
{
    if (auto *label = qobject_cast<QLabel *>(line))
        label->setText(text.value_or(QString()));
    line->setVisible(bool(text));
}

}  // namespace

// The submit flow lives in a static coroutine that owns copies of its inputs, so it can run on
// after the screen is destroyed. The container is a bare pointer and must outlive the whole flow.
struct FinishSignUpSteps
{
    static QCoro::Task<> submit(QPointer<FinishSignUpScreen> screen, ProviderContainer *container,
                                TicketRegistration registration, bool checkEmail, AppLocalizations texts)
    {
        if (checkEmail) {
            // The email is dereferenced without a test, so checkEmail may be true only when
            // registration.email is set. submitFinishSignUp derives both from the same flag. A
            // verification that does not succeed ends here, before anything is registered.
            const bool verified = co_await verifyEmailBeforeSignUp(screen, *container, *registration.email);
            if (!verified || !screen)
                co_return;
        }
        screen->setBusy(true);
        // The failure is stored and handled after the catch block, so that success and failure
        // both pass the referral step and the check that the screen still exists.
        std::exception_ptr failure;
        // Read before the request: the dialog may be closed (Escape) while it
        // runs, and the account is made all the same.
        const std::shared_ptr<ReferralCodeStore> referralStore = container->read(referralCodeStoreProvider);
        try {
            co_await container->read(authControllerProvider)->registerOwnerWithTicket(registration);
        } catch (...) {
            failure = std::current_exception();
        }
        // The referral was used: it leaves this PC whatever became of the
        // dialog.
        if (!failure && referralStore)
            referralStore->clearReferralCode();
        // The request was a suspension point, so the guarded pointer has to be tested again before
        // any member is touched.
        if (!screen)
            co_return;
        if (!failure) {
            screen->closeWith(FinishSignUpResult{true, std::nullopt, false});
            co_return;
        }
        // Only the type name of the error goes to the log, not its message.
        qCInfo(lcAuth).noquote() << "[auth] hoàn tất đăng ký không thành: " + errorTypeName(failure);
        const FinishSignUpFailureView view = finishSignUpFailureView(failure, texts);
        // Some failures end the dialog: the message and the sign-in offer then travel to the
        // caller in the result. The others stay on the form for another try.
        if (view.close) {
            screen->closeWith(FinishSignUpResult{false, view.closeMessage, view.offerSignIn});
            co_return;
        }
        // Only the fields the failure view names are written, so an absent entry leaves the stored
        // error as it was.
        if (view.consent)
            screen->m_errors.consent = view.consent;
        if (view.ownerName)
            screen->m_errors.ownerName = view.ownerName;
        if (view.phone)
            screen->m_errors.phone = view.phone;
        if (view.realEmail)
            screen->m_errors.realEmail = view.realEmail;
        if (view.referral)
            screen->m_errors.referral = view.referral;
        // Unlike the field errors, this one is assigned even when absent, which clears an older
        // message. setBusy comes last because its refresh is what shows the errors stored above.
        screen->m_generalError = view.general;
        screen->setBusy(false);
    }
};

// The tick values are read from m_seed because the seed parameter has been moved from by then.
// Members initialise in declaration order, so m_seed must be declared before m_terms and
// m_privacy.
FinishSignUpScreen::FinishSignUpScreen(ProviderContainer &container, DialogRoute &route, FinishSignUpSeed seed,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_route(&route)
    , m_seed(std::move(seed))
    , m_terms(m_seed.acceptedTerms)
    , m_privacy(m_seed.acceptedPrivacy)
{
    setObjectName(QStringLiteral("oauth-finish"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *lead = wrappedLabel(pickText(texts, QStringLiteral("Đăng ký bằng %1 với %2. Thêm vài thông tin để mở quán."),
                                       QStringLiteral("Signing up with %1 as %2. Add a few details to open your store."))
                                  .arg(m_seed.providerName, m_seed.start.email),
                              appFont(14), palette::muted, this);
    // The provider name and email are inserted into this text, so it is shown as plain characters
    // and not parsed as markup.
    lead->setTextFormat(Qt::PlainText);
    column->addWidget(lead);

    // Shared by the store, owner and phone fields. It recomputes the hint but leaves m_errors
    // alone, so an error under one of these fields stays until the next submit.
    const auto changed = [this](const QString &) { refresh(); };
    // m_realEmail, m_keepHidden and m_hiddenError are created together and only here. Other
    // methods test m_realEmail before using any of the three.
    if (m_seed.start.privateEmail) {
        auto *warning = wrappedLabel(
            pickText(texts,
                     QStringLiteral("Apple đang ẩn email thật của bạn. Nếu sau này mất quyền vào tài khoản Apple, bạn có thể "
                                    "KHÔNG lấy lại được tài khoản Quoven, vì hệ thống không có email thật để gửi thư. Nên "
                                    "nhập email thật ở dưới (không bắt buộc)."),
                     QStringLiteral("Apple is hiding your real email. If you ever lose access to your Apple account, you "
                                    "may NOT be able to recover your Quoven account, because we have no real email to "
                                    "write to. We recommend entering your real email below (optional).")),
            appFont(13), palette::ink, this);
        warning->setObjectName(QStringLiteral("oauth-private-warning"));
        warning->setContentsMargins(12, 10, 12, 10);
        warning->setStyleSheet(QStringLiteral("background:#FFF4E5;border-radius:10px;"));
        column->addWidget(warning);

        AppTextFieldSettings email;
        email.label = pickText(texts, QStringLiteral("Email thật (không bắt buộc)"), QStringLiteral("Real email (optional)"));
        email.key = QStringLiteral("oauth-private-email");
        email.maxChars = signUpEmailLimit;
        email.container = &container;
        // Typing an address can make the confirmation tick unnecessary, so its error is dropped at
        // once instead of waiting for the next submit.
        email.onChanged = [this](const QString &) {
            m_errors.hiddenEmail.reset();
            refresh();
        };
        m_realEmail = new AppTextField(email, this);
        if (QLineEdit *edit = m_realEmail->lineEdit())
            edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        column->addWidget(m_realEmail);

        m_keepHidden = new AppCheckbox(this);
        m_keepHidden->setObjectName(QStringLiteral("oauth-private-confirm"));
        m_keepHidden->setLabelText(pickText(texts, QStringLiteral("Tôi hiểu, vẫn dùng email ẩn của Apple"),
                                            QStringLiteral("I understand — keep using Apple's hidden email")));
        m_keepHidden->setOnChanged([this](bool value) {
            m_keepHiddenEmail = value;
            m_errors.hiddenEmail.reset();
            refresh();
        });
        column->addWidget(m_keepHidden);
        m_hiddenError = finishErrorLine(QStringLiteral("oauth-private-confirm-error"), this);
        column->addWidget(m_hiddenError);
    }

    AppTextFieldSettings store;
    store.label = pickText(texts, QStringLiteral("Tên quán"), QStringLiteral("Store name"));
    store.key = QStringLiteral("oauth-store");
    store.text = m_seed.storeName;
    store.maxChars = signUpNameLimit;
    store.inputFormatters = {std::make_shared<WordCapitalInputFormatter>()};
    store.container = &container;
    store.onChanged = changed;
    m_store = new AppTextField(store, this);
    column->addWidget(m_store);

    // Copying the store settings carries over the length limit, the container, the change handler
    // and the formatter, which both fields share through one shared pointer. Label, key and text
    // must therefore be replaced.
    AppTextFieldSettings owner = store;
    owner.label = pickText(texts, QStringLiteral("Họ tên chủ quán"), QStringLiteral("Owner's full name"));
    owner.key = QStringLiteral("oauth-owner");
    owner.text = finishOwnerNameOf(m_seed);
    m_owner = new AppTextField(owner, this);
    column->addWidget(m_owner);

    AppTextFieldSettings phone;
    phone.label = pickText(texts, QStringLiteral("Số điện thoại"), QStringLiteral("Phone number"));
    phone.key = QStringLiteral("oauth-phone");
    phone.text = m_seed.phone;
    phone.maxLength = signUpPhoneTypingCap;
    phone.maxChars = signUpPhoneLimit;
    phone.container = &container;
    phone.onChanged = changed;
    m_phone = new AppTextField(phone, this);
    if (QLineEdit *edit = m_phone->lineEdit()) {
        // Accepts digits, plus, space, dot and hyphen, and an empty field too. "+84 90-123.45" can
        // be typed, while the letter in "090a" is refused. The line edit owns the validator.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+ .\\-]*")), edit));
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    }
    column->addWidget(m_phone);

    // This field has no change handler because the code plays no part in submitHint. An error on
    // it stays until the next submit resets it.
    AppTextFieldSettings referral;
    referral.label = pickText(texts, QStringLiteral("Mã giới thiệu (nếu có)"), QStringLiteral("Referral code (optional)"));
    referral.key = QStringLiteral("oauth-referral");
    referral.text = m_seed.referralCode;
    referral.maxLength = 12;
    referral.container = &container;
    m_referral = new AppTextField(referral, this);
    column->addWidget(m_referral);

    auto *note = wrappedLabel(
        pickText(texts,
                 QStringLiteral("Tài khoản này đăng nhập bằng %1, chưa có mật khẩu. Muốn có mật khẩu thì dùng “Quên mật "
                                "khẩu?” ở màn đăng nhập."),
                 QStringLiteral("This account signs in with %1 and has no password yet. To set one, use “Forgot "
                                "password?” on the sign-in screen."))
            .arg(m_seed.providerName),
        appFont(13), palette::muted, this);
    note->setTextFormat(Qt::PlainText);
    column->addWidget(note);

    // The boxes get pointers to the same two members that submitHint and submitFinishSignUp read,
    // and refresh sends those values back through setTicks. A change also drops the consent error.
    const ConsentCheckboxes::Options consent = ConsentCheckboxes::Options::keptIn(
        QStringLiteral("oauth-consent-terms"), QStringLiteral("oauth-consent-privacy"), &m_terms, &m_privacy, [this] {
            m_errors.consent.reset();
            refresh();
        });
    m_consent = new ConsentCheckboxes(container, consent, this);
    column->addWidget(m_consent);

    m_generalHolder = finishErrorLine(QStringLiteral("oauth-error"), this);
    column->addWidget(m_generalHolder);

    m_hint = new SubmitHint(signUpIncompleteHint(texts), Qt::AlignHCenter, QStringLiteral("oauth-submit-hint"), this);
    column->addWidget(m_hint);

    // The buttons are not added to the column, since build passes them to the dialog as its
    // actions. m_submit has to be the last widget created: refresh takes a null m_submit to mean
    // the form is unfinished and returns before touching other widgets.
    m_cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), {}, this);
    m_cancel->setObjectName(QStringLiteral("oauth-cancel"));
    m_submit = new AccentButton(pickText(texts, QStringLiteral("Mở quán"), QStringLiteral("Open my store")), {}, this);
    m_submit->setObjectName(QStringLiteral("oauth-submit"));
    // The first full pass: it gives the buttons their actions and shows what the seeded values
    // still lack.
    refresh();
}

FinishSignUpScreen::~FinishSignUpScreen() = default;

// The screen is created without a parent and goes into the dialog as its content. It keeps the
// route so that it can close the dialog itself.
AppDialog *FinishSignUpScreen::build(ProviderContainer &container, DialogRoute &route, FinishSignUpSeed seed)
{
    auto *screen = new FinishSignUpScreen(container, route, std::move(seed));
    AppDialog::Settings settings;
    settings.title = pickText(appTextsOf(container), QStringLiteral("Hoàn tất mở quán"),
                              QStringLiteral("Finish setting up your store"));
    settings.content = screen;
    settings.maxWidth = 368;
    settings.maxHeight = 756;
    settings.fit = AppDialogFit::scroll;
    settings.actions = {screen->m_cancel, screen->m_submit};
    return new AppDialog(settings);
}

// Judges the live field texts and ticks; nullopt means nothing is lacking and submitting is
// allowed. submitFinishSignUp fills the same form separately, so a new form value must be added in
// both places.
std::optional<QString> FinishSignUpScreen::submitHint() const
{
    FinishSignUpForm form;
    form.storeName = m_store->text();
    form.ownerName = m_owner->text();
    form.phone = m_phone->text();
    form.realEmail = m_realEmail ? m_realEmail->text() : QString();
    form.privateEmail = m_seed.start.privateEmail;
    form.keepHiddenEmail = m_keepHiddenEmail;
    form.acceptedTerms = m_terms;
    form.acceptedPrivacy = m_privacy;
    return finishSignUpHint(form, appTextsOf(m_container));
}

void FinishSignUpScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// The result is wrapped in a QVariant, and showFinishSignUpScreen expects exactly this type when
// it unpacks the value.
void FinishSignUpScreen::closeWith(const FinishSignUpResult &result)
{
    if (m_route)
        m_route->closeWith(QVariant::fromValue(result));
}

// Copies state one way, from the members to the widgets. Code that changes m_errors,
// m_generalError or m_busy must call it afterwards, or the form keeps showing the old state.
void FinishSignUpScreen::refresh()
{
    if (!m_submit)
        return;  // still being built
    const bool idle = !m_busy;
    // m_realEmail is null when the provider gave a visible email, hence the test inside the loop.
    for (AppTextField *field : {m_store, m_owner, m_phone, m_referral, m_realEmail}) {
        if (field)
            field->setFieldEnabled(idle);
    }
    m_store->setErrorText(m_errors.storeName);
    m_owner->setErrorText(m_errors.ownerName);
    m_phone->setErrorText(m_errors.phone);
    m_referral->setErrorText(m_errors.referral);
    if (m_realEmail) {
        m_realEmail->setErrorText(m_errors.realEmail);
        // Spaces alone count as no address, so "  " keeps the tick visible. Typing an address only
        // hides the tick; m_keepHiddenEmail keeps its value for when the field is emptied again.
        const bool noRealEmail = m_realEmail->text().trimmed().isEmpty();
        m_keepHidden->setVisible(noRealEmail);
        m_keepHidden->setValue(m_keepHiddenEmail);
        m_keepHidden->setError(bool(m_errors.hiddenEmail));
        showFinishErrorLine(m_hiddenError, m_errors.hiddenEmail);
    }
    m_consent->setTicks(m_terms, m_privacy);
    m_consent->setErrorText(m_errors.consent);
    m_consent->setBoxesEnabled(idle);
    showFinishErrorLine(m_generalHolder, m_generalError);

    const std::optional<QString> hint = submitHint();
    m_hint->setText(hint.value_or(QString()));
    m_hint->setVisible(idle && hint);
    // The submit action exists only while idle and with no hint left. Each refresh sets it anew,
    // so a single missing value takes it away again.
    m_submit->setOnPressed(idle && !hint ? std::function<void()>([this] { submitFinishSignUp(); }) : nullptr);
    // Cancel has no action during the request, but Escape can still close the dialog, which is why
    // the coroutine checks the screen after waiting.
    m_cancel->setOnPressed(idle ? std::function<void()>([this] {
        if (m_route)
            m_route->dismiss();
    })
                                : nullptr);
}

void FinishSignUpScreen::submitFinishSignUp()
{
    if (m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    FinishSignUpForm form;
    form.storeName = m_store->text();
    form.ownerName = m_owner->text();
    form.phone = m_phone->text();
    form.realEmail = m_realEmail ? m_realEmail->text() : QString();
    form.privateEmail = m_seed.start.privateEmail;
    form.keepHiddenEmail = m_keepHiddenEmail;
    form.acceptedTerms = m_terms;
    form.acceptedPrivacy = m_privacy;
    // The full check replaces the earlier form errors, so corrected fields lose their message. The
    // referral and general errors come only from a failed request, so they are reset by hand
    // below.
    const FinishSignUpErrors errors = checkFinishSignUpForm(form, texts);
    m_errors.storeName = errors.storeName;
    m_errors.ownerName = errors.ownerName;
    m_errors.phone = errors.phone;
    m_errors.realEmail = errors.realEmail;
    m_errors.hiddenEmail = errors.hiddenEmail;
    m_errors.consent = errors.consent;
    m_errors.referral.reset();
    m_generalError.reset();
    // Runs before the early return, so new errors appear and old ones vanish whether or not the
    // submit goes on.
    refresh();
    if (errors.any())
        return;

    const QString realEmail = form.realEmail.trimmed();
    // An address is sent, and verified first, only when the provider hid the email and something
    // other than spaces was typed. For "   " the trimmed text is empty, so email stays nullopt and
    // the verification step is skipped.
    const bool sendsRealEmail = form.privateEmail && !realEmail.isEmpty();
    TicketRegistration registration;
    registration.ticket = m_seed.start.ticket;
    registration.storeName = form.storeName.trimmed();
    registration.ownerName = form.ownerName.trimmed();
    registration.phone = form.phone.trimmed();
    // Typed here, the code goes as typed: the server judges it.
    registration.referralCode = m_referral->text().trimmed();
    registration.email = sendsRealEmail ? std::optional<QString>(realEmail) : std::nullopt;
    registration.acceptedTerms = m_terms;
    registration.acceptedPrivacy = m_privacy;
    // The returned task is dropped on purpose of nothing waiting for it here: a QCoro task starts
    // at once and runs on without its handle. The coroutine reports back through the screen or the
    // route.
    FinishSignUpSteps::submit(QPointer<FinishSignUpScreen>(this), &m_container, std::move(registration),
                              sendsRealEmail, texts);
}

// A click outside does not close the dialog, but Escape does. The builder keeps its own copy of
// the seed and a pointer to the container, which must stay alive while the dialog can use it.
DialogRoute *openFinishSignUpScreen(QWidget *context, ProviderContainer &container, FinishSignUpSeed seed)
{
    ProviderContainer *c = &container;
    return openAppDialog(
        context,
        [c, seed](DialogRoute &route) -> QWidget * { return FinishSignUpScreen::build(*c, route, seed); },
        {.barrierDismissible = false, .dismissWithEsc = true});
}

// Returns nullopt when the dialog ends without a FinishSignUpResult, which keeps that case apart
// from a failed registration, where a result with a false first value comes back. The context and
// container are used only to open the dialog, before the wait begins.
QCoro::Task<std::optional<FinishSignUpResult>> showFinishSignUpScreen(QWidget *context, ProviderContainer &container,
                                                                      FinishSignUpSeed seed)
{
    const QVariant value =
        co_await awaitFinishSignUpOutcome(openFinishSignUpScreen(context, container, std::move(seed))->outcome());
    if (!value.isValid() || !value.canConvert<FinishSignUpResult>())
        co_return std::nullopt;
    co_return value.value<FinishSignUpResult>();
}

}  // namespace quoven
