/*
 * Builds the sign-in form for owners and managers and runs its sign-in attempts. rebuild() makes a
 * new widget tree for the current width and language, then refreshState() copies the page's
 * members (busy flag, error, throttle, remembered account, tick) onto it, so state that must
 * outlive a rebuild belongs in those members. A password attempt goes through startAction(), a
 * coroutine, and then finishSignIn() or failPasswordSignIn(). Google sign-in and the change of
 * account run in functions outside the class and report back through the callbacks of
 * screenHooks().
 */
#include "auth/ui/SignInPage.h"

#include "auth/AuthController.h"
#include "core/session/AuthLog.h"
#include "auth/SignInActions.h"
#include "auth/SignOutReason.h"
#include "core/session/TokenStore.h"
#include "core/time/WaitTime.h"
#include "auth/ui/AuthSubmitButton.h"
#include "auth/ui/ForgotPasswordDialog.h"
#include "auth/ui/GoogleSignInButton.h"
#include "auth/ui/LoginErrorMessage.h"
#include "auth/ui/SignInFailureDialog.h"
#include "auth/ui/SignInFeatureLine.h"
#include "auth/ui/ServerUnreachableNotice.h"
#include "auth/ui/SignOutReasonNotice.h"
#include "auth/ui/SocialSignInBlock.h"
#include "auth/ui/SupportContactLine.h"
#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorTypeName.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "core/refresh/DetachedTask.h"
#include "core/net/HttpFailure.h"
#include "core/net/ServerReachability.h"
#include "ui/router/PageRetext.h"
#include "ui/router/PageTransition.h"
#include "core/router/RouteGuards.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/AppCheckbox.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/AuthFrames.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"
#include "ui/PasswordField.h"
#include "ui/Shake.h"
#include "ui/SubmitHint.h"
#include "ui/WindowFollow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString describe(const std::exception_ptr &error)
{
    return errorTypeName(error);
}

// The failure's reply body when it is an API error with a reply.
QJsonValue replyBodyOf(const std::exception_ptr &failure)
{
    // An exception_ptr can only be inspected by throwing it again. A null pointer, an HttpFailure
    // without a response and any other exception type all end in the null JSON value below, so
    // callers need no check of their own.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const HttpFailure &http) {
        if (http.hasResponse())
            return http.json;
    } catch (...) {
    }
    return {};
}

QString throttleMessage(int seconds, const AppLocalizations &texts)
{
    // With less than one second there is no wait worth naming, so the text leaves the time out; 0
    // takes this branch, while 90 goes on to formatWaitTime and names the wait.
    if (seconds < 1)
        return pickText(texts,
                        QStringLiteral("Tài khoản này đã nhập sai mật khẩu quá nhiều lần. Hãy đăng nhập bằng Google/Apple — "
                                       "hai cách này không bị khoá — hoặc đặt lại mật khẩu để mở khoá ngay."),
                        QStringLiteral("Too many wrong passwords for this account. Sign in with Google/Apple — those are "
                                       "not locked — or reset your password to unlock it right away."));
    const QString wait = formatWaitTime(seconds, texts);
    return pickText(texts,
                    QStringLiteral("Tài khoản này đã nhập sai mật khẩu quá nhiều lần. Thử lại sau ") + wait
                        + QStringLiteral(", hoặc đăng nhập bằng Google/Apple — hai cách này không bị khoá. Đặt lại mật "
                                         "khẩu sẽ mở khoá ngay."),
                    QStringLiteral("Too many wrong passwords for this account. Try again in ") + wait
                        + QStringLiteral(", or sign in with Google/Apple — those are not locked. Resetting your password "
                                         "unlocks it right away."));
}

AuthCardFrame::Settings cardSettings(bool compact, const QString &subtitle, QWidget *body, QWidget *footer)
{
    AuthCardFrame::Settings settings;
    settings.compact = compact;
    settings.subtitle = subtitle;
    settings.body = body;
    settings.footer = footer;
    return settings;
}

// The hooks must return a task although the store works synchronously, so this coroutine finishes
// without ever suspending. The store and the user are taken by value because a coroutine keeps its
// parameters in its own frame, which need not end with the caller.
QCoro::Task<> rememberStep(std::shared_ptr<RememberedAccountStore> store, SignedInUser user, bool remember)
{
    rememberAfterSignIn(*store, user, remember);
    co_return;
}

QCoro::Task<> forgetStep(std::shared_ptr<RememberedAccountStore> store)
{
    store->forgetRememberedAccount();
    co_return;
}

QFont linkFont()
{
    return appFont(14, 600);
}

// "Remember account" at the start and "Forgot password?" at the end of one
// line, never touching; on a form too narrow for both with their gap, the
// link goes under the box instead of over it.
class RememberForgotRow final : public QWidget
{
public:
    // Smallest distance between the two parts on one line. It counts in fitsOneLine() and in
    // sizeHint(), so the preferred width is exactly the narrowest one that still fits both.
    static constexpr int gap = 16;

    explicit RememberForgotRow(QWidget *parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Both parts must be non-null here. Until this has run, the row reports no height and places
    // nothing; updateGeometry() then tells the surrounding layout to ask for the sizes again.
    void setParts(QWidget *start, QWidget *end)
    {
        m_start = start;
        m_end = end;
        start->setParent(this);
        end->setParent(this);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (!m_start || !m_end)
            return 0;
        const QSize a = m_start->sizeHint();
        const QSize b = m_end->sizeHint();
        // With parts 150 and 120 px wide, one line needs 150 + 16 + 120 = 286 px. At 286 the row
        // is as high as the taller part; at 285 the heights are added, because the link moves
        // under the box.
        return fitsOneLine(width) ? std::max(a.height(), b.height()) : a.height() + b.height();
    }
    QSize sizeHint() const override
    {
        if (!m_start || !m_end)
            return {};
        const QSize a = m_start->sizeHint();
        const QSize b = m_end->sizeHint();
        return {a.width() + gap + b.width(), std::max(a.height(), b.height())};
    }
    QSize minimumSizeHint() const override
    {
        if (!m_start || !m_end)
            return {};
        const QSize a = m_start->sizeHint();
        const QSize b = m_end->sizeHint();
        // The minimum is the stacked form: as wide as the wider part and as high as both together.
        // Parts of 150 x 20 and 120 x 18 give 150 x 38, against a preferred 286 x 20. Asking for
        // the one-line width here would keep the form from ever getting narrow enough to stack.
        return {std::max(a.width(), b.width()), heightForWidth(std::max(a.width(), b.width()))};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    bool fitsOneLine(int width) const
    {
        return m_start->sizeHint().width() + gap + m_end->sizeHint().width() <= width;
    }

    // Must use the same one-line test as heightForWidth(); if the two disagreed, the parts would
    // be placed for a height the layout had not given.
    void place()
    {
        if (!m_start || !m_end)
            return;
        const QSize a = m_start->sizeHint();
        const QSize b = m_end->sizeHint();
        if (fitsOneLine(width())) {
            const int h = std::max(a.height(), b.height());
            // Centres each part within the taller one: with heights 24 and 18 the link starts at y
            // = 3 and the box at 0.
            m_start->setGeometry(0, (h - a.height()) / 2, a.width(), a.height());
            m_end->setGeometry(width() - b.width(), (h - b.height()) / 2, b.width(), b.height());
        } else {
            // A part wider than the row is cut to the row's width, so it cannot reach past the
            // edge.
            m_start->setGeometry(0, 0, std::min(a.width(), width()), a.height());
            m_end->setGeometry(0, a.height(), std::min(b.width(), width()), b.height());
        }
    }

    // Weak pointers, since a part can be deleted before the row; the size and placement methods
    // test both before using them.
    QPointer<QWidget> m_start;
    QPointer<QWidget> m_end;
};

}  // namespace

// The page's asynchronous steps. Each holds the page weakly and touches
// nothing once the page is gone; none lets a failure escape, since nobody
// awaits them.
struct SignInPageSteps
{
    // Static and given the page as a weak pointer, so the coroutine does not depend on the page
    // during the wait. The e-mail and password are copies; edits or a rebuild in the meantime do
    // not change the attempt.
    static QCoro::Task<> passwordSignIn(QPointer<SignInPage> page, std::shared_ptr<AuthController> controller,
                                        QString email, QString password)
    {
        std::optional<SignedInUser> user;
        std::exception_ptr failure;
        try {
            // Either this returns and user is set, or it throws and failure is set. The branch
            // after the wait relies on exactly one of them holding a value.
            user = co_await controller->signInWithPassword(email, password);
        } catch (...) {
            failure = std::current_exception();
        }
        // The page may have been destroyed during the wait, so this test has to come before the
        // first use of it.
        if (!page)
            co_return;
        try {
            if (user)
                page->finishSignIn(*user, true);
            else
                page->failPasswordSignIn(failure);
        } catch (...) {
            qCWarning(lcAuth).noquote() << "[auth] bước sau đăng nhập hỏng: " + describe(std::current_exception());
            // Frees the form again after a failed follow-up step, which would otherwise leave it
            // busy for good. The page is tested a second time because finishSignIn() navigates,
            // and that can destroy it.
            if (page)
                page->endAction();
        }
    }
};

// The lower bounds are inclusive: 900 gives two panes, 899 and 600 the card, 599 the compact form.
SignInPage::Arrangement SignInPage::arrangementFor(int windowWidth)
{
    if (windowWidth >= 900)
        return Arrangement::twoPane;
    if (windowWidth >= 600)
        return Arrangement::card;
    return Arrangement::compact;
}

SignInPage::SignInPage(ProviderContainer &container, Navigate navigate, QWidget *parent,
                       SupportBlocks supportBlocks)
    : QWidget(parent)
    , m_container(container)
    , m_navigate(std::move(navigate))
    , m_supportBlocks(std::move(supportBlocks))
    , m_store(container.read(rememberedAccountStoreProvider))
    , m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("loginPage"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // Has to be set before rebuild(), which picks the frame and the title sizes from it. The
    // listeners come after the first build.
    m_arrangement = arrangementFor(layoutSize().width());
    rebuild();
    // The page re-texts itself on a language switch, keeping what was typed
    // and the failure shown.
    markPageRetextsItself(this);
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { rebuild(); });
    // The failure line steps back while the unreachable notice says the same.
    listenWhileAlive(this, container, serverReachabilityProvider, [this](ServerReachability) {
        if (m_failureArea)
            refreshFailureArea();
    });
    new WindowFollow(this, [this] { checkArrangement(); });
}

// The detached frames have no parent, so Qt would not delete them along with the page. Deleting
// them here, while the page's members still exist, matters because their callbacks capture the
// page. Entries that deleteLater() has already dealt with are null, and deleting null does
// nothing.
SignInPage::~SignInPage()
{
    // Frames replaced by a rebuild and not yet deleted go with the page:
    // nothing of theirs may run once the page is gone.
    for (const QPointer<QWidget> &old : std::as_const(m_oldFrames))
        delete old.data();
}

bool SignInPage::canSubmit() const
{
    // The e-mail is trimmed before the test but the password is not: two spaces count as no
    // e-mail, while a single space is a password. A busy page can never submit, which keeps a
    // second attempt from starting beside the first.
    return !m_busy && m_email && m_password && !m_email->text().trimmed().isEmpty() && !m_password->text().isEmpty();
}

// ---- Layout -----------------------------------------------------------------

void SignInPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs for the first show only. Showing the page again, for instance after the window was
    // hidden, must not put back an account or an e-mail that the person has since cleared.
    if (!m_shownOnce) {
        m_shownOnce = true;
        loadRememberedAccount();
    }
}

// The one source of the size for the width limits in arrangementFor() and the 800 px height limit,
// so both follow the same measure.
QSize SignInPage::layoutSize() const
{
    return fullPageLayoutSize(this, m_container.read(platformServicesProvider));
}

void SignInPage::checkArrangement()
{
    const QSize size = layoutSize();
    const Arrangement next = arrangementFor(size.width());
    const bool tall = size.height() >= 800;
    // Height only counts with two panes, where it decides how the form and the support card share
    // the column. Going from 1000 x 850 to 1000 x 790 rebuilds; going from 700 x 850 to 700 x 790
    // does not.
    if (next == m_arrangement && (next != Arrangement::twoPane || tall == m_tallPane))
        return;
    // Both values are stored before the queued rebuild runs, so further resize steps compare with
    // the new arrangement and do not queue the same rebuild again.
    m_arrangement = next;
    m_tallPane = tall;
    // Not from inside the resize that is being delivered.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

// Replaces the whole frame. The order matters: first read text and focus from the old widgets,
// then detach the old frame, then translate the error, build the form, put the text back, and
// apply the state last. On the first call there are no fields yet, which gives empty text and no
// focus.
void SignInPage::rebuild()
{
    const QString email = m_email ? m_email->text() : QString();
    const QString password = m_password ? m_password->text() : QString();
    // Read before the old frame is hidden, because hiding a widget takes the focus away from it.
    const bool passwordFocused = m_password && m_password->lineEdit()->hasFocus();
    const bool emailFocused = m_email && m_email->lineEdit() && m_email->lineEdit()->hasFocus();
    if (m_frame) {
        // Detached at once so that nothing finds the old widgets; deleted
        // later because the language toggle inside it may be what called.
        m_frame->hide();
        // Losing its parent also takes the frame out of the page's layout, so the new frame does
        // not share the space with it. From here on the page has to keep track of the frame
        // itself, which is what m_oldFrames is for.
        m_frame->setParent(nullptr);
        m_frame->deleteLater();
        // Drops the entries whose frames are already deleted, so the list does not grow with each
        // rebuild.
        m_oldFrames.removeAll(nullptr);
        m_oldFrames.append(m_frame);
    }
    m_frame = nullptr;
    m_tallPane = layoutSize().height() >= 800;

    const AppLocalizations texts = appTextsOf(m_container);
    // A failure line shown in the other language is said again in this one.
    if (m_errorText && m_errorTexter)
        m_errorText = m_errorTexter(texts);
    // Overwrites m_email, m_password and the other widget pointers, so nothing may be read from
    // the old form through them after this call.
    QWidget *form = buildForm();
    m_email->setText(email);
    m_password->setText(password);
    const QString portal = pickText(texts, QStringLiteral("Cổng chủ quán"), QStringLiteral("Owner portal"));
    switch (m_arrangement) {
    case Arrangement::twoPane:
        m_frame = buildTwoPane(form);
        break;
    case Arrangement::card:
        m_frame = new AuthCardFrame(m_container, cardSettings(false, portal, form, supportCard(true)));
        break;
    case Arrangement::compact:
        m_frame = new AuthCardFrame(m_container, cardSettings(true, portal, form, supportStrip()));
        break;
    }
    m_root->addWidget(m_frame);
    // The new widgets come without most of their handlers and without the page's state; until this
    // call the links do nothing and no failure is shown.
    refreshState();
    // Focus goes back only after the frame has joined the page, and only to a field that had it
    // before, so a rebuild does not take the focus from elsewhere.
    if (passwordFocused)
        m_password->lineEdit()->setFocus();
    else if (emailFocused)
        m_email->lineEdit()->setFocus();
}

QWidget *SignInPage::supportCard(bool onDark)
{
    // The support blocks are optional. Without one, an empty widget is returned, so callers can
    // add the result to a layout or a card without testing it.
    if (m_supportBlocks.card)
        return m_supportBlocks.card(m_container, onDark);
    return new QWidget;
}

QWidget *SignInPage::supportStrip()
{
    if (m_supportBlocks.strip)
        return m_supportBlocks.strip(m_container);
    return new QWidget;
}

QWidget *SignInPage::buildTwoPane(QWidget *form)
{
    const AppLocalizations texts = appTextsOf(m_container);
    QList<QWidget *> lines;
    auto *headline = wrappedLabel(pickText(texts, QStringLiteral("Vận hành quán của bạn,\ngọn trong một nơi."),
                                           QStringLiteral("Run your restaurant,\nall in one place.")),
                                  appFont(34, 800), palette::white);
    headline->setContentsMargins(0, 40, 0, 24);
    lines << headline;
    lines << new SignInFeatureLine(SignInFeatureLine::Icon::receipt,
                                   pickText(texts, QStringLiteral("QR tại bàn - khách tự gọi món,\nđơn chạy thẳng vào bếp"),
                                            QStringLiteral("Table QR - guests order themselves,\nstraight to the kitchen")));
    lines << new SignInFeatureLine(
        SignInFeatureLine::Icon::payments,
        pickText(texts, QStringLiteral("Doanh thu, món bán chạy, giờ cao điểm\ntheo thời gian thực"),
                 QStringLiteral("Revenue, best-sellers and peak hours\nin real time")));
    lines << new SignInFeatureLine(
        SignInFeatureLine::Icon::person,
        pickText(texts, QStringLiteral("Chấm công theo mạng quán,\nxếp ca và tính lương tự động"),
                 QStringLiteral("Wi-Fi attendance, shift scheduling\nand automatic payroll")));

    auto *column = new QWidget;
    auto *columnLayout = new QHBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    // Form and support card share one centred column of up to 500 px, both
    // at its full width (an aligned widget would shrink to its size hint,
    // which wraps and cuts the contacts), and both scroll together, so the
    // card can never lie over the form however short the window is.
    auto *stack = new QWidget(column);
    stack->setObjectName(QStringLiteral("login-form-column"));
    stack->setMaximumWidth(500);
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(0);
    columnLayout->addStretch(1);
    // A stretch of 1000 against 1 on either side gives the column nearly all the width until it
    // reaches its 500 px limit; the side stretches then share the rest. In 800 px that leaves 150
    // px on each side, in 400 px next to nothing.
    columnLayout->addWidget(stack, 1000);
    columnLayout->addStretch(1);
    auto *card = supportCard(false);
    // m_tallPane is true from 800 px of layout height. checkArrangement() rebuilds when that limit
    // is crossed, since the choice is made here once and not adjusted on a resize.
    if (m_tallPane) {
        // A tall pane centres the form and keeps the card at its foot.
        stackLayout->addStretch(1);
        stackLayout->addWidget(form);
        stackLayout->addStretch(1);
        stackLayout->addSpacing(24);
        stackLayout->addWidget(card);
    } else {
        stackLayout->addWidget(form);
        stackLayout->addSpacing(40);
        stackLayout->addWidget(card);
        // Collects the spare height at the bottom, so the form stays at the top with the card 40
        // px below it.
        stackLayout->addStretch(1);
    }
    QWidget *frame = authTwoPaneFrame(m_container, lines, QStringLiteral("login-form-pane"), QMargins(32, 24, 32, 24),
                                      column);
    frame->setObjectName(QStringLiteral("login-two-pane"));
    return frame;
}

// Makes new widgets in the order they appear and stores those that the refresh methods need later.
// m_arrangement must already be right, since it decides the title, the font sizes and the
// subtitle. The links get empty handlers here; refreshState() sets the real ones according to the
// busy flag.
QWidget *SignInPage::buildForm()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool wide = m_arrangement == Arrangement::twoPane;
    const bool compact = m_arrangement == Arrangement::compact;
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("login-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Title.
    auto *title = wrappedLabel(compact ? pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Log in"))
                                       : pickText(texts, QStringLiteral("Chào mừng trở lại"), QStringLiteral("Welcome back")),
                               appFont(wide ? 30 : 24, 800), palette::ink, form);
    title->setObjectName(QStringLiteral("login-title"));
    column->addWidget(title);
    if (wide) {
        column->addSpacing(6);
        column->addWidget(wrappedLabel(pickText(texts, QStringLiteral("Đăng nhập cổng chủ quán"),
                                                QStringLiteral("Sign in to the owner portal")),
                                       appFont(15, 400), palette::muted, form));
    }
    column->addSpacing(20);

    // 2. The remembered account's greeting.
    m_greeting = new QWidget(form);
    m_greeting->setObjectName(QStringLiteral("login-xin-chao"));
    auto *greetingColumn = new QVBoxLayout(m_greeting);
    greetingColumn->setContentsMargins(0, 0, 0, 12);
    greetingColumn->setSpacing(2);
    auto *hello = wrappedLabel(QString(), appFont(17, 700), palette::ink, m_greeting);
    // refreshGreeting() finds this label and the e-mail label by their object names, so a name
    // must be changed in both places. Neither wraps, because their text is shortened to fit one
    // line.
    hello->setObjectName(QStringLiteral("login-xin-chao-ten"));
    hello->setWordWrap(false);
    auto *helloEmail = wrappedLabel(QString(), appFont(13, 400), palette::muted, m_greeting);
    helloEmail->setObjectName(QStringLiteral("login-xin-chao-email"));
    helloEmail->setWordWrap(false);
    greetingColumn->addWidget(hello);
    greetingColumn->addWidget(helloEmail);
    m_anotherAccount = linkButton({}, linkFont(), palette::deepTeal,
                                  pickText(texts, QStringLiteral("Dùng tài khoản khác"), QStringLiteral("Use another account")),
                                  m_greeting);
    m_anotherAccount->setObjectName(QStringLiteral("login-dung-tai-khoan-khac"));
    greetingColumn->addWidget(m_anotherAccount, 0, Qt::AlignLeft);
    column->addWidget(m_greeting);
    // Hidden from the start unless an account is remembered: otherwise the
    // first frame measures and lays out its empty lines for nothing.
    m_greeting->setVisible(bool(m_rememberedAccount));

    // 3. E-mail.
    AppTextField::Settings emailSettings;
    emailSettings.label = QStringLiteral("Email");
    emailSettings.boxed = true;
    emailSettings.fillColour = palette::white;
    emailSettings.key = QStringLiteral("login-email");
    emailSettings.container = &m_container;
    emailSettings.onChanged = [this](const QString &) { refreshSubmitArea(); };
    // Enter in the e-mail field moves on to the password instead of submitting.
    emailSettings.onSubmitted = [this](const QString &) {
        if (m_password)
            m_password->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_email = new AppTextField(emailSettings, form);
    column->addWidget(m_email);
    column->addSpacing(14);

    // 4. Password, shaken after each wrong-password answer.
    PasswordField::Settings passwordSettings;
    passwordSettings.label = pickText(texts, QStringLiteral("Mật khẩu"), QStringLiteral("Password"));
    passwordSettings.boxed = true;
    passwordSettings.fillColour = palette::white;
    passwordSettings.key = QStringLiteral("login-password");
    passwordSettings.container = &m_container;
    passwordSettings.onChanged = [this](const QString &) { refreshSubmitArea(); };
    passwordSettings.onSubmitted = [this](const QString &) {
        // Enter follows the same rule as the button, so it does nothing while a field is empty or
        // an attempt is running.
        if (canSubmit())
            passwordSignInAction();
    };
    m_password = new PasswordField(passwordSettings);
    // The column gets this wrapper instead of the field itself. failPasswordSignIn() sets off the
    // shake by giving it a new trigger value.
    m_shake = new ShakeOnChange(m_password, form);
    m_shake->setObjectName(QStringLiteral("login-rung-mat-khau"));
    column->addWidget(m_shake);

    // 5./6. The failure line or the throttle notice, and the placeholders' notes.
    m_failureArea = new QWidget(form);
    m_failureArea->setObjectName(QStringLiteral("login-failure-area"));
    // Starts empty and is filled by refreshFailureArea(), which casts the layout back to
    // QVBoxLayout; another layout type here would break that cast.
    new QVBoxLayout(m_failureArea);
    m_failureArea->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_failureArea);

    // 7. Why the last session ended.
    m_reasonHolder = new QWidget(form);
    auto *reasonLayout = new QVBoxLayout(m_reasonHolder);
    reasonLayout->setContentsMargins(0, 0, 0, 0);
    reasonLayout->addWidget(new SignOutReasonNotice(m_container, m_reasonHolder));
    column->addWidget(m_reasonHolder);
    column->addWidget(new ServerUnreachableNotice(m_container, form));
    column->addSpacing(8);

    // 8. Remember account and the forgotten password.
    auto *row = new RememberForgotRow(form);
    row->setObjectName(QStringLiteral("login-remember-row"));
    m_remember = new AppCheckbox(row);
    m_remember->setObjectName(QStringLiteral("login-ghi-nho"));
    m_remember->setLabelText(pickText(texts, QStringLiteral("Ghi nhớ tài khoản"), QStringLiteral("Remember account")));
    m_forgot = linkButton({}, linkFont(), palette::deepTeal,
                          pickText(texts, QStringLiteral("Quên mật khẩu?"), QStringLiteral("Forgot password?")), row);
    m_forgot->setObjectName(QStringLiteral("login-quen-mat-khau"));
    row->setParts(m_remember, m_forgot);
    column->addWidget(row);
    column->addSpacing(8);

    // 9. Submit.
    const AuthSubmitButton submit = authSubmitButton(pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Sign in")), QStringLiteral("login-submit"), form);
    // The button and its busy ring are kept separately, because refreshSubmitArea() swaps the
    // button's text for the ring while an attempt runs.
    m_submit = submit.button;
    m_ring = submit.ring;
    column->addWidget(m_submit);
    m_hint = new SubmitHint(pickText(texts, QStringLiteral("Nhập email và mật khẩu để đăng nhập."),
                                     QStringLiteral("Enter your email and password to sign in.")),
                            Qt::AlignHCenter, QStringLiteral("login-submit-hint"), form);
    // The 8 px gap under the button rides on the hint's own top margin, so it
    // goes away with the hint once the button is enabled.
    const QMargins leading = m_hint->contentsMargins();
    m_hint->setContentsMargins(leading.left(), leading.top() + 8, leading.right(), leading.bottom());
    column->addWidget(m_hint);

    // 10. Other ways in: only Google here.
    const SocialSignInBlock socialBlock = socialSignInBlock(QStringLiteral("hang-nut-mang-xa-hoi"), wide, texts, form);
    QWidget *social = socialBlock.block;
    m_social = social;
    QVBoxLayout *socialColumn = socialBlock.column;
    m_socialDivider = socialBlock.divider;
    // The button draws nothing until the server offers the browser sign-in.
    GoogleSignInButton::Settings google;
    ProviderContainer *container = &m_container;
    QPointer<SignInPage> page(this);
    // The lambda is no coroutine itself; it only returns the task of another function. A coroutine
    // lambda would read its captures from the closure object, which may be gone once it resumes.
    // The empty task for a lost page captures nothing, for the same reason.
    google.onIdToken = [container, page](QString idToken) -> QCoro::Task<> {
        if (!page)
            return []() -> QCoro::Task<> { co_return; }();
        // The namespace is spelled out because the page has a method of the same name, which would
        // be found first and takes other arguments.
        return quoven::googleSignInAction(*container, page->screenHooks(), std::move(idToken));
    };
    reportGoogleTo(google, page, &SignInPage::showGoogleFailure, &SignInPage::setGoogleAvailable);
    // Passes on the current state at construction, as a rebuild can happen while a sign-in is
    // running.
    google.enabled = !m_busy;
    m_google = new GoogleSignInButton(m_container, google, social);
    socialColumn->addWidget(m_google, 0, Qt::AlignHCenter);
    // The new block knows nothing of an earlier report, so the last known answer is applied again.
    // Without this, a language switch would lose it.
    setGoogleAvailable(m_googleAvailable);
    column->addWidget(social);

    // 11. The biometric buttons never show on this platform (no biometric
    // sign-in on the desktop); then the way to sign up.
    column->addSpacing(12);
    const QString signUpText =
        (compact ? pickText(texts, QStringLiteral("Chưa có quán?"), QStringLiteral("No store yet?"))
                 : pickText(texts, QStringLiteral("Chưa có quán trên Quoven?"), QStringLiteral("New to Quoven?")))
        + u' ' + pickText(texts, QStringLiteral("Đăng ký miễn phí"), QStringLiteral("Sign up free"));
    m_signUp = linkButton({}, linkFont(), palette::deepTeal, signUpText, form);
    m_signUp->setObjectName(QStringLiteral("login-dang-ky"));
    column->addWidget(m_signUp, 0, Qt::AlignHCenter);
    // Takes up spare height under the last link, so the rows above stay together at the top.
    column->addStretch(1);
    return form;
}

// ---- State ------------------------------------------------------------------

void SignInPage::refreshState()
{
    // m_submit stands for the whole form: before the first build none of the widgets used below
    // exist.
    if (!m_submit)
        return;
    // While an attempt runs, each action gets a null handler, so no link can start a second one.
    // The handlers are set anew on every call and thus follow m_busy in both directions.
    const bool idle = !m_busy;
    m_anotherAccount->setOnPressed(idle ? std::function<void()>([this] { useAnotherAccountAction(); }) : nullptr);
    m_remember->setValue(m_rememberAccount);
    m_remember->setOnChanged(idle ? std::function<void(bool)>([this](bool value) {
        // The member holds the truth and the checkbox only displays it. That is why the tick
        // survives a rebuild, and why the value is written back to the box after each change.
        m_rememberAccount = value;
        m_remember->setValue(value);
    })
                                  : nullptr);
    m_forgot->setOnPressed(idle ? std::function<void()>([this] { openForgotPassword(); }) : nullptr);
    m_signUp->setOnPressed(idle ? std::function<void()>([this] { goToSignUp(); }) : nullptr);
    m_google->setButtonEnabled(idle);
    m_reasonHolder->setVisible(!m_errorText);
    refreshGreeting();
    refreshSubmitArea();
    refreshFailureArea();
}

void SignInPage::refreshGreeting()
{
    m_greeting->setVisible(bool(m_rememberedAccount));
    // With no remembered account the labels keep their old text, which is harmless because the
    // whole greeting is hidden.
    if (!m_rememberedAccount)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    // A name that is empty or only spaces is replaced by the e-mail, so the greeting never ends
    // after the comma for lack of a name.
    const QString name = m_rememberedAccount->ten.trimmed().isEmpty() ? m_rememberedAccount->email
                                                                      : m_rememberedAccount->ten.trimmed();
    auto *hello = m_greeting->findChild<QLabel *>(QStringLiteral("login-xin-chao-ten"));
    auto *email = m_greeting->findChild<QLabel *>(QStringLiteral("login-xin-chao-email"));
    const QString full = pickText(texts, QStringLiteral("Xin chào, "), QStringLiteral("Hi, ")) + name;
    // The width to shorten the text to. Before the first layout the width can be 0, and 420 is
    // assumed; a width of 150 is raised to 200, so that some of the name stays readable.
    const int room = std::max(200, m_greeting->width() > 0 ? m_greeting->width() : 420);
    hello->setText(QFontMetrics(hello->font()).elidedText(full, Qt::ElideRight, room));
    hello->setToolTip(full);
    email->setText(QFontMetrics(email->font()).elidedText(m_rememberedAccount->email, Qt::ElideRight, room));
}

void SignInPage::refreshSubmitArea()
{
    // Typing in a field calls this directly, without the rest of refreshState(), so it has to cope
    // with a form that has no button yet.
    if (!m_submit)
        return;
    const bool enabled = canSubmit();
    m_submit->setOnPressed(enabled ? std::function<void()>([this] { passwordSignInAction(); }) : nullptr);
    const AppLocalizations texts = appTextsOf(m_container);
    m_submit->setText(m_busy ? QString() : pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Sign in")));
    m_ring->setVisible(m_busy);
    // canSubmit() is also false while busy, so the busy flag is tested separately; otherwise the
    // hint would ask for input during a running attempt.
    m_hint->setVisible(!m_busy && !enabled);
}

void SignInPage::refreshFailureArea()
{
    auto *layout = static_cast<QVBoxLayout *>(m_failureArea->layout());
    // takeAt() hands over the layout item but not its widget, so each needs its own deletion. The
    // area is emptied and filled from the members on every call, which also gives its buttons
    // handlers that match the busy flag.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const AppLocalizations texts = appTextsOf(m_container);
    const bool idle = !m_busy;
    bool any = false;
    // One notice at a time: a sign-in lost on the way while the server is
    // unreachable is what the unreachable notice under it already says.
    const bool saidByNotice = m_errorText && *m_errorText == loginNetworkErrorMessage(texts)
                              && m_container.read(serverReachabilityProvider) == ServerReachability::unreachable;
    // Only the display is held back; m_errorText keeps its value. When the reachability changes,
    // the listener from the constructor calls this method again and the line can return.
    if (m_errorText && !saidByNotice) {
        any = true;
        auto *box = new QWidget(m_failureArea);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 12, 0, 0);
        boxLayout->setSpacing(0);
        boxLayout->addWidget(
            new AppNoticeBanner(noticeSettings(*m_errorText, AppNoticeTone::error, QStringLiteral("login-error")), box));
        // The kind of error is recognised by comparing its text with the messages in the current
        // language. This works after a language switch because rebuild() translates m_errorText
        // before the area is filled; a text left in the old language would match nothing and lose
        // its extra line.
        if (*m_errorText == accountLockedMessage(texts)) {
            boxLayout->addWidget(new SupportContactLine(m_container, box));
        } else if (isUnlinkedIdentityMessage(*m_errorText, texts)) {
            auto *signUp = linkButton(idle ? std::function<void()>([this] { goToSignUp(); }) : nullptr, linkFont(),
                                      palette::deepTeal,
                                      pickText(texts, QStringLiteral("Đăng ký miễn phí"), QStringLiteral("Sign up free")),
                                      box);
            signUp->setObjectName(QStringLiteral("login-dang-ky-mien-phi"));
            boxLayout->addWidget(signUp, 0, Qt::AlignLeft);
        }
        layout->addWidget(box);
    }
    // Tests whether a value is present, not its size, so 0 seconds still shows the notice, with
    // the wording that names no wait. The notice does not exclude an error above it:
    // showGoogleFailure() sets an error and leaves the throttle in place.
    if (m_throttleSeconds) {
        any = true;
        auto *box = new QWidget(m_failureArea);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 12, 0, 0);
        boxLayout->setSpacing(8);
        boxLayout->addWidget(new AppNoticeBanner(
            noticeSettings(throttleMessage(*m_throttleSeconds, texts), AppNoticeTone::warning,
                           QStringLiteral("login-throttled"),
                           pickText(texts, QStringLiteral("Đăng nhập bằng mật khẩu đang tạm khoá"),
                                    QStringLiteral("Password sign-in is temporarily locked"))),
            box));
        auto *reset = new SecondaryButton(pickText(texts, QStringLiteral("Đặt lại mật khẩu"), QStringLiteral("Reset password")),
                                          idle ? std::function<void()>([this] { openForgotPassword(); }) : nullptr, box);
        reset->setObjectName(QStringLiteral("login-throttled-reset"));
        boxLayout->addWidget(reset, 0, Qt::AlignLeft);
        layout->addWidget(box);
    }
    // Hidden when there is nothing to say, so the empty area takes no room in the column.
    m_failureArea->setVisible(any);
}

void SignInPage::setErrorText(std::optional<QString> text, ErrorTexter texter)
{
    // Text and texter are kept as a pair: clearing the text also drops the texter. A text without
    // a texter is allowed, but then stays in its language when the page is rebuilt. This method
    // draws nothing; refreshState() has to follow for the change to show.
    m_errorText = std::move(text);
    m_errorTexter = m_errorText ? std::move(texter) : ErrorTexter{};
    // The reason notice gives way to the first attempt.
    m_container.notifier(lastSignOutReasonProvider).set(std::nullopt);
}

void SignInPage::startAction()
{
    // The busy flag and the cleared messages are set before the single refresh, so the form
    // changes in one step. Each path that starts here must later set m_busy back to false, or the
    // form stays locked.
    m_busy = true;
    setErrorText(std::nullopt);
    m_throttleSeconds.reset();
    refreshState();
}

void SignInPage::endAction()
{
    m_busy = false;
    refreshState();
}

void SignInPage::loadRememberedAccount()
{
    const std::optional<RememberedAccount> account = m_store->readRememberedAccount();
    if (!account)
        return;
    m_rememberedAccount = account;
    // Only an empty field is filled, so an e-mail typed before this runs is kept. The greeting
    // appears in either case.
    if (m_email->text().trimmed().isEmpty())
        m_email->setText(account->email);
    refreshState();
}

// ---- Actions ----------------------------------------------------------------

void SignInPage::passwordSignInAction()
{
    if (m_busy || !m_email)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    // The e-mail is sent without surrounding spaces, the password exactly as typed, which matches
    // the test in canSubmit().
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // The button and the Enter key already require canSubmit(), so this and the password test
    // below answer a direct call. The same function makes the text now and makes it again after a
    // language switch.
    if (email.isEmpty()) {
        const ErrorTexter required = [](const AppLocalizations &t) {
            return pickText(t, QStringLiteral("Vui lòng nhập email"), QStringLiteral("Email is required"));
        };
        setErrorText(required(texts), required);
        refreshState();
        return;
    }
    if (password.isEmpty()) {
        const ErrorTexter required = [](const AppLocalizations &t) {
            return pickText(t, QStringLiteral("Vui lòng nhập mật khẩu"), QStringLiteral("Password is required"));
        };
        setErrorText(required(texts), required);
        refreshState();
        return;
    }
    // Must come before the coroutine is called. A QCoro task runs at once up to its first real
    // wait; if it finished right there, a later startAction() would lock the form with nothing
    // left to unlock it.
    startAction();
    SignInPageSteps::passwordSignIn(QPointer<SignInPage>(this), m_container.read(authControllerProvider), email, password);
}

void SignInPage::googleSignInAction(const QString &idToken)
{
    if (m_busy)
        return;
    ProviderContainer *container = &m_container;
    SignInScreenHooks hooks = screenHooks();
    // The hooks and the token are captured by value, because the task goes on after this method
    // has returned. The container is only a pointer and has to outlive the task.
    runDetached([container, hooks, idToken] { return quoven::googleSignInAction(*container, hooks, idToken); },
                QStringLiteral("[auth] đăng nhập Google"));
}

void SignInPage::showGoogleFailure(const std::exception_ptr &failure)
{
    // Keeps the failure itself rather than its text, so rebuild() can say it in another language.
    // The busy flag is left as it is.
    const ErrorTexter texter = [failure](const AppLocalizations &t) { return socialLoginErrorMessage(failure, t); };
    setErrorText(texter(appTextsOf(m_container)), texter);
    refreshState();
}

void SignInPage::useAnotherAccountAction()
{
    if (m_busy)
        return;
    // Removes the old error at once in the members. The fields and the greeting are cleared later,
    // when the step calls clearRememberedAccount and so finishUseAnotherAccount().
    setErrorText(std::nullopt);
    ProviderContainer *container = &m_container;
    SignInScreenHooks hooks = screenHooks();
    runDetached([container, hooks] { return quoven::useAnotherAccountAction(*container, hooks); },
                QStringLiteral("[auth] dùng tài khoản khác"));
}

// Gives the sign-in steps outside the class a fixed set of callbacks into the page. Most of them
// capture the page as a plain pointer, so a step that has waited must make sure the page still
// exists before it calls them. Every call makes a new set with its own memory of the last failure.
SignInScreenHooks SignInPage::screenHooks()
{
    SignInScreenHooks hooks;
    hooks.screen = this;
    hooks.setBusy = [this](bool busy) {
        m_busy = busy;
        refreshState();
    };
    // The texts the sign-in steps hand back come from googleErrorText; the
    // failure behind the last one is kept so a language switch can say it
    // again.
    auto lastFailure = std::make_shared<std::exception_ptr>();
    // The step asks googleErrorText for a text and may later hand it back here. If it equals the
    // text of the stored failure, that failure becomes its texter. Any other text, or one made
    // before a language switch, is shown as it came and is not translated later.
    hooks.setErrorText = [this, lastFailure](const std::optional<QString> &text) {
        ErrorTexter texter;
        const std::exception_ptr failure = *lastFailure;
        if (text && failure && *text == socialLoginErrorMessage(failure, appTextsOf(m_container)))
            texter = [failure](const AppLocalizations &t) { return socialLoginErrorMessage(failure, t); };
        setErrorText(text, std::move(texter));
        m_throttleSeconds.reset();
        refreshState();
    };
    hooks.googleErrorText = [this, lastFailure](std::exception_ptr error) {
        *lastFailure = error;
        return socialLoginErrorMessage(error, appTextsOf(m_container));
    };
    hooks.showNoAccess = [this](const QString &message) { showNoAccessDialog(message); };
    const std::shared_ptr<RememberedAccountStore> store = m_store;
    // Reads the tick when the step runs, not when the hooks are made, so the latest choice counts.
    hooks.rememberAccount = [this, store](const SignedInUser &user) {
        return rememberStep(store, user, m_rememberAccount);
    };
    // Captures only the store, so forgetting the account does not need the page to be alive.
    hooks.forgetRememberedAccount = [store] { return forgetStep(store); };
    hooks.clearRememberedAccount = [this] { finishUseAnotherAccount(); };
    hooks.goTo = [this](const QString &route) {
        if (m_navigate)
            m_navigate(route, {});
    };
    return hooks;
}

void SignInPage::finishUseAnotherAccount()
{
    // The flag is cleared directly rather than through endAction(), so the one refresh at the end
    // shows the free form, the empty fields and the missing greeting together.
    m_busy = false;
    m_rememberedAccount.reset();
    m_email->setText(QString());
    m_password->setText(QString());
    refreshState();
}

void SignInPage::finishSignIn(const SignedInUser &user, bool autofillStep)
{
    // An account of any other role is neither remembered nor taken to a home page. The return
    // skips endAction() on purpose of order: the form stays busy until the dialog's finished
    // signal ends the action.
    if (!user.isOwnerOrManager()) {
        showNoAccessDialog(noAccessMessage(appTextsOf(m_container)));
        return;
    }
    // Done before navigating, because m_store and m_rememberAccount belong to the page and may be
    // gone afterwards.
    rememberAfterSignIn(*m_store, user, m_rememberAccount);
    // The autofill step (offering a password manager the typed credentials)
    // has no counterpart on the desktop.
    Q_UNUSED(autofillStep)
    const QString home = homeRouteFor(user.role, m_container.read(permissionSetProvider));
    // Navigation may delete the page from inside the call, so a weak pointer decides whether
    // endAction() may still run. Without a navigate function the page simply becomes usable again.
    QPointer<SignInPage> self(this);
    if (m_navigate)
        m_navigate(home, {});
    if (self)
        endAction();
}

void SignInPage::failPasswordSignIn(const std::exception_ptr &failure)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const QJsonValue body = replyBodyOf(failure);
    // Cleared directly instead of through endAction(), so the form is refreshed once, after the
    // error or the throttle has been set.
    m_busy = false;
    // A throttled account gets the notice with the reset button in place of an error line, so the
    // error is cleared and only the seconds are kept.
    if (apiErrorCode(body) == u"LOGIN_THROTTLED") {
        setErrorText(std::nullopt);
        m_throttleSeconds = retryAfterSeconds(body);
    } else {
        const QString text = loginErrorMessage(failure, texts);
        setErrorText(text, [failure](const AppLocalizations &t) { return loginErrorMessage(failure, t); });
        // Only wrong credentials shake the field; a network error, for example, is no reason to
        // look at the password again.
        if (text == wrongCredentialsMessage(texts)) {
            // A counter and not a flag, because the wrapper reacts to a change of value: two wrong
            // passwords in a row give 1 and then 2, and both shake.
            ++m_shakeCount;
            m_shake->setTrigger(m_shakeCount);
        }
    }
    refreshState();
}

void SignInPage::showNoAccessDialog(const QString &message)
{
    auto *dialog = new SignInFailureDialog(m_container, message, this);
    // The page stays busy until the person has read it.
    QPointer<SignInPage> self(this);
    connect(dialog, &QDialog::finished, this, [self] {
        if (self)
            self->endAction();
    });
    // Returns at once while the dialog stays open, so anything that has to wait for the person
    // belongs in the finished handler above.
    dialog->open();
}

void SignInPage::openForgotPassword()
{
    if (m_busy)
        return;
    // The page goes on as it was; a successful reset asks for a sign-in
    // with the new password, which is what this page is for.
    openForgotPasswordDialog(this, m_container, m_email->text().trimmed());
}

void SignInPage::setGoogleAvailable(bool available)
{
    // Stored as well as applied, because buildForm() needs the last answer for the next block it
    // makes.
    m_googleAvailable = available;
    setSocialSignInShown(m_social, m_socialDivider, available);
}

void SignInPage::goToSignUp()
{
    // Does nothing without a navigate function. Unlike the other routes opened from this page,
    // this one carries a NavDirectionExtra.
    if (m_navigate)
        m_navigate(QStringLiteral("/register"), QVariant::fromValue(NavDirectionExtra{true}));
}


}  // namespace quoven
