/*
 * Builds the page on which an owner schedules the deletion of a store, and sends that request. The
 * store profile, the deletion state and the identity proof come from providers: a new profile or a
 * changed state builds the body again, while a new proof just refreshes the controls. Typed text,
 * the chosen method, the error and the notice live in the screen and not in the widgets, so they
 * survive a rebuild. Both network calls run as detached coroutines that may outlast the page, so
 * they reach it through a QPointer and hand their result to a finish callback. A submit needs a
 * matching store name and evidence for the chosen method, and the page stays busy until its
 * callback has run.
 */
#include "store/ui/DeleteStoreScreen.h"

#include "auth/LegalPages.h"
#include "auth/PasswordErrorMessages.h"
#include "auth/ReauthProof.h"
#include "auth/ResendCountdown.h"
#include "core/time/WaitTime.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "store/StoreDeleteFailure.h"
#include "store/StoreDeletionRepository.h"
#include "store/StoreLog.h"
#include "store/StoreProfileProvider.h"
#include "store/ui/DeletionBulletCard.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/PageAddressFallback.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/PasswordField.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor noticeGreen{0x14, 0x6B, 0x48};

// Chips side by side, 8 px apart, starting a new run when the width ends.
class MethodChipRow final : public QWidget
{
public:
    // The height depends on how many runs the chips need, so the policy has to announce
    // height-for-width. Without the flag a parent layout would go by the size hint, which assumes
    // one run, and wrapped chips would be cut off.
    explicit MethodChipRow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The row takes ownership by becoming the parent. A chip gets its position at the next resize,
    // and updateGeometry makes the parent layout ask for the new size.
    void add(QWidget *chip)
    {
        chip->setParent(this);
        m_chips << chip;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // Asks for the width of a single run: chips of 90, 80 and 60 px give 90 + 8 + 80 + 8 + 60 =
    // 246. The height is then measured at that width, with 1 px as the floor for an empty row,
    // whose height comes out as 0.
    QSize sizeHint() const override
    {
        int w = 0;
        for (QWidget *chip : m_chips)
            w += chip->sizeHint().width() + (w > 0 ? gap : 0);
        return {w, place(std::max(w, 1), false)};
    }
    // A minimum width of 0 lets the row shrink and wrap instead of forcing the page wider. The
    // height is taken at the current width, or at the one-run width while the row has no width
    // yet.
    QSize minimumSizeHint() const override { return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(width(), true);
    }

private:
    static constexpr int gap = 8;
    // Walks the chips once, both for measuring and for placing, so the reported height cannot
    // drift from the real layout. At width 200, chips of 90, 80 and 60 px, all 32 high, go like
    // this: the second ends at 98 + 80 = 178 and fits, the third would end at 186 + 60 = 246, so
    // it starts a run at y = 40 and the result is 72.
    int place(int width, bool move) const
    {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget *chip : m_chips) {
            const QSize size = chip->sizeHint();
            // The x > 0 test keeps a chip that is wider than the whole row on the run it starts.
            // Without it such a chip would first open an empty run above itself.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (move)
                chip->setGeometry(x, y, size.width(), size.height());
            x += size.width() + gap;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight;
    }
    QList<QWidget *> m_chips;
};

QLabel *wrapped(const QString &text, double px, int weight, const QColor &colour, QWidget *parent)
{
    QLabel *label = plainLabel(text, px, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

// Shown in two cases: a method that has no panel of its own here, and Google when no button could
// be made for it.
QString noConfigurationLine(const AppLocalizations &t)
{
    return pickText(t, QStringLiteral("Bản app này chưa cấu hình cách xác minh đó. Hãy chọn cách khác ở trên."),
                    QStringLiteral("This build of the app has no configuration for that method. Pick another one above."));
}

// A null failure means that the code was sent, and seconds is then the wait before the next one
// may be asked for. With a failure set, seconds stays 0 and the caller works out the wait from the
// exception.
struct CodeOutcome
{
    int seconds = 0;
    std::exception_ptr failure;
};

// The parameters are taken by value so that they live in the coroutine's own frame across the
// await; the shared pointer keeps the repository alive even when the page closes meanwhile. Each
// exception is caught and carried in the outcome, so finish is the one place that handles success
// and failure, and it is skipped once the screen is gone.
QCoro::Task<> runCodeRequest(QPointer<DeleteStoreScreen> screen, std::shared_ptr<StoreDeletionRepository> repository,
                             std::function<void(const CodeOutcome &)> finish)
{
    CodeOutcome outcome;
    try {
        outcome.seconds = co_await repository->requestReauthCode();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    if (screen)
        finish(outcome);
}

// What the success dialog says, from the answer's days left.
QString scheduledMessage(int daysLeft, const AppLocalizations &t)
{
    return pickText(t,
                    QStringLiteral("Đã lên lịch xoá quán. Bạn còn %1 ngày để đổi ý.\n\nMọi thiết bị đang đăng nhập sẽ bị "
                                   "đăng xuất trong ít phút. Chủ quán đăng nhập lại được để huỷ.")
                        .arg(daysLeft),
                    QStringLiteral("Deletion scheduled. You have %1 days to change your mind.\n\nEvery signed-in device "
                                   "will be signed out within a few minutes. The owner can sign back in to cancel.")
                        .arg(daysLeft));
}

}  // namespace

// Ignores case and outer spaces, so "  lan cafe " matches "Lan Cafe". Spaces inside the name and
// accents still count.
bool storeNameMatches(const QString &typed, const QString &storeName)
{
    return typed.trimmed().toLower() == storeName.trimmed().toLower();
}

// A missing state and a state without a list both fall back to the password. A list that is
// present but empty is passed on as empty, and fillBody then shows the message that no method is
// enabled.
QStringList storeDeletionMethods(const std::optional<StoreDeletionState> &state)
{
    if (state && state->reauthMethods)
        return *state->reauthMethods;
    return {reauth::password};
}

// Keeps the user's pick while it is still offered and otherwise takes the first method, or an
// empty string when there is none. The pick itself is not overwritten, so it counts again if a
// later state offers it once more.
QString chosenStoreDeletionMethod(const QStringList &methods, const QString &selected)
{
    if (methods.contains(selected))
        return selected;
    return methods.isEmpty() ? QString() : methods.first();
}

QString reauthMethodLabel(const QString &method, const AppLocalizations &t)
{
    if (method == reauth::password)
        return pickText(t, QStringLiteral("Mật khẩu"), QStringLiteral("Password"));
    if (method == reauth::google)
        return QStringLiteral("Google");
    if (method == reauth::apple)
        return QStringLiteral("Apple");
    if (method == reauth::emailOtp)
        return pickText(t, QStringLiteral("Mã qua email"), QStringLiteral("Emailed code"));
    // A method this code does not know keeps its raw name on the chip, so it can still be told
    // apart from the others.
    return method;
}

DeleteStoreScreen::DeleteStoreScreen(ProviderContainer &container, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_hooks(std::move(hooks))
    , m_cooldown(new ResendCountdown(this))
{
    setObjectName(QStringLiteral("deleteStoreScreen"));
    const AppLocalizations t = appTextsOf(container);
    // Each tick updates just the send button. Going through refreshControls would also tear down
    // and rebuild the error message every time.
    connect(m_cooldown, &ResendCountdown::changed, this, [this](int) { refreshSendCode(); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("delete-store-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 24);

    AsyncViewSettings view;
    const QString loadFailed = pickText(t, QStringLiteral("Không gửi được. Kiểm tra mạng rồi thử lại."),
                                        QStringLiteral("Could not send. Check your connection and try again."));
    view.fallbackErrorText = loadFailed;
    // Every load failure gets the same sentence, whatever the exception says.
    view.errorText = [loadFailed](const std::exception_ptr &) -> std::optional<QString> { return loadFailed; };
    ProviderContainer *c = &container;
    // The retry captures the container and not the screen, since invalidating the provider is all
    // it needs; the new value then reaches the view through bindAsyncValue below.
    view.onRetry = [c] { c->invalidate(storeProfileProvider); };
    m_view = asyncValueView<StoreProfile>(
        container.read(storeProfileProvider),
        [this](const StoreProfile &profile, bool) { return buildBody(profile); },
        loadViewSettings(t, std::move(view)), holder);
    // The heavy stretch in the middle gives the view nearly all the width on a narrow window. Once
    // it reaches 560 px, the two side stretches share the rest and keep it centred.
    m_view->setMaximumWidth(560);
    centre->addStretch(1);
    centre->addWidget(m_view, 100, Qt::AlignTop);
    centre->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll);

    // An equal state is dropped as well, because a rebuild replaces the input fields and would
    // take the cursor away from someone typing. A different state may offer other methods, so the
    // whole body is filled again.
    watch(this, container, storeDeletionStateProvider, [this](const AsyncValue<StoreDeletionState> &value) {
        // Without a value the screen keeps the earlier one (or none).
        if (!value.value || (m_state && *m_state == *value.value))
            return;
        m_state = value.value;
        rebuildBody();
    });
    // The Google button is given a callback for failures alone. A successful verification shows up
    // here as a changed proof, and the refresh then decides whether Delete can be pressed.
    watch(this, container, storeDeletionProofProvider, [this](const ReauthProof &) { refreshControls(); });
    bindAsyncValue(m_view, container, storeProfileProvider);
}

// The countdown is a child object, so Qt deletes it after this class's own members are gone.
// Stopping it here happens while the members its signal handler reads still exist.
DeleteStoreScreen::~DeleteStoreScreen()
{
    m_cooldown->stop();
}

// Qt sends a show event each time the page reappears, and m_opened limits the reset to the first
// one. A proof obtained on this page is therefore not thrown away when the page is merely hidden
// and shown again.
void DeleteStoreScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame: a fresh state, and no proof left from before.
    QPointer<DeleteStoreScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        self->m_container.invalidate(storeDeletionStateProvider);
        self->m_container.notifier(storeDeletionProofProvider).clearReauthProof();
    });
}

QStringList DeleteStoreScreen::methods() const
{
    return storeDeletionMethods(m_state);
}

QString DeleteStoreScreen::chosenMethod() const
{
    return chosenStoreDeletionMethod(methods(), m_selected);
}

int DeleteStoreScreen::cooldownSeconds() const
{
    return m_cooldown->seconds();
}

QList<ChoicePill *> DeleteStoreScreen::methodChips() const
{
    QList<ChoicePill *> chips;
    for (const QPointer<ChoicePill> &chip : m_chips) {
        if (chip)
            chips << chip;
    }
    return chips;
}

// Empty when nobody is signed in. Callers test for that and leave the address out of their text.
QString DeleteStoreScreen::signedInEmail() const
{
    const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
    return user ? user->email : QString();
}

// Serves both as the look of the Delete button and as the guard inside submitStoreDeletion, so the
// two cannot disagree. The profile has to be loaded before its name can be compared, and an empty
// method list rules a submit out whatever was typed.
bool DeleteStoreScreen::isDeleteEnabled() const
{
    if (m_busy || !m_profile || methods().isEmpty())
        return false;
    if (!storeNameMatches(m_nameText, m_profile->storeName))
        return false;
    return isReauthMethodReady(chosenMethod(), m_passwordText, m_container.read(storeDeletionProofProvider), m_codeText);
}

// Does nothing until the profile has produced a host. A state that arrives earlier is not lost,
// because buildBody fills the body from m_state later.
void DeleteStoreScreen::rebuildBody()
{
    if (m_profile && m_bodyHost)
        fillBody();
}

QWidget *DeleteStoreScreen::buildBody(const StoreProfile &profile)
{
    // A new data face each time the view asks; the view owns it.
    m_profile = profile;
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("delete-store-body-host"));
    auto *hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // The previous body belongs to the previous host, which the view disposes of. Forgetting the
    // pointer keeps fillBody from deleting that body a second time.
    m_body = nullptr;
    fillBody();
    return m_bodyHost;
}

void DeleteStoreScreen::fillBody()
{
    // The old body may hold the control whose press led here.
    if (m_body) {
        // Hiding and unparenting take the old body out of the host's layout at once, so old and
        // new content are never laid out together. The deletion itself waits for the event loop.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = nullptr;
    QWidget *host = m_bodyHost;
    const StoreProfile &profile = *m_profile;
    // These pointers lead into the body just discarded. They are cleared before anything new is
    // built because refreshControls skips null ones, which also covers the early return below,
    // where no fields or buttons are made.
    m_chips.clear();
    m_nameField = nullptr;
    m_passwordField = nullptr;
    m_codeField = nullptr;
    m_sendCode = nullptr;
    m_noticeLabel = nullptr;
    m_errorBox = nullptr;
    m_delete = nullptr;
    m_cancel = nullptr;
    m_support = nullptr;

    const AppLocalizations t = appTextsOf(m_container);
    auto *body = new QWidget(host);
    body->setObjectName(QStringLiteral("delete-store-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_body = body;
    host->layout()->addWidget(body);

    const QStringList offered = methods();
    if (m_state && offered.isEmpty()) {
        auto *none = new InlineErrorMessage(
            pickText(t,
                     QStringLiteral("Máy chủ chưa bật cách xác minh nào, nên chưa xoá quán được. Hãy liên hệ hỗ trợ."),
                     QStringLiteral("The server has no verification method enabled, so the store cannot be deleted "
                                    "yet. Please contact support.")),
            body);
        none->setObjectName(QStringLiteral("delete-store-no-method"));
        column->addStretch(1);
        column->addWidget(none, 0, Qt::AlignHCenter);
        column->addStretch(1);
        refreshControls();
        return;
    }
    const QString method = chosenMethod();

    column->addWidget(plainLabel(pickText(t, QStringLiteral("Xoá quán"), QStringLiteral("Delete store")), 22, 700,
                                 palette::ink, body));
    column->addWidget(wrapped(
        pickText(t,
                 QStringLiteral("Xoá quán KHÔNG xoá ngay. Quán ngừng hoạt động và được giữ đóng băng 60 ngày — trong khoảng "
                                "đó bạn đăng nhập lại rồi bấm Khôi phục là quán trở lại như cũ."),
                 QStringLiteral("Deleting does NOT happen immediately. The store stops operating and stays frozen for 60 "
                                "days — during that time you can sign back in, click Restore, and the store returns as it "
                                "was.")),
        14, 400, palette::ink, body));
    column->addWidget(new DeletionBulletCard(
        QStringLiteral("schedule"), pickText(t, QStringLiteral("Bấm xoá thì chuyện gì xảy ra"), QStringLiteral("What happens when you delete")),
        {pickText(t, QStringLiteral("Quán ngừng nhận đơn ngay lập tức."),
                  QStringLiteral("The store stops accepting orders immediately.")),
         pickText(t, QStringLiteral("Nhân viên không đăng nhập được nữa. Chỉ chủ quán vào được, để còn đường đổi ý."),
                  QStringLiteral("Staff can no longer sign in. Only the owner can, so there is still a way back.")),
         pickText(t,
                  QStringLiteral("Hết 60 ngày, quán và dữ liệu của quán bị xoá vĩnh viễn. Tài khoản Quoven của bạn và của "
                                 "nhân viên không bị xoá."),
                  QStringLiteral("After 60 days, the store and its data are permanently deleted. Your and your staff's "
                                 "Quoven accounts are not deleted."))},
        body));
    column->addWidget(new DeletionBulletCard(keptAndLostIcon(), keptAndLostTitle(t), keptAndLostLines(t, false), body));
    auto *privacy = new TextLinkButton(pickText(t, QStringLiteral("Chính sách bảo mật"), QStringLiteral("Privacy policy")),
                                       [this] { openPrivacyPage(); }, body);
    privacy->setObjectName(QStringLiteral("delete-store-privacy"));
    privacy->setLook(palette::deepTeal, 13, 600);
    privacy->setUnderlineOnHover(true);
    column->addWidget(privacy, 0, Qt::AlignLeft);

    AppTextField::Settings name;
    name.label = pickText(t, QStringLiteral("Gõ lại tên quán"), QStringLiteral("Type the store name again"));
    name.noteText = pickText(t, QStringLiteral("Gõ đúng: "), QStringLiteral("Type exactly: ")) + profile.storeName;
    name.key = QStringLiteral("delete-store-name");
    // Starts from the remembered text, and the change handler writes back to it, so a rebuild
    // caused by a new state or another method keeps what was typed.
    name.text = m_nameText;
    name.container = &m_container;
    name.onChanged = [this](const QString &text) {
        m_nameText = text;
        refreshControls();
    };
    m_nameField = new AppTextField(name, body);
    column->addWidget(m_nameField);
    column->addWidget(wrapped(pickText(t, QStringLiteral("Bước này chặn bấm nhầm."), QStringLiteral("This step blocks a misclick.")),
                              12.5, 400, palette::muted, body));

    column->addWidget(plainLabel(pickText(t, QStringLiteral("Xác minh đây là bạn"), QStringLiteral("Confirm it is you")), 16,
                                 700, palette::ink, body));
    column->addWidget(wrapped(pickText(t, QStringLiteral("Bước này chặn người đang cầm máy của bạn."),
                                       QStringLiteral("This step blocks whoever is holding your unlocked device.")),
                              12.5, 400, palette::muted, body));

    // A single method needs no choice, so the chips appear from two upwards. Pressing one rebuilds
    // the body that contains it, which is why the old body is deleted later and not inside the
    // press.
    if (offered.size() >= 2) {
        auto *chips = new MethodChipRow(body);
        chips->setObjectName(QStringLiteral("delete-store-methods"));
        for (const QString &each : offered) {
            auto *chip = new ChoicePill(reauthMethodLabel(each, t), each == method, [this, each] { chooseMethod(each); },
                                        true);
            chip->setObjectName(QStringLiteral("delete-store-method-") + each);
            chips->add(chip);
            m_chips << chip;
        }
        column->addWidget(chips);
    }
    column->addWidget(methodPanel(method, body));

    m_errorBox = new QWidget(body);
    m_errorBox->setObjectName(QStringLiteral("delete-store-error-box"));
    auto *errorColumn = new QVBoxLayout(m_errorBox);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_errorBox);

    // Created without a label; refreshControls at the end of this method sets both the text and
    // the enabled state.
    m_delete = new AccentButton(QString(), [this] { submitStoreDeletion(); }, body);
    m_delete->setObjectName(QStringLiteral("delete-store-submit"));
    m_delete->setColour(palette::errorText);
    column->addWidget(m_delete);
    m_cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                   [this] {
                                       if (!m_busy && m_hooks.go)
                                           m_hooks.go(QStringLiteral("/store-settings"));
                                   },
                                   body);
    m_cancel->setObjectName(QStringLiteral("delete-store-cancel"));
    column->addWidget(m_cancel);
    m_support = nullptr;
    // Someone with the password as the only way in, who no longer knows
    // it, has support left.
    if (offered == QStringList{reauth::password}) {
        column->addWidget(wrapped(pickText(t, QStringLiteral("Không nhớ mật khẩu? Chọn một cách xác minh khác ở trên."),
                                           QStringLiteral("Do not remember your password? Pick another verification "
                                                          "method above.")),
                                  12.5, 400, palette::muted, body));
        m_support = new SecondaryButton(pickText(t, QStringLiteral("Liên hệ hỗ trợ"), QStringLiteral("Contact support")),
                                        [this] {
                                            if (!m_busy && m_hooks.go)
                                                m_hooks.go(QStringLiteral("/support"));
                                        },
                                        body);
        m_support->setObjectName(QStringLiteral("delete-store-support"));
        column->addWidget(m_support, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    refreshControls();
}

// Builds the inputs for one method. The pointers of the other methods stay null, and
// refreshControls relies on that to know which controls exist. Password, Google and emailed code
// have a panel; anything else, Apple included, gets the line about missing configuration.
QWidget *DeleteStoreScreen::methodPanel(const QString &method, QWidget *parent)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("delete-store-panel-") + method);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_passwordField = nullptr;
    m_codeField = nullptr;
    m_sendCode = nullptr;
    m_noticeLabel = nullptr;

    if (method == reauth::password) {
        PasswordField::Settings field;
        field.label = pickText(t, QStringLiteral("Mật khẩu của bạn"), QStringLiteral("Your password"));
        field.key = QStringLiteral("delete-store-password");
        field.container = &m_container;
        field.onChanged = [this](const QString &text) {
            m_passwordText = text;
            refreshControls();
        };
        m_passwordField = new PasswordField(field, panel);
        // Puts the remembered password back after a rebuild, for example when a new deletion state
        // arrives while the user is still on this page.
        m_passwordField->setText(m_passwordText);
        column->addWidget(m_passwordField);
    } else if (method == reauth::google) {
        const QString email = signedInEmail();
        if (!email.isEmpty())
            column->addWidget(wrapped(
                pickText(t, QStringLiteral("Xác minh bằng tài khoản: "), QStringLiteral("Verify with this account: ")) + email,
                13, 400, palette::ink, panel));
        QPointer<DeleteStoreScreen> self(this);
        // The callback is handed to outside code that may keep it longer than the page lives, so
        // it holds a QPointer and does nothing once the screen is gone. The message goes into the
        // shared error box under the panel.
        const std::function<void(std::exception_ptr)> onError = [self](std::exception_ptr failure) {
            if (!self)
                return;
            self->m_error = googleErrorMessage(failure, appTextsOf(self->m_container));
            self->refreshControls();
        };
        // Both an unset hook and a hook that returns null lead to the configuration line, so the
        // panel never ends up without an explanation.
        QWidget *google = m_hooks.googleButton ? m_hooks.googleButton(m_container, onError, panel) : nullptr;
        if (!google)
            google = wrapped(noConfigurationLine(t), 12.5, 400, palette::errorText, panel);
        column->addWidget(google);
        column->addWidget(wrapped(pickText(t, QStringLiteral("Xác minh có hiệu lực 5 phút. Quá hạn thì bấm xác minh lại."),
                                           QStringLiteral("A verification lasts 5 minutes. After that, verify again.")),
                                  12.5, 400, palette::muted, panel));
    } else if (method == reauth::emailOtp) {
        m_sendCode = new SecondaryButton(QString(), [this] { sendReauthCode(); }, panel);
        m_sendCode->setObjectName(QStringLiteral("delete-store-send-code"));
        column->addWidget(m_sendCode, 0, Qt::AlignLeft);
        m_noticeLabel = plainLabel(QString(), 12.5, 400, noticeGreen, panel);
        m_noticeLabel->setObjectName(QStringLiteral("delete-store-code-notice"));
        m_noticeLabel->setWordWrap(true);
        column->addWidget(m_noticeLabel);
        AppTextField::Settings code;
        code.label = pickText(t, QStringLiteral("Mã 6 số"), QStringLiteral("6-digit code"));
        code.key = QStringLiteral("delete-store-code");
        code.text = m_codeText;
        code.container = &m_container;
        code.onChanged = [this](const QString &text) {
            m_codeText = text;
            refreshControls();
        };
        m_codeField = new AppTextField(code, panel);
        if (QLineEdit *edit = m_codeField->lineEdit())
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(m_codeField);
    } else {
        auto *line = wrapped(noConfigurationLine(t), 12.5, 400, palette::errorText, panel);
        line->setObjectName(QStringLiteral("delete-store-no-configuration"));
        column->addWidget(line);
    }
    return panel;
}

// The label follows the countdown: with 45 seconds left it shows the formatted wait and cannot be
// pressed, and at 0 it offers to send again. A running submit or a request still under way also
// keeps it disabled.
void DeleteStoreScreen::refreshSendCode()
{
    if (!m_sendCode)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    const int seconds = m_cooldown->seconds();
    m_sendCode->setText(seconds > 0 ? pickText(t, QStringLiteral("Gửi lại sau "), QStringLiteral("Resend in "))
                                          + formatWaitTime(seconds, t)
                                    : pickText(t, QStringLiteral("Gửi mã tới email"), QStringLiteral("Send a code to my email")));
    m_sendCode->setEnabled(!m_busy && !m_sendingCode && seconds < 1);
}

// Brings every existing control in line with the screen's fields. It can be called at any time and
// any number of times, so code that changes a field calls it afterwards and does not touch the
// widgets one by one.
void DeleteStoreScreen::refreshControls()
{
    const AppLocalizations t = appTextsOf(m_container);
    if (m_nameField)
        m_nameField->setFieldEnabled(!m_busy);
    if (m_passwordField)
        m_passwordField->setFieldEnabled(!m_busy);
    if (m_codeField)
        m_codeField->setFieldEnabled(!m_busy);
    refreshSendCode();
    if (m_noticeLabel) {
        m_noticeLabel->setText(m_notice.value_or(QString()));
        m_noticeLabel->setVisible(m_notice.has_value());
    }
    for (const QPointer<ChoicePill> &chip : m_chips) {
        if (chip)
            chip->setEnabled(!m_busy);
    }
    if (m_errorBox) {
        // The cast relies on fillBody having given this box a QVBoxLayout.
        auto *errorColumn = static_cast<QVBoxLayout *>(m_errorBox->layout());
        // takeAt hands the layout item to the caller, so the item is deleted here. Its widget is a
        // separate object and goes through deleteLater.
        while (QLayoutItem *item = errorColumn->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        if (m_error) {
            auto *message = new InlineErrorMessage(*m_error, m_errorBox);
            message->setObjectName(QStringLiteral("delete-store-error"));
            errorColumn->addWidget(message);
        }
        m_errorBox->setVisible(m_error.has_value());
    }
    if (m_nameField && m_profile) {
        // A name typed out to its length that still differs says so; the
        // Delete button alone going grey explains nothing.
        const QString typed = m_nameText.trimmed();
        // For the store "Lan Cafe", 8 characters long, "Lan Ca" shows no error because it may be
        // unfinished, "Lan Cafa" does, and "lan cafe" passes. Both lengths are taken after
        // trimming, as in the comparison itself.
        const bool wrong = typed.size() >= m_profile->storeName.trimmed().size()
                           && !storeNameMatches(m_nameText, m_profile->storeName);
        m_nameField->setErrorText(wrong ? std::optional<QString>(pickText(t, QStringLiteral("Tên quán chưa khớp."),
                                                                          QStringLiteral("The store name does not match.")))
                                        : std::nullopt);
    }
    if (m_delete) {
        m_delete->setText(m_busy ? pickText(t, QStringLiteral("Đang gửi…"), QStringLiteral("Sending…"))
                                 : pickText(t, QStringLiteral("Xoá quán"), QStringLiteral("Delete store")));
        m_delete->setEnabled(isDeleteEnabled());
    }
    if (m_cancel)
        m_cancel->setEnabled(!m_busy);
    if (m_support)
        m_support->setEnabled(!m_busy);
}

void DeleteStoreScreen::setBusy(bool busy)
{
    m_busy = busy;
    refreshControls();
}

// A proof, code, error or notice belongs to the method it was made for, so all four are dropped
// before the new panel is built. The store name and the password stay. The countdown also keeps
// running, so returning to the emailed code shows the wait that is left.
void DeleteStoreScreen::chooseMethod(const QString &method)
{
    if (m_busy)
        return;
    m_container.notifier(storeDeletionProofProvider).clearReauthProof();
    m_selected = method;
    m_codeText.clear();
    m_error.reset();
    m_notice.reset();
    rebuildBody();
}

void DeleteStoreScreen::openPrivacyPage()
{
    const QString address = privacyPolicyUrl();
    // The address is copied into the callback, so the fallback dialog offers the same page that
    // failed to open.
    openLegalPageThen(m_container, address, this, [this, address](bool opened) {
        if (!opened)
            openPageAddressFallbackDialog(this, m_container, address);
    });
}

// Zero or a negative number means no new wait and leaves a countdown that is already running
// untouched.
void DeleteStoreScreen::startResendCooldown(int seconds)
{
    if (seconds <= 0)
        return;
    m_cooldown->start(seconds);
}

void DeleteStoreScreen::sendReauthCode()
{
    if (m_sendingCode || m_cooldown->seconds() >= 1)
        return;
    // Set before the request starts, so a second press is turned away by the check above until
    // finish clears it.
    m_sendingCode = true;
    m_error.reset();
    m_notice.reset();
    refreshControls();
    QPointer<DeleteStoreScreen> self(this);
    const std::function<void(const CodeOutcome &)> finish = [self](const CodeOutcome &outcome) {
        if (!self)
            return;
        const AppLocalizations t = appTextsOf(self->m_container);
        if (!outcome.failure) {
            const QString email = self->signedInEmail();
            self->m_notice = email.isEmpty()
                ? pickText(t, QStringLiteral("Đã gửi mã tới email của bạn."), QStringLiteral("A code was sent to your email."))
                : pickText(t, QStringLiteral("Đã gửi mã 6 số tới ") + email + QStringLiteral(". Mã sống 10 phút."),
                           QStringLiteral("Sent a 6-digit code to ") + email + QStringLiteral(". It lasts 10 minutes."));
            // The wait is started before m_sendingCode is cleared below, so the button goes
            // straight from sending to counting and cannot be pressed in between.
            self->startResendCooldown(outcome.seconds);
        } else {
            const StoreDeleteFailure failure = storeDeleteFailureOf(outcome.failure);
            int wait = 0;
            // Rethrowing is how C++ looks inside an exception_ptr. An HTTP failure may carry a
            // wait in its body; any other exception leaves it at 0, so no countdown starts. With a
            // wait of 30, both the button and the error text use those 30 seconds.
            try {
                std::rethrow_exception(outcome.failure);
            } catch (const HttpFailure &http) {
                wait = retryAfterSeconds(http.json);
            } catch (...) {
            }
            qCInfo(lcStore).noquote() << "[store] không gửi được mã xác minh: " + enumText(failure);
            self->startResendCooldown(wait);
            self->m_error = storeDeleteFailureMessage(failure, t, self->signedInEmail(), wait);
        }
        self->m_sendingCode = false;
        self->refreshControls();
    };
    const std::shared_ptr<StoreDeletionRepository> repository = m_container.read(storeDeletionRepositoryProvider);
    // The lambda copies what it passes on, and runCodeRequest copies it again into its own frame,
    // so nothing depends on this method's local variables after it returns.
    runDetached([self, repository, finish]() { return runCodeRequest(self, repository, finish); },
                QStringLiteral("[store] gửi mã xác minh"));
}

namespace {

// A snapshot taken when Delete is pressed, so the write does not read the screen while it runs.
// Screen and window are weak pointers and are checked after each wait. The container is a plain
// pointer, also used when the screen is gone, so it has to outlive the write.
struct SubmitContext
{
    QPointer<DeleteStoreScreen> screen;
    QPointer<QWidget> window;
    ProviderContainer *container = nullptr;
    std::shared_ptr<StoreDeletionRepository> repository;
    QString storeId;
    StoreDeletionRequest request;
    AppLocalizations texts = AppLocalizationsVi();
    QString email;
    std::function<void(bool scheduled, std::optional<QString> error)> finish;
};

// Sends the request, then follows one of two paths: an answer leads to the dialog, a state reload
// and a successful finish; an exception leads to a logged failure kind and an error text. Since
// finish comes after the dialog, the page stays busy while the dialog is awaited.
QCoro::Task<> runSubmit(SubmitContext context)
{
    std::optional<StoreDeletionState> answer;
    std::exception_ptr failure;
    try {
        answer = co_await context.repository->scheduleStoreDeletion(context.storeId, context.request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        qCInfo(lcStore).noquote() << "[store] đã lên lịch xoá quán";
        // The write's app-wide reload may already have frozen the app: the
        // dialog goes over the window, which outlives every page.
        if (context.window) {
            co_await showResultDialog(context.window, context.texts, true,
                                      scheduledMessage(answer->daysLeft, context.texts));
            // The page may have closed while the dialog was up, so the screen is checked again
            // here and once more before finish.
            if (context.screen)
                context.container->invalidate(storeDeletionStateProvider);
        }
        if (context.screen)
            context.finish(true, std::nullopt);
        co_return;
    }
    const StoreDeleteFailure kind = storeDeleteFailureOf(failure);
    qCInfo(lcStore).noquote() << "[store] không xoá được quán: " + enumText(kind);
    if (kind == StoreDeleteFailure::identityMismatch) {
        // A Google sign-in would be signed out here too; this build runs no
        // Google sign-in service, so clearing the proof is all there is.
        context.container->notifier(storeDeletionProofProvider).clearReauthProof();
    }
    // A failed write passes false, so the typed name and evidence stay in place and the user can
    // try again.
    if (context.screen)
        context.finish(false, storeDeleteFailureMessage(kind, context.texts, context.email));
}

}  // namespace

// Checks the conditions once more, gathers everything the write needs, then marks the page busy
// and starts the task. The result comes back through context.finish.
void DeleteStoreScreen::submitStoreDeletion()
{
    if (m_busy || !isDeleteEnabled())
        return;
    SubmitContext context;
    context.screen = this;
    context.window = window();
    context.container = &m_container;
    context.repository = m_container.read(storeDeletionRepositoryProvider);
    context.storeId = m_container.read(currentStoreIdProvider);
    context.texts = appTextsOf(m_container);
    context.email = signedInEmail();
    const ReauthProof proof = m_container.read(storeDeletionProofProvider);
    // The name and the password go out exactly as typed, and just the code is trimmed, since
    // spaces easily come along when it is pasted from an email.
    context.request = StoreDeletionRequest{m_nameText, chosenMethod(), proof.secret, m_codeText.trimmed(), m_passwordText};
    QPointer<DeleteStoreScreen> self(this);
    context.finish = [self](bool scheduled, std::optional<QString> error) {
        if (!self)
            return;
        // The page outlives the freeze; after a restore it must not hand
        // back the evidence that was used.
        if (scheduled) {
            // The stored texts are cleared directly as well as the fields, because a field exists
            // only while its method's panel is shown, and a later rebuild would fill it from the
            // stored text.
            self->m_nameText.clear();
            self->m_passwordText.clear();
            self->m_codeText.clear();
            if (self->m_nameField)
                self->m_nameField->setText(QString());
            if (self->m_passwordField)
                self->m_passwordField->setText(QString());
            if (self->m_codeField)
                self->m_codeField->setText(QString());
        }
        self->m_error = std::move(error);
        // Comes last because it refreshes the controls, which must already see the cleared texts
        // and the new error. A success passes no error, so an earlier message disappears.
        self->setBusy(false);
    };
    m_error.reset();
    // Has to come before the task starts: a QCoro task runs at once up to its first real wait, and
    // a write that ended there would call setBusy(false) first and leave the page busy for good.
    setBusy(true);
    runDetached([context]() { return runSubmit(context); }, QStringLiteral("[store] xoá quán"));
}

}  // namespace quoven
