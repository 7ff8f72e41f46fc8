/*
 * Shows a round Google button once the server offers a desktop client id, and runs the browser
 * sign-in behind it. The constructor queues a check whose answer stores the client id and shows or
 * hides the button. A press marks the button busy, opens a waiting dialog and starts a run that
 * shares a cancel object with that dialog. The id token or the failure then goes to the owner's
 * callbacks, and the button can be pressed again. The coroutines may outlive the button, so after
 * a wait they test their weak pointer before touching it.
 */
#include "auth/ui/GoogleSignInButton.h"

#include "core/errors/FriendlyError.h"
#include "core/net/ServerReachability.h"
#include "core/state/Watch.h"

#include "auth/AuthRepository.h"
#include "auth/GoogleDesktopFlow.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/SignInFailures.h"
#include "core/net/HttpFailure.h"
#include "core/platform/PlatformServices.h"
#include "core/session/AuthLog.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Painters.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QPainter>
#include <QMetaObject>

namespace quoven {

namespace {

constexpr int googleButtonDiameter = 48;
constexpr int googleMarkSize = 24;

}  // namespace

// The button's waits. Each holds the button weakly: it may be gone (the
// page changed) by the time an answer comes.
struct GoogleSignInButtonSteps
{
    // The repository comes as a shared pointer so that it stays alive across the wait even if the
    // button does not. The caller drops the task, so failures of the request are caught here and
    // not passed on.
    static QCoro::Task<> checkAvailable(QPointer<GoogleSignInButton> button, std::shared_ptr<AuthRepository> repository)
    {
        std::optional<QString> clientId;
        try {
            clientId = co_await repository->fetchGoogleDesktopClientId();
        } catch (const HttpFailure &failure) {
            qCInfo(lcAuth).noquote() << "[auth] không hỏi được đăng nhập Google trên máy: " + errorTypeName(failure);
            if (button) {
                // Only an unreachable server sets the flag that lets the constructor's listener
                // ask again. Any other HTTP failure hides the button and leaves it at that.
                button->m_checkUnanswered = isServerUnreachableError(failure);
                button->setAvailable(false);
            }
            co_return;
        } catch (const std::exception &error) {
            qCWarning(lcAuth).noquote() << "[auth] câu trả lời đăng nhập Google lạ: " + errorTypeName(error);
            // An unexpected error leaves the button as it was, which is hidden after a first
            // check. m_checked stays true, so the question is not repeated.
            co_return;
        } catch (...) {
            co_return;
        }
        if (!button)
            co_return;
        if (clientId)
            button->m_clientId = clientId;
        button->setAvailable(bool(clientId));
    }

    // The parameters are taken by value because they must live in the coroutine across its waits.
    // The callbacks are copies too, so calling them does not depend on the button still existing.
    static QCoro::Task<> run(QPointer<GoogleSignInButton> button, GoogleDesktopSignInSetup setup,
                             std::shared_ptr<GoogleDesktopCancel> cancel,
                             std::function<QCoro::Task<>(QString)> onIdToken,
                             std::function<void(std::exception_ptr)> onError)
    {
        // Can be called more than once: m_waiting is cleared at the end, and a dialog that is
        // already closing is not dismissed again.
        const auto closeWaiting = [button] {
            if (!button)
                return;
            if (DialogRoute *route = button->m_waiting; route && !route->isClosing())
                route->dismiss();
            button->m_waiting = nullptr;
        };
        std::exception_ptr failure;
        try {
            const QString idToken = co_await runGoogleDesktopSignIn(std::move(setup), cancel);
            // Closed before the handler runs, so the dialog does not stay up while onIdToken
            // works. Dismissing it also settles its outcome and so calls cancel(), but by then
            // runGoogleDesktopSignIn has returned its token.
            closeWaiting();
            if (onIdToken)
                co_await onIdToken(idToken);
        } catch (const GoogleDesktopHuy &abandoned) {
            // Abandoning is a normal end: it is logged, but failure stays null and onError is not
            // called.
            qCInfo(lcAuth).noquote() << "[auth] đăng nhập Google dừng: " + errorTypeName(abandoned);
        } catch (...) {
            // Kept until after the try so that the waiting dialog is closed before onError is
            // told. onIdToken is awaited inside the same try, so what it throws arrives here too.
            failure = std::current_exception();
        }
        closeWaiting();
        if (failure) {
            qCInfo(lcAuth).noquote() << "[auth] đăng nhập Google không thành: " + errorTypeName(failure);
            if (onError)
                onError(failure);
        }
        if (button) {
            // Released last, so the button still counts as busy while onIdToken or onError runs.
            button->m_busy = false;
            button->refreshPress();
        }
    }
};

GoogleSignInButton::GoogleSignInButton(ProviderContainer &container, Settings settings, QWidget *parent)
    : PressScaleButton(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("login-google"));
    setClickCursor(true);
    const QString label =
        pickText(appTextsOf(container), QStringLiteral("Tiếp tục với Google"), QStringLiteral("Continue with Google"));
    setToolTip(label);
    setSemanticLabel(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Nothing to show, and no space taken, until the server offers the flow.
    setVisible(false);
    refreshPress();
    // Asked once per button, as soon as the owner's page has set it up, and
    // again when the server answers after a check that got no answer.
    QMetaObject::invokeMethod(this, &GoogleSignInButton::checkGoogleDesktopAvailable, Qt::QueuedConnection);
    listenWhileAlive(this, container, serverReachabilityProvider, [this](ServerReachability reach) {
        // Both flags must be set: a check was made and it found the server unreachable. They are
        // cleared before asking again, since checkGoogleDesktopAvailable returns at once while
        // m_checked is true. If the new check gets no answer either, both are set again and the
        // next recovery repeats this.
        if (reach == ServerReachability::reachable && m_checkUnanswered && m_checked) {
            m_checkUnanswered = false;
            m_checked = false;
            checkGoogleDesktopAvailable();
        }
    });
}

// Dismissing the dialog settles its outcome, and that signal is what cancels the run.
GoogleSignInButton::~GoogleSignInButton()
{
    // The run ends with the button: its waiting dialog goes too.
    if (m_waiting && !m_waiting->isClosing())
        m_waiting->dismiss();
}

DialogRoute *GoogleSignInButton::waitingDialog() const
{
    return m_waiting;
}

void GoogleSignInButton::setButtonEnabled(bool enabled)
{
    m_settings.enabled = enabled;
    refreshPress();
}

QSize GoogleSignInButton::sizeHint() const
{
    return {googleButtonDiameter, googleButtonDiameter};
}

QSize GoogleSignInButton::minimumSizeHint() const
{
    return sizeHint();
}

void GoogleSignInButton::checkGoogleDesktopAvailable()
{
    if (m_checked)
        return;
    // Set before the request starts, so a second call during the wait sends nothing.
    m_checked = true;
    GoogleSignInButtonSteps::checkAvailable(QPointer<GoogleSignInButton>(this),
                                            m_container.read(authRepositoryProvider));
}

void GoogleSignInButton::setAvailable(bool available)
{
    // Stored before the callback, so an owner that calls isAvailable() from inside it reads the
    // new value.
    m_available = available;
    setVisible(available);
    if (m_settings.onAvailabilityChanged)
        m_settings.onAvailabilityChanged(available);
}

void GoogleSignInButton::refreshPress()
{
    // Pressing is switched off by installing a null handler. The handler is not recomputed by
    // itself, so every change to enabled or m_busy has to be followed by this call.
    setOnPressed(m_settings.enabled && !m_busy ? std::function<void()>([this] { startGoogleDesktopSignIn(); })
                                               : nullptr);
    update();
}

void GoogleSignInButton::startGoogleDesktopSignIn()
{
    // This method is public and can be called without a press, so it repeats the busy test and
    // also requires a client id, which is dereferenced below.
    if (!m_clientId || m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    auto cancel = std::make_shared<GoogleDesktopCancel>();
    m_busy = true;
    refreshPress();

    DialogRoute *route = openAppDialog(
        this,
        [texts](DialogRoute &r) -> QWidget * {
            // Cancel only dismisses the dialog. The run is stopped by the settled connection
            // below, the same way as for Esc.
            auto *cancelButton = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                                     [&r] { r.dismiss(); });
            cancelButton->setObjectName(QStringLiteral("google-desktop-huy"));
            AppDialog::Settings settings;
            settings.title = pickText(texts, QStringLiteral("Hoàn tất đăng nhập trong trình duyệt"),
                                      QStringLiteral("Finish signing in in your browser"));
            settings.content = wrappedLabel(
                pickText(texts,
                         QStringLiteral("Quoven đã mở trình duyệt. Chọn tài khoản Google ở đó rồi quay lại đây — cửa sổ "
                                        "này tự đóng khi xong."),
                         QStringLiteral("Quoven opened your browser. Choose your Google account there, then come back "
                                        "here. This window closes by itself when you are done.")),
                appFont(14), palette::muted);
            settings.actions = {cancelButton};
            settings.maxWidth = 368;
            settings.maxHeight = 756;
            auto *card = new AppDialog(settings);
            card->setObjectName(QStringLiteral("google-desktop-hop"));
            return card;
        },
        {.barrierDismissible = false, .dismissWithEsc = true});
    m_waiting = route;
    // However the dialog ends, the run is abandoned (once).
    std::shared_ptr<DialogOutcome> outcome = route->outcome();
    // The one place where a closed dialog reaches the run. The weak pointer keeps the connection
    // from holding the cancel object alive, and using that object as the context drops the
    // connection when it is destroyed.
    connect(outcome.get(), &DialogOutcome::settled, cancel.get(), [cancelRef = std::weak_ptr(cancel)] {
        if (auto c = cancelRef.lock())
            c->cancel();
    });

    GoogleDesktopSignInSetup setup;
    setup.clientId = *m_clientId;
    setup.repository = m_container.read(authRepositoryProvider);
    if (PlatformServices *services = m_container.read(platformServicesProvider))
        setup.launcher = &services->urlLauncher();
    setup.authorizationEndpoint = m_container.read(googleAuthorizationEndpointProvider);
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without an
    // owner.
    GoogleSignInButtonSteps::run(QPointer<GoogleSignInButton>(this), std::move(setup), cancel, m_settings.onIdToken,
                                 m_settings.onError);
}

void GoogleSignInButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre, scaling and moving back makes the press animation shrink or
    // grow the button around its middle, not its top left corner.
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);
    // The 2 px taken off leave room for the outline. In a 48 px widget the circle is 46 wide and
    // runs from 1 to 47, so the 1 px pen reaches 0.5 to 47.5 and is not clipped. The 24 px mark
    // then runs from 12 to 36.
    const double d = googleButtonDiameter - 2;
    const QRectF face(centre.x() - d / 2, centre.y() - d / 2, d, d);
    const bool idle = isPressEnabled();
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(idle && states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    painter.drawEllipse(face);
    // The opacity changes after the circle is drawn, so a button that cannot be pressed keeps a
    // solid face and only its mark fades.
    if (!idle)
        painter.setOpacity(0.5);
    // The kit's four-colour mark, from its path data, in the middle 24 x 24.
    painter.translate(centre.x() - googleMarkSize / 2.0, centre.y() - googleMarkSize / 2.0);
    paintGoogleMark(painter, QSizeF(googleMarkSize, googleMarkSize));
}

}  // namespace quoven
