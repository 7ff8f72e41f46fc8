/*
 * Lets a store owner open an account, either by filling in the form or by going through Google.
 * The widgets are thrown away and rebuilt when the width class or the language changes, so errors,
 * banner, ticks, busy flag and referral result live in the page's members and refresh() paints
 * them onto whatever widgets exist. Server work runs in the coroutines of SignUpScreenSteps, which
 * write their outcome back to those members and then repaint. The referral code has its own path:
 * typing waits on a timer, then the code is stored and looked up, and a generation number ties an
 * answer to its question.
 */
#include "auth/ui/SignUpScreen.h"

#include "auth/AuthController.h"
#include "auth/AuthRepository.h"
#include "auth/ReferralCodeStore.h"
#include "auth/SignUpChecks.h"
#include "auth/SignUpErrorMessages.h"
#include "auth/ui/AuthSubmitButton.h"
#include "auth/ui/ConsentCheckboxes.h"
#include "auth/ui/FinishSignUpScreen.h"
#include "auth/ui/GoogleSignInButton.h"
#include "auth/ui/SocialSignInBlock.h"
#include "auth/ui/VerifyEmailScreen.h"
#include "core/errors/ErrorTypeName.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "core/router/RouteGuards.h"
#include "core/session/AuthLog.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "ui/AppTextField.h"
#include "ui/AuthFrames.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"
#include "ui/PasswordField.h"
#include "ui/SubmitHint.h"
#include "ui/WindowFollow.h"
#include "ui/router/PageTransition.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Only what a referral code can hold gets typed: letters, digits and "-".
class ReferralCharactersFormatter final : public TextInputFormatter
{
public:
    // Rebuilds the text from the allowed characters and moves the cursor back by one for each
    // character dropped before it. With "ab_c" and the cursor at 4, the "_" at index 2 goes,
    // leaving "abc" with the cursor at 3.
    EditingValue formatEditUpdate(const EditingValue &, const EditingValue &newValue) const override
    {
        EditingValue out = newValue;
        QString kept;
        int cursor = newValue.selectionExtent;
        for (int i = 0; i < newValue.text.size(); ++i) {
            const QChar ch = newValue.text.at(i);
            const bool allowed = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')
                                 || ch == u'-';
            if (allowed)
                kept.append(ch);
            else if (i < newValue.selectionExtent)
                --cursor;
        }
        // Unchanged text goes back as it came, so an ordinary keystroke keeps its selection and
        // composing range.
        if (kept == newValue.text)
            return newValue;
        out.text = kept;
        // A selection shrinks to a plain cursor here, and the clamp holds it inside the shortened
        // text.
        out.selectionBase = out.selectionExtent = std::clamp(cursor, 0, int(kept.size()));
        // The old composing range counted positions in the unfiltered text, so it cannot be
        // carried over.
        out.composingStart = out.composingEnd = -1;
        return out;
    }
};

QString noAccessText(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Bạn không có quyền truy cập. Ứng dụng này dành cho chủ quán, quản lý và nhân sự; nhân "
                                   "viên khác vui lòng dùng app Nhân viên."),
                    QStringLiteral("You don't have access. This app is for the owner, managers and HR; other staff should "
                                   "use the Staff app."));
}

QWidget *numberedSignUpLine(int number, const QString &text)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto *badge = new QLabel(QString::number(number), line);
    badge->setAlignment(Qt::AlignCenter);
    // A 26 px square with the 13 px radius set below draws as a circle.
    badge->setFixedSize(26, 26);
    badge->setFont(appFont(13, 700));
    badge->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.22);color:white;border-radius:13px;"));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *label = wrappedLabel(text, appFont(15, 500), palette::white, line);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);
    return line;
}

}  // namespace

// The page's waits. Each holds the page weakly and touches nothing once it
// is gone; none lets a failure escape, since nobody awaits them (the Google
// button awaits the start, and gets no failure either).
struct SignUpScreenSteps
{
    // Runs the form's sign-up: the e-mail is verified first, then the account is registered. The
    // texts are taken at the start, so a failure is told in the language the user submitted in.
    // The container is a plain pointer and has to outlive the wait.
    static QCoro::Task<> submit(QPointer<SignUpScreen> page, ProviderContainer *container,
                                std::shared_ptr<ReferralCodeStore> referralStore, OwnerRegistration registration)
    {
        const AppLocalizations texts = appTextsOf(*container);
        // An e-mail left unverified ends the attempt here, with the form still as typed and no
        // banner set.
        const bool verified = co_await verifyEmailBeforeSignUp(page, *container, registration.email);
        if (!verified || !page)
            co_return;
        page->m_banner.reset();
        page->m_offerSignIn.reset();
        page->setBusy(true);
        // The failure is kept in a variable so that it stops here and the code after the try can
        // treat success and failure in turn.
        std::exception_ptr failure;
        try {
            co_await container->read(authControllerProvider)->registerOwner(registration);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            // Kept until now so that a failed attempt keeps it for the next one.
            referralStore->clearReferralCode();
            // The stored code has been cleared by this point, even if the page was closed during
            // the wait, so a used code does not fill in the next sign-up.
            if (!page)
                co_return;
            // Navigating may take this page down, so the busy state is ended first and nothing
            // touches the page afterwards.
            page->setBusy(false);
            if (page->m_navigate)
                page->m_navigate(QStringLiteral("/dashboard"), {});
            co_return;
        }
        if (!page)
            co_return;
        // Only the type name of the error is logged.
        qCInfo(lcAuth).noquote() << "[auth] đăng ký không thành: " + errorTypeName(failure);
        const RegistrationFailureView view = registrationFailureView(failure, texts);
        // An error from the server replaces the field's own only where the view carries one; the
        // other fields keep what they show now.
        if (view.consent)
            page->m_errors.consent = view.consent;
        if (view.phone)
            page->m_errors.phone = view.phone;
        if (view.email)
            page->m_errors.email = view.email;
        // A refused code must not go on showing "Referred by" next to its error, so the name goes
        // too.
        if (view.referral) {
            page->m_errors.referral = view.referral;
            page->m_referrerName.reset();
        }
        page->m_banner = view.banner;
        // This repaints the page, so it has to come after the errors and the banner have been set.
        page->setBusy(false);
        if (view.focusReferral && page->m_referral && page->m_referral->lineEdit())
            page->m_referral->lineEdit()->setFocus(Qt::OtherFocusReason);
    }

    // Asks the server whether the provider's identity already has an account. If it has, the user
    // is simply signed in; if not, the finishing screen collects what is still needed. Callers set
    // the page busy and clear the old messages beforehand, and the busy state is ended at the
    // bottom for each path on which the page still exists.
    static QCoro::Task<> startOAuth(QPointer<SignUpScreen> page, ProviderContainer *container,
                                    std::shared_ptr<ReferralCodeStore> referralStore, QString provider, QString idToken,
                                    std::optional<QString> appleName)
    {
        const AppLocalizations texts = appTextsOf(*container);
        std::exception_ptr failure;
        try {
            const OAuthStartResult start =
                co_await container->read(authRepositoryProvider)->startOAuthSignUpRequest(provider, idToken);
            if (!page)
                co_return;
            if (start.exists) {
                const std::shared_ptr<AuthController> controller = container->read(authControllerProvider);
                // Two plain awaits: GCC 12 miscompiles an await inside a conditional expression.
                SignedInUser user;
                if (provider == u"apple")
                    user = co_await controller->signInWithApple(idToken);
                else
                    user = co_await controller->signInWithGoogle(idToken);
                if (!page)
                    co_return;
                // An existing user goes to the first page for their role and permissions, which is
                // why this path does not use the fixed "/dashboard" of a new owner.
                if (user.isOwnerOrManager()) {
                    if (page->m_navigate)
                        page->m_navigate(homeRouteFor(user.role, container->read(permissionSetProvider)), {});
                } else {
                    co_await showResultDialog(page, texts, false, noAccessText(texts));
                }
            } else {
                // What was already typed in the form is handed on, so the user need not enter it
                // twice. The typed e-mail and password are left out.
                const SignUpScreen::Typed typed = page->typed();
                FinishSignUpSeed seed;
                seed.start = start;
                seed.providerName = provider == u"apple" ? QStringLiteral("Apple") : QStringLiteral("Google");
                seed.storeName = typed.storeName.trimmed();
                seed.ownerName = typed.ownerName.trimmed();
                seed.phone = typed.phone.trimmed();
                // A code that fails the rule is passed on as an empty string.
                seed.referralCode = normaliseReferralCode(typed.referral).value_or(QString());
                seed.acceptedTerms = page->m_terms;
                seed.acceptedPrivacy = page->m_privacy;
                seed.appleName = appleName;
                const std::optional<FinishSignUpResult> result =
                    co_await showFinishSignUpScreen(page, *container, std::move(seed));
                // Without a result neither branch runs, and the page returns to its idle form with
                // the banner still cleared.
                if (result && result->success) {
                    // Comes before the page check on purpose: the code is used up whether or not
                    // this page still exists.
                    referralStore->clearReferralCode();
                    if (page && page->m_navigate)
                        page->m_navigate(QStringLiteral("/dashboard"), {});
                } else if (result && page) {
                    page->m_banner = result->message;
                    // Holds the message itself instead of a flag, so that refresh() can tell
                    // whether the banner on show is still the one the sign-in link belongs to.
                    page->m_offerSignIn = result->offerSignIn ? result->message : std::nullopt;
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The page may have gone during an await or as a result of the navigation above, so it is
        // checked once more before the closing steps.
        if (!page)
            co_return;
        if (failure) {
            qCInfo(lcAuth).noquote() << "[auth] đăng ký bằng " + provider + " không thành: " + errorTypeName(failure);
            // One banner covers whatever failed above, be it the start request, the sign-in of an
            // existing user or the finishing screen.
            page->m_banner = oauthSignUpErrorMessage(failure, texts);
            page->m_offerSignIn.reset();
        }
        page->setBusy(false);
    }

    // Fetches the referrer's name for a code. The repository is held by shared pointer and the
    // code by value, so the request does not depend on the page staying open.
    static QCoro::Task<> lookUp(QPointer<SignUpScreen> page, std::shared_ptr<AuthRepository> repository, QString code,
                                int generation, AppLocalizations texts)
    {
        const std::optional<QString> name = co_await repository->referrerDisplayName(code);
        // An answer for a code that is no longer in the input is dropped: the
        // person has typed or cleared something else since.
        if (!page || page->m_lookUpGeneration != generation)
            co_return;
        page->m_lookUpRunning = false;
        page->m_referrerName = name;
        // No name means the code is treated as invalid, so after an answer the page shows either
        // the name or the error, not both.
        if (name)
            page->m_errors.referral.reset();
        else
            page->m_errors.referral = referralInvalidText(texts);
        page->refreshReferral();
    }
};

// The limits are tested from the widest down and count as part of the wider class: 900 gives two
// columns, 899 the card, 600 still the card and 599 the compact sheet.
SignUpScreen::Arrangement SignUpScreen::arrangementFor(int windowWidth)
{
    if (windowWidth >= 900)
        return Arrangement::twoColumn;
    if (windowWidth >= 600)
        return Arrangement::card;
    return Arrangement::compact;
}

SignUpScreen::SignUpScreen(ProviderContainer &container, Navigate navigate, std::optional<QString> referralParameter,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_navigate(std::move(navigate))
    , m_referralParameter(std::move(referralParameter))
    , m_referralStore(container.read(referralCodeStoreProvider))
    , m_referralTimer(appClock().createTimer(this))
    , m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("registerPage"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // Each edit restarts the timer, so it fires once, after the typing has paused.
    m_referralTimer->setSingleShot(true);
    connect(m_referralTimer, &ClockTimer::timeout, this, [this] {
        const QString code = m_pendingReferral;
        // The code is stored only after that pause, so codes passed through while typing are not
        // kept.
        m_referralStore->saveReferralCode(code);
        lookUpReferrer(code);
    });
    // rebuild() reads the arrangement to choose frame and font sizes, so it has to be known first.
    m_arrangement = arrangementFor(layoutSize().width());
    rebuild();
    // Labels get their text while the form is built, so a new language needs a whole new form.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { rebuild(); });
    new WindowFollow(this, [this] { checkArrangement(); });
    // Has to follow rebuild(), because it writes into the referral field that rebuild() creates.
    loadReferralCode();
}

SignUpScreen::~SignUpScreen()
{
    // Closing the page within the delay drops the waiting code: it is neither stored nor looked
    // up.
    m_referralTimer->stop();
}

bool SignUpScreen::isReferralLookUpPending() const
{
    // Tells only whether the typing delay is still running. A request already sent to the server
    // is tracked by m_lookUpRunning instead.
    return m_referralTimer->isActive();
}

SignUpScreen::Typed SignUpScreen::typed() const
{
    Typed t;
    // Before the first build there are no fields, and m_store stands for all of them here. The
    // empty values returned let rebuild() call this on its first run too.
    if (!m_store)
        return t;
    t.storeName = m_store->text();
    t.ownerName = m_owner->text();
    t.phone = m_phone->text();
    t.email = m_email->text();
    t.password = m_password->text();
    t.confirm = m_confirm->text();
    t.referral = m_referral->text();
    return t;
}

bool SignUpScreen::isFormComplete() const
{
    const Typed t = typed();
    // The values are matched by position, and neighbours share a type, so a swapped pair would
    // still compile. The order has to follow SignUpForm. The referral code is absent because it is
    // optional and does not count towards completeness.
    SignUpForm form{t.storeName, t.ownerName, t.phone, t.email, t.password, t.confirm, m_terms, m_privacy};
    return isSignUpFormComplete(form);
}

// ---- Layout -----------------------------------------------------------------

QSize SignUpScreen::layoutSize() const
{
    return fullPageLayoutSize(this, m_container.read(platformServicesProvider));
}

void SignUpScreen::checkArrangement()
{
    const Arrangement next = arrangementFor(layoutSize().width());
    // Resizing within one class changes nothing: going from 1000 to 950 px keeps the two columns
    // and the widgets as they are.
    if (next == m_arrangement)
        return;
    // Stored at once although the rebuild waits in the event queue. A further resize then compares
    // with the newest value, and a queued rebuild builds the newest arrangement.
    m_arrangement = next;
    // Not from inside the resize that is being delivered.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void SignUpScreen::rebuild()
{
    // Read before anything is replaced, because buildForm() points the field members at new, empty
    // widgets.
    const Typed kept = typed();
    const bool hadForm = m_store != nullptr;
    if (m_frame) {
        // Detached at once so that nothing finds the old widgets; deleted
        // later because the language toggle inside it may be what called.
        m_frame->hide();
        m_frame->setParent(nullptr);
        m_frame->deleteLater();
    }
    m_frame = nullptr;
    const AppLocalizations texts = appTextsOf(m_container);
    QWidget *form = buildForm();
    if (hadForm) {
        m_store->setText(kept.storeName);
        m_owner->setText(kept.ownerName);
        m_phone->setText(kept.phone);
        m_email->setText(kept.email);
        m_password->setText(kept.password);
        m_confirm->setText(kept.confirm);
        // The flag tells the change handler that this is not typing. Without it, restoring the
        // code would wipe the referrer's name and begin another look-up after each resize or
        // language change.
        m_settingReferral = true;
        m_referral->setText(kept.referral);
        m_settingReferral = false;
    }
    const QString portal = pickText(texts, QStringLiteral("Cổng chủ quán"), QStringLiteral("Owner portal"));
    if (m_arrangement == Arrangement::twoColumn) {
        m_frame = buildTwoColumns(form);
    } else {
        AuthCardFrame::Settings settings;
        settings.compact = m_arrangement == Arrangement::compact;
        settings.subtitle = portal;
        settings.body = form;
        m_frame = new AuthCardFrame(m_container, settings);
    }
    m_frame->setObjectName(m_arrangement == Arrangement::twoColumn ? QStringLiteral("register-two-column")
                                                                   : QStringLiteral("register-frame"));
    m_root->addWidget(m_frame);
    // The new widgets know nothing of the page's state yet; this gives them the errors, ticks,
    // banner and handlers.
    refresh();
}

QWidget *SignUpScreen::buildTwoColumns(QWidget *form)
{
    const AppLocalizations texts = appTextsOf(m_container);
    QList<QWidget *> lines;
    auto *headline = wrappedLabel(pickText(texts, QStringLiteral("Mở quán trên Quoven\nmiễn phí trong 5 phút."),
                                           QStringLiteral("Open your shop on Quoven\nfor free in 5 minutes.")),
                                  appFont(32, 800), palette::white);
    headline->setObjectName(QStringLiteral("register-headline"));
    headline->setContentsMargins(0, 40, 0, 24);
    lines << headline;
    lines << numberedSignUpLine(1, pickText(texts, QStringLiteral("Tạo quán + thực đơn mẫu tự động"),
                                            QStringLiteral("Auto-create your shop with a starter menu")));
    lines << numberedSignUpLine(2, pickText(texts, QStringLiteral("QR đặt món tại bàn dùng ngay"),
                                            QStringLiteral("Table-side QR ordering, ready right away")));

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 32, 24, 32);
    // On a wide pane the form stops growing at 500 px and sits in the middle, so the fields do not
    // stretch across the window.
    form->setMaximumWidth(500);
    columnLayout->addWidget(form, 0, Qt::AlignHCenter);
    // Takes up the spare height, which keeps the form at the top of the pane.
    columnLayout->addStretch(1);
    return authTwoPaneFrame(m_container, lines, QStringLiteral("register-form-pane"), QMargins(), column);
}

// Creates the fields and buttons from top to bottom and points the members at them. The result is
// not ready for use by itself: rebuild() still restores the typed text, places the form in a frame
// and calls refresh() to attach the button and link handlers.
QWidget *SignUpScreen::buildForm()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool wide = m_arrangement == Arrangement::twoColumn;
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("register-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *title = wrappedLabel(pickText(texts, QStringLiteral("Đăng ký chủ quán"), QStringLiteral("Store owner sign-up")),
                               appFont(wide ? 28 : 24, 800), palette::ink, form);
    title->setObjectName(QStringLiteral("register-title"));
    column->addWidget(title);
    // The two-column layout has a headline beside the form, so the lead line appears only in the
    // single-column ones.
    if (!wide) {
        column->addSpacing(6);
        auto *lead = wrappedLabel(pickText(texts, QStringLiteral("Tạo tài khoản chủ quán và mở quán của bạn"),
                                           QStringLiteral("Create an owner account and set up your store")),
                                  appFont(15), palette::muted, form);
        lead->setObjectName(QStringLiteral("register-lead"));
        column->addWidget(lead);
    }
    column->addSpacing(20);

    // Typing in a main field updates only the submit button and its hint. Errors already shown
    // stay until the next check.
    const auto mainChanged = [this](const QString &) { refreshSubmit(); };
    // The target is captured when the connection is made, so the connections below have to wait
    // until the fields exist. A target without a line edit inside is passed over.
    const auto nextField = [](QWidget *next) {
        return [next](const QString &) {
            if (auto *edit = next ? next->findChild<QLineEdit *>() : nullptr)
                edit->setFocus(Qt::TabFocusReason);
        };
    };

    AppTextField::Settings store;
    store.label = pickText(texts, QStringLiteral("Tên quán"), QStringLiteral("Store name"));
    store.boxed = true;
    store.fillColour = palette::white;
    store.key = QStringLiteral("register-store");
    store.maxChars = signUpNameLimit;
    store.inputFormatters = {std::make_shared<WordCapitalInputFormatter>()};
    store.container = &m_container;
    store.onChanged = mainChanged;
    m_store = new AppTextField(store, form);

    // The settings start as a copy of the store name's, so the limit, word capitals and change
    // handler carry over unless they are set again. The phone and e-mail settings below are
    // derived the same way.
    AppTextField::Settings owner = store;
    owner.label = pickText(texts, QStringLiteral("Họ tên chủ quán"), QStringLiteral("Owner's full name"));
    owner.key = QStringLiteral("register-owner");
    m_owner = new AppTextField(owner, form);

    AppTextField::Settings phone = store;
    phone.label = pickText(texts, QStringLiteral("Số điện thoại"), QStringLiteral("Phone number"));
    phone.key = QStringLiteral("register-phone");
    phone.maxChars = signUpPhoneLimit;
    phone.maxLength = signUpPhoneTypingCap;
    // Word capitals came along with the copy and have no place in a phone number.
    phone.inputFormatters = {};
    m_phone = new AppTextField(phone, form);
    if (QLineEdit *edit = m_phone->lineEdit()) {
        // Limits the characters and nothing more: "+84 90.123-45" can be typed, a "(" is refused.
        // Whether the number is acceptable is decided by checkSignUpForm() on submit. The line
        // edit owns the validator.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+ .\\-]*")), edit));
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    }

    AppTextField::Settings email = phone;
    email.label = QStringLiteral("Email");
    email.key = QStringLiteral("register-email");
    email.maxChars = signUpEmailLimit;
    // The e-mail copies the phone's settings, so the phone's typing cap has to be taken off again.
    email.maxLength = 0;
    m_email = new AppTextField(email, form);
    if (QLineEdit *edit = m_email->lineEdit())
        edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    PasswordField::Settings password;
    password.label = pickText(texts, QStringLiteral("Mật khẩu"), QStringLiteral("Password"));
    password.boxed = true;
    password.fillColour = palette::white;
    password.key = QStringLiteral("register-password");
    password.container = &m_container;
    password.onChanged = mainChanged;
    m_password = new PasswordField(password, form);
    // Copied as well, so both password fields report changes and keep the completeness of the form
    // up to date.
    PasswordField::Settings confirm = password;
    confirm.label = pickText(texts, QStringLiteral("Nhập lại mật khẩu"), QStringLiteral("Confirm password"));
    confirm.key = QStringLiteral("register-confirm");
    m_confirm = new PasswordField(confirm, form);

    QWidget *referral = buildReferralBlock(form);
    const QList<QWidget *> order{m_store, m_owner, m_phone, m_email, m_password, m_confirm, referral};
    for (int i = 0; i < order.size(); ++i) {
        column->addWidget(order.at(i));
        column->addSpacing(12);
    }
    // "Next" on the keyboard moves on through the form.
    connect(m_store, &AppTextField::submitted, this, nextField(m_owner));
    connect(m_owner, &AppTextField::submitted, this, nextField(m_phone));
    connect(m_phone, &AppTextField::submitted, this, nextField(m_email));
    connect(m_email, &AppTextField::submitted, this, nextField(m_password));
    // The password fields are linked through the inner line edit's return key. The chain ends in
    // the referral field, where Enter submits a complete form.
    if (QLineEdit *edit = m_password->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, [this] { m_confirm->lineEdit()->setFocus(Qt::TabFocusReason); });
    if (QLineEdit *edit = m_confirm->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, [this] { m_referral->lineEdit()->setFocus(Qt::TabFocusReason); });

    // The ticks are kept in the page's own members, so they outlast the boxes when the form is
    // rebuilt. Changing one takes back the consent error.
    const ConsentCheckboxes::Options consent = ConsentCheckboxes::Options::keptIn(
        QStringLiteral("consent-terms"), QStringLiteral("consent-privacy"), &m_terms, &m_privacy, [this] {
            m_errors.consent.reset();
            refresh();
        });
    m_consent = new ConsentCheckboxes(m_container, consent, form);
    column->addWidget(m_consent);
    column->addSpacing(8);

    // Stays empty here; refresh() fills it when there is a banner and hides it otherwise.
    m_bannerHolder = new QWidget(form);
    m_bannerHolder->setObjectName(QStringLiteral("register-banner"));
    auto *bannerColumn = new QVBoxLayout(m_bannerHolder);
    bannerColumn->setContentsMargins(0, 0, 0, 8);
    bannerColumn->setSpacing(4);
    column->addWidget(m_bannerHolder);

    const AuthSubmitButton submit =
        authSubmitButton(pickText(texts, QStringLiteral("Tạo quán miễn phí"), QStringLiteral("Create shop for free")),
                         QStringLiteral("register-submit"), form);
    m_submit = submit.button;
    m_ring = submit.ring;
    column->addWidget(m_submit);
    m_hint = new SubmitHint(signUpIncompleteHint(texts), Qt::AlignHCenter, QStringLiteral("register-submit-hint"), form);
    // The 8 px are added to the margins the hint already has, so its own spacing is kept.
    const QMargins leading = m_hint->contentsMargins();
    m_hint->setContentsMargins(leading.left(), leading.top() + 8, leading.right(), leading.bottom());
    column->addWidget(m_hint);

    // Other ways in: Google only on this platform.
    const SocialSignInBlock socialBlock = socialSignInBlock(QStringLiteral("register-social"), wide, texts, form);
    m_social = socialBlock.block;
    QVBoxLayout *socialColumn = socialBlock.column;
    m_socialDivider = socialBlock.divider;
    GoogleSignInButton::Settings google;
    // The callback may run after the page has gone, so it gets a weak pointer to the page and its
    // own copies of the container pointer and the store.
    QPointer<SignUpScreen> page(this);
    ProviderContainer *container = &m_container;
    std::shared_ptr<ReferralCodeStore> referralStore = m_referralStore;
    // This lambda is not a coroutine itself. It passes its values on as arguments, which
    // startOAuth() keeps in its own frame, so a rebuild that removes the button during the wait
    // does not pull them away.
    google.onIdToken = [page, container, referralStore](QString idToken) -> QCoro::Task<> {
        // A token that arrives while something else runs is dropped, and the button gets a task
        // that is already finished to await.
        if (!page || page->m_busy)
            return []() -> QCoro::Task<> { co_return; }();
        page->m_banner.reset();
        page->m_offerSignIn.reset();
        page->m_errors.consent.reset();
        page->setBusy(true);
        return SignUpScreenSteps::startOAuth(page, container, referralStore, QStringLiteral("google"),
                                             std::move(idToken), std::nullopt);
    };
    reportGoogleTo(google, page, &SignUpScreen::showGoogleFailure, &SignUpScreen::setGoogleAvailable);
    google.enabled = !m_busy;
    m_google = new GoogleSignInButton(m_container, google, m_social);
    socialColumn->addWidget(m_google, 0, Qt::AlignHCenter);
    column->addWidget(m_social);
    // Availability learnt from an earlier button counts as well, so a rebuild does not hide the
    // block while the new button has yet to report.
    setGoogleAvailable(m_googleAvailable || m_google->isAvailable());

    column->addSpacing(12);
    m_signIn = linkButton({}, appFont(14, 600), palette::deepTeal,
                          pickText(texts, QStringLiteral("Đã có tài khoản? Đăng nhập"),
                                   QStringLiteral("Already have an account? Sign in")),
                          form);
    m_signIn->setObjectName(QStringLiteral("register-go-login"));
    column->addWidget(m_signIn, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return form;
}

// Stacks the input, a "…" line for a running look-up and the row naming the referrer. All three
// are built once, and refreshReferral() decides which of the lower two is visible.
QWidget *SignUpScreen::buildReferralBlock(QWidget *parent)
{
    const AppLocalizations texts = appTextsOf(m_container);
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("referral-field"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    AppTextField::Settings referral;
    referral.label = pickText(texts, QStringLiteral("Mã giới thiệu (nếu có)"), QStringLiteral("Referral code (optional)"));
    referral.placeholder = pickText(texts, QStringLiteral("VD: ABCD1234"), QStringLiteral("e.g. ABCD1234"));
    referral.boxed = true;
    referral.fillColour = palette::white;
    referral.key = QStringLiteral("referral-input");
    referral.maxLength = 12;
    // Small letters may pass the first formatter because the second one raises them: "ab 1c" ends
    // up as "AB1C".
    referral.inputFormatters = {std::make_shared<ReferralCharactersFormatter>(),
                                std::make_shared<UpperCaseInputFormatter>()};
    referral.container = &m_container;
    // Text set by the page itself also arrives here, and the flag keeps it from being handled as
    // typing.
    referral.onChanged = [this](const QString &text) {
        if (!m_settingReferral)
            referralEdited(text);
    };
    // submitSignUp() checks only for a running action, so completeness has to be tested here. The
    // submit button does the same by having no handler until the form is complete.
    referral.onSubmitted = [this](const QString &) {
        if (!m_busy && isFormComplete())
            submitSignUp();
    };
    m_referral = new AppTextField(referral, block);
    column->addWidget(m_referral);

    auto *busy = wrappedLabel(QStringLiteral("…"), appFont(14, 600), palette::muted, block);
    busy->setObjectName(QStringLiteral("referral-looking-up"));
    m_referralBusy = busy;
    column->addWidget(busy);

    m_referrerRow = new QWidget(block);
    m_referrerRow->setObjectName(QStringLiteral("referral-referrer"));
    auto *row = new QHBoxLayout(m_referrerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_referrerLabel = wrappedLabel(QString(), appFont(13, 600), palette::deepTeal, m_referrerRow);
    // The name comes from the server, so any markup in it is shown as plain characters.
    m_referrerLabel->setTextFormat(Qt::PlainText);
    m_referrerLabel->setObjectName(QStringLiteral("referral-referrer-name"));
    m_referrerLabel->setContentsMargins(12, 4, 12, 4);
    m_referrerLabel->setStyleSheet(QStringLiteral("background:#E3F2F0;border-radius:12px;"));
    // Leaves room for about two lines of a long name. With a line spacing of 17 px the limit is 17
    // * 2 + 10 = 44 px, of which 8 px go to the label's own margins.
    m_referrerLabel->setMaximumHeight(QFontMetrics(m_referrerLabel->font()).lineSpacing() * 2 + 10);
    row->addWidget(m_referrerLabel, 0);
    auto *clear = new QToolButton(m_referrerRow);
    clear->setObjectName(QStringLiteral("referral-clear"));
    clear->setText(QStringLiteral("✕"));
    clear->setAutoRaise(true);
    clear->setToolTip(pickText(texts, QStringLiteral("Bỏ mã giới thiệu"), QStringLiteral("Remove referral code")));
    connect(clear, &QToolButton::clicked, this, [this] { clearReferral(); });
    row->addWidget(clear, 0);
    row->addStretch(1);
    column->addWidget(m_referrerRow);
    return block;
}

// ---- State ------------------------------------------------------------------

void SignUpScreen::setBusy(bool busy)
{
    // Changing the busy state repaints the whole page, so callers put errors and banner in place
    // before they end it.
    m_busy = busy;
    refresh();
}

void SignUpScreen::refresh()
{
    // Until the first build has made the button there is nothing to paint.
    if (!m_submit)
        return;
    const bool idle = !m_busy;
    // Empty errors are passed on too, and that is what removes a message once its field has been
    // corrected.
    m_store->setErrorText(m_errors.storeName);
    m_owner->setErrorText(m_errors.ownerName);
    m_phone->setErrorText(m_errors.phone);
    m_email->setErrorText(m_errors.email);
    m_password->setErrorText(m_errors.password);
    m_confirm->setErrorText(m_errors.confirm);
    m_consent->setTicks(m_terms, m_privacy);
    m_consent->setErrorText(m_errors.consent);
    m_consent->setBoxesEnabled(idle);
    m_google->setButtonEnabled(idle);
    // The link gets its handler back only when idle, so a running sign-up is not left by a stray
    // click.
    m_signIn->setOnPressed(idle ? std::function<void()>([this] { goToSignIn(); }) : nullptr);

    // The old lines are hidden at once so they do not show beside the new ones, but deleted later,
    // because a click on the link among them may be what led here. A widget already waiting for
    // deletion can be met again, which does no harm.
    for (QWidget *old : m_bannerHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    if (m_banner) {
        auto *line = new InlineErrorMessage(*m_banner, m_bannerHolder);
        line->setObjectName(QStringLiteral("register-error"));
        m_bannerHolder->layout()->addWidget(line);
        // The link appears only while the banner still shows the very message it was offered with;
        // another message replaces the banner without it.
        if (m_offerSignIn && *m_offerSignIn == *m_banner) {
            const AppLocalizations texts = appTextsOf(m_container);
            auto *link = linkButton(idle ? std::function<void()>([this] { goToSignIn(); }) : nullptr, appFont(14, 600),
                                    palette::deepTeal, pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Sign in")),
                                    m_bannerHolder);
            link->setObjectName(QStringLiteral("error-go-login"));
            m_bannerHolder->layout()->addWidget(link);
            m_bannerHolder->layout()->setAlignment(link, Qt::AlignLeft);
        }
    }
    // A hidden holder takes no room, so its 8 px bottom margin leaves no gap when there is no
    // banner.
    m_bannerHolder->setVisible(bool(m_banner));
    refreshReferral();
    refreshSubmit();
}

// Kept apart from refresh() because it runs on each keystroke and must not rebuild the banner.
// Busy shows the ring with no text and no hint; idle but incomplete shows the text and the hint
// with no handler; idle and complete attaches the handler.
void SignUpScreen::refreshSubmit()
{
    if (!m_submit)
        return;
    const bool complete = isFormComplete();
    const bool enabled = !m_busy && complete;
    m_submit->setOnPressed(enabled ? std::function<void()>([this] { submitSignUp(); }) : nullptr);
    const AppLocalizations texts = appTextsOf(m_container);
    m_submit->setText(m_busy ? QString()
                             : pickText(texts, QStringLiteral("Tạo quán miễn phí"), QStringLiteral("Create shop for free")));
    m_ring->setVisible(m_busy);
    m_hint->setVisible(!m_busy && !complete);
}

void SignUpScreen::refreshReferral()
{
    if (!m_referral)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    m_referral->setErrorText(m_errors.referral);
    m_referralBusy->setVisible(m_lookUpRunning);
    // The row depends on the name alone, so clearing m_referrerName is enough to hide it along
    // with its clear button.
    m_referrerRow->setVisible(bool(m_referrerName));
    if (m_referrerName) {
        m_referrerLabel->setText(
            pickText(texts, QStringLiteral("Được giới thiệu bởi %1"), QStringLiteral("Referred by %1")).arg(*m_referrerName));
    }
}

void SignUpScreen::goToSignIn()
{
    // The link loses its handler while busy; this check also covers a call that comes some other
    // way.
    if (m_busy)
        return;
    if (m_navigate)
        m_navigate(QStringLiteral("/login"), QVariant::fromValue(NavDirectionExtra{false}));
}

void SignUpScreen::setGoogleAvailable(bool available)
{
    // Remembered in a member so that buildForm() can show the block at once after a rebuild.
    m_googleAvailable = available;
    setSocialSignInShown(m_social, m_socialDivider, available);
}

// Leaves the busy flag alone, since the page turns busy only when a token has arrived.
void SignUpScreen::showGoogleFailure(const std::exception_ptr &failure)
{
    m_banner = oauthSignUpErrorMessage(failure, appTextsOf(m_container));
    m_offerSignIn.reset();
    refresh();
}

// ---- Actions ----------------------------------------------------------------

void SignUpScreen::submitSignUp()
{
    // Both the button and Enter in the referral field lead here, so the check for a running action
    // is made in one place.
    if (m_busy || !m_submit)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    const Typed t = typed();
    const SignUpForm form{t.storeName, t.ownerName, t.phone, t.email, t.password, t.confirm, m_terms, m_privacy};
    const SignUpFieldErrors errors = checkSignUpForm(form, texts);
    // Each field is overwritten, including with no error. The referral error is left out because
    // it belongs to the look-up.
    m_errors.storeName = errors.storeName;
    m_errors.ownerName = errors.ownerName;
    m_errors.phone = errors.phone;
    m_errors.email = errors.email;
    m_errors.password = errors.password;
    m_errors.confirm = errors.confirmPassword;
    m_errors.consent = errors.consent;
    m_banner.reset();
    m_offerSignIn.reset();
    // Paints all errors together before the return, so the user sees everything to correct in one
    // go.
    refresh();
    // Looks only at the result of the form check, so a referral error on the page does not hold
    // back a sign-up.
    if (errors.any())
        return;

    OwnerRegistration registration;
    registration.storeName = t.storeName.trimmed();
    registration.ownerName = t.ownerName.trimmed();
    registration.email = t.email.trimmed();
    // Sent exactly as typed, unlike its neighbours: spaces at either end are part of the password.
    registration.password = t.password;
    registration.phone = t.phone.trimmed();
    // A code that fails the rule is simply not sent; the server would refuse it.
    registration.referralCode = normaliseReferralCode(t.referral).value_or(QString());
    registration.acceptedTerms = m_terms;
    registration.acceptedPrivacy = m_privacy;
    // Nobody awaits this. The coroutine owns the moved registration and watches the page through
    // the weak pointer, so this method can return while it runs.
    SignUpScreenSteps::submit(QPointer<SignUpScreen>(this), &m_container, m_referralStore, std::move(registration));
}

// Takes the same path as the Google button's callback, for a caller that already has a token and
// names the provider. The strings are copied into the coroutine, so the caller's need not last.
void SignUpScreen::startOAuthSignUp(const QString &provider, const QString &idToken,
                                    const std::optional<QString> &appleName)
{
    if (m_busy)
        return;
    m_banner.reset();
    m_offerSignIn.reset();
    m_errors.consent.reset();
    setBusy(true);
    SignUpScreenSteps::startOAuth(QPointer<SignUpScreen>(this), &m_container, m_referralStore, provider, idToken,
                                  appleName);
}

void SignUpScreen::loadReferralCode()
{
    // Runs once in the page's life. A later call would overwrite what the person has typed since.
    if (m_loaded)
        return;
    m_loaded = true;
    std::optional<QString> code;
    // A code from the page's parameter wins over the stored one. If it is missing or fails the
    // rule, the stored code is used instead.
    if (m_referralParameter)
        code = normaliseReferralCode(*m_referralParameter);
    if (code)
        m_referralStore->saveReferralCode(*code);  // the 30 days start again
    else
        code = m_referralStore->readReferralCode();
    if (!code)
        return;
    // Set without counting as typing, because the code is already stored and can be looked up at
    // once instead of after the typing delay.
    m_settingReferral = true;
    m_referral->setText(*code);
    m_settingReferral = false;
    lookUpReferrer(*code);
}

// Any edit makes the earlier result worthless, so the waiting timer, a running request, the name
// and the error are all dropped before the new text is judged.
void SignUpScreen::referralEdited(const QString &text)
{
    m_referralTimer->stop();
    // Outdates a request still on its way. A look-up started as number 3 finds 4 after an edit, so
    // its answer is ignored.
    ++m_lookUpGeneration;
    m_lookUpRunning = false;
    m_referrerName.reset();
    m_errors.referral.reset();
    refreshReferral();
    const std::optional<QString> code = normaliseReferralCode(text);
    if (!code)
        return;  // an unfinished code shows nothing yet
    // The normalised form is kept for the timer, so that is what gets stored and looked up.
    m_pendingReferral = *code;
    m_referralTimer->start(referralLookUpDelay);
}

// The flag keeps referralEdited() from running when the field is emptied, so its resets are
// repeated here.
void SignUpScreen::clearReferral()
{
    // Comes first because a timer left running would store the old code again after it has been
    // cleared.
    m_referralTimer->stop();
    ++m_lookUpGeneration;
    m_settingReferral = true;
    m_referral->setText(QString());
    m_settingReferral = false;
    // Taken out of the store as well, or the next visit to the page would fill it in again.
    m_referralStore->clearReferralCode();
    m_referrerName.reset();
    m_errors.referral.reset();
    m_lookUpRunning = false;
    refreshReferral();
}

// Starts a request for a code that has already been normalised, from the timer or on opening the
// page. The "…" line shows until an answer with the current number arrives or an edit cancels it.
void SignUpScreen::lookUpReferrer(const QString &code)
{
    m_lookUpRunning = true;
    m_errors.referral.reset();
    m_referrerName.reset();
    refreshReferral();
    // The number is raised and passed in one step, so this request holds the newest one and
    // answers to earlier requests are dropped.
    SignUpScreenSteps::lookUp(QPointer<SignUpScreen>(this), m_container.read(authRepositoryProvider), code,
                              ++m_lookUpGeneration, appTextsOf(m_container));
}

}  // namespace quoven
