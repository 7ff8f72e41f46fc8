/*
 * Shows what deleting the signed-in login will end, asks for proof of identity and carries the
 * deletion out. A precheck read from the server drives the page: each result goes through
 * buildBody, which makes a new body and restores the typed password and any error. The password
 * path runs from the field or button through a confirmation dialog to the repository, then to a
 * sign-out or to deletionFailed. m_busy and m_stale decide what is locked, and refreshControls
 * must follow a change to either. m_error and m_soleOwnerSeen belong together and are drawn by
 * showError.
 */
#include "auth/ui/DeleteAccountScreen.h"

#include "auth/AuthController.h"
#include "auth/LegalPages.h"
#include "auth/PasswordErrorMessages.h"
#include "auth/ReauthProof.h"
#include "auth/ui/GoogleReauthButton.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/NamedIcons.h"
#include "ui/PasswordField.h"
#include "ui/router/AppRouter.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {


// Words the warning by the number of workplaces. Zero and one have sentences of their own because
// the general one would read wrongly: 1 would give "all 1 of your workplaces", while 3 gives "all
// 3 of your workplaces".
QString workplaceWarning(int n, const AppLocalizations &t)
{
    if (n == 0)
        return pickText(t, QStringLiteral("Tài khoản này chưa gắn với quán nào, nên việc này không chấm dứt chỗ làm nào."),
                        QStringLiteral("This account is not linked to any store, so this ends no workplaces."));
    if (n == 1)
        return pickText(t, QStringLiteral("Việc này chấm dứt 1 chỗ làm của bạn — chỗ duy nhất bạn đang có."),
                        QStringLiteral("This ends your 1 workplace — the only one you have."));
    return pickText(t, QStringLiteral("Việc này chấm dứt cả %1 chỗ làm của bạn, không riêng quán bạn đang mở.").arg(n),
                    QStringLiteral("This ends all %1 of your workplaces, not just the store you have open.").arg(n));
}

// The question of the confirmation dialog, split into the same three cases as the page's warning
// so that both tell the person the same thing about the same count.
QString deletionQuestionMessage(int n, const AppLocalizations &t)
{
    if (n == 0)
        return pickText(t, QStringLiteral("Tài khoản đăng nhập của bạn sẽ bị xoá hẳn. Không ai duyệt, không hoàn tác được."),
                        QStringLiteral("Your login will be permanently deleted. No one approves it and it cannot be undone."));
    if (n == 1)
        return pickText(t,
                        QStringLiteral("Chấm dứt 1 chỗ làm và xoá hẳn tài khoản đăng nhập của bạn. Không ai duyệt, không "
                                       "hoàn tác được."),
                        QStringLiteral("Ends your 1 workplace and permanently deletes your login. No one approves it and "
                                       "it cannot be undone."));
    return pickText(t,
                    QStringLiteral("Chấm dứt cả %1 chỗ làm và xoá hẳn tài khoản đăng nhập của bạn. Không ai duyệt, không "
                                   "hoàn tác được.")
                        .arg(n),
                    QStringLiteral("Ends all %1 of your workplaces and permanently deletes your login. No one approves "
                                   "it and it cannot be undone.")
                        .arg(n));
}

// Makes a notice without a parent; the layout it is added to takes it over. `below` is an optional
// widget handed to the banner, used here for a retry button.
AppNoticeBanner *deletionNotice(const QString &key, AppNoticeTone tone, const QString &message, const QString &title = {},
                                QWidget *below = nullptr)
{
    AppNoticeBanner::Settings settings = noticeSettings(message, tone, key, title);
    settings.below = below;
    return new AppNoticeBanner(settings);
}

// One fact about what the deletion does: an icon, a bold title, a text.
QWidget *deletionFactCard(const QString &icon, const QString &title, const QString &text, const QString &key = {})
{
    auto *card = new QFrame;
    if (!key.isEmpty())
        card->setObjectName(key);
    // The rule selects by object name because QLabel is itself a QFrame: a bare QFrame rule would
    // draw the border and background around the icon and both texts too. The name in the rule must
    // match the card's object name, including the default used when no key is given.
    card->setStyleSheet(QStringLiteral("QFrame#%1{background:#FFFFFF;border:1px solid #E4ECEA;border-radius:12px;}")
                            .arg(key.isEmpty() ? QStringLiteral("deletionFact") : key));
    if (key.isEmpty())
        card->setObjectName(QStringLiteral("deletionFact"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *glyph = new QLabel(card);
    // The icon is drawn for the screen's pixel ratio so that it stays sharp on scaled displays.
    glyph->setPixmap(namedIconPixmap(icon, 22, palette::deepTeal, card->devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignTop);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *words = new QVBoxLayout;
    words->setSpacing(4);
    auto *heading = plainLabel(title, 14, 700, palette::ink, card);
    heading->setWordWrap(true);
    auto *body = plainLabel(text, 13, 400, palette::muted, card);
    body->setWordWrap(true);
    words->addWidget(heading);
    words->addWidget(body);
    row->addLayout(words, 1);
    return card;
}

}  // namespace

DeleteAccountScreen::DeleteAccountScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("deleteAccountScreen"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    // Created before the precheck view because buildBody ends in refreshControls, which uses
    // m_back without a null test.
    m_back = new SecondaryButton(QStringLiteral("← ") + pickText(t, QStringLiteral("Quay lại"), QStringLiteral("Back")),
                                 [this] { goBack(); }, this);
    m_back->setObjectName(QStringLiteral("identity-delete-back"));
    column->addWidget(m_back, 0, Qt::AlignLeft);
    m_title = plainLabel(pickText(t, QStringLiteral("Xoá tài khoản Quoven"), QStringLiteral("Delete your Quoven account")),
                         20, 800, palette::ink, this);
    m_title->setObjectName(QStringLiteral("identity-delete-title"));
    column->addWidget(m_title);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("identity-delete-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 8, 0, 24);
    AsyncViewSettings view;
    view.onRetry = [this] { reloadPrecheck(); };
    view.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> { return friendlyError(error, t); };
    // The view starts from the value the provider holds now. The builder also receives the stale
    // flag, which marks a kept value whose latest refresh failed, and passes it on to lock the
    // page.
    m_view = asyncValueView<AccountDeletionPrecheck>(
        container.read(accountDeletionPrecheckProvider),
        [this](const AccountDeletionPrecheck &precheck, bool stale) { return buildBody(precheck, stale); },
        loadViewSettings(t, std::move(view)), holder);
    m_view->setMaximumWidth(720);
    // The stretches of 1, 100 and 1 give the content nearly the whole width on a narrow window.
    // Once it reaches its 720 px limit, the spare width goes evenly to both sides and keeps it
    // centred.
    centre->addStretch(1);
    centre->addWidget(m_view, 100);
    centre->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Ties the view to later values of the provider; without it a reload would read again but the
    // page would keep its first state.
    bindAsyncValue(m_view, container, accountDeletionPrecheckProvider);
}

void DeleteAccountScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The title grows with the width class: compact, medium, expanded.
    const int px = width() < 600 ? 20 : (width() < 900 ? 22 : 24);
    QFont font = m_title->font();
    // The font is set only when the class changes, so dragging the window from 700 to 800 px
    // causes no new layout of the title.
    if (font.pixelSize() != px) {
        font.setPixelSize(px);
        m_title->setFont(font);
    }
}

AsyncPhase DeleteAccountScreen::precheckPhase() const
{
    return m_view->phase();
}

// Drops the held precheck so that it is read again. The bound view then brings the new result to
// buildBody, which replaces the body.
void DeleteAccountScreen::reloadPrecheck()
{
    m_container.invalidate(accountDeletionPrecheckProvider);
}

// Leaves the page by the way it was entered. Nothing happens while a deletion runs, because its
// outcome still has to be shown here or lead to the sign-out.
void DeleteAccountScreen::goBack()
{
    if (m_busy)
        return;
    // From a frozen store the page is closed through the callback it was given, and the router is
    // not touched even when that callback is empty.
    if (m_settings.fromFrozenStore) {
        if (m_settings.closePushed)
            m_settings.closePushed();
        return;
    }
    // back() returning true means the router has gone back. When there is nothing to go back to,
    // the person is sent to the home page for their role and permissions; with no user held the
    // page stays.
    if (!m_settings.router || m_settings.router->back())
        return;
    const std::optional<SignedInUser> user = m_container.read(signedInUserProvider).user;
    if (user)
        m_settings.router->go(homeRouteFor(user->role, m_container.read(permissionSetProvider)));
}

// Makes the page body for one precheck result, in the order account, consequences, proof. It may
// run many times in the life of the screen, so whatever must survive a reload is kept in members
// and put into the new widgets.
QWidget *DeleteAccountScreen::buildBody(const AccountDeletionPrecheck &precheck, bool stale)
{
    const AppLocalizations t = appTextsOf(m_container);
    // confirmAccountDeletion refuses to run until this is set and takes its workplace count from
    // here, so the dialog quotes the number on the page.
    m_shown = precheck;
    m_stale = stale;
    // The old field is about to be replaced, so its text is saved first; otherwise a reload would
    // wipe a half-typed password.
    if (m_password)
        m_passwordText = m_password->text();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("identity-delete-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Without a linked identity there is nothing to confirm, so the body ends after this notice
    // and no password field or deletion button is added to it. The controls are still refreshed
    // before returning, which keeps the back button right.
    if (!precheck.hasIdentity) {
        const QString support = supportDeskEmail();
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-no-identity"), AppNoticeTone::warning,
            pickText(t,
                     QStringLiteral("Tài khoản này chưa được nối với danh tính Quoven (dữ liệu cũ), nên chưa xoá được ngay "
                                    "trong app. Hãy gửi thư tới ")
                         + support + QStringLiteral(" từ chính email đăng nhập — chúng tôi xử lý trực tiếp."),
                     QStringLiteral("This account is not yet linked to a Quoven identity (older data), so it cannot be "
                                    "deleted in the app. Email ")
                         + support + QStringLiteral(" from your sign-in address and we will handle it directly.")),
            pickText(t, QStringLiteral("Chưa xoá được trong app"), QStringLiteral("Cannot delete in the app yet"))));
        column->addStretch(1);
        refreshControls();
        return body;
    }

    // The last read failed and an older count is showing. The page stays readable, while
    // refreshControls locks the password and the delete button; the retry here asks for a new
    // precheck, and a successful one builds the body unlocked.
    if (stale) {
        auto *retry = new SecondaryButton(pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")),
                                          [this] { reloadPrecheck(); });
        retry->setObjectName(QStringLiteral("identity-delete-stale-retry"));
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-stale"), AppNoticeTone::warning,
            pickText(t,
                     QStringLiteral("Số chỗ làm hiện trên màn có thể đã cũ: lượt đọc gần nhất không tới được máy chủ. Hãy "
                                    "tải lại trước khi xoá."),
                     QStringLiteral("The workplace count shown may be out of date: the last read did not reach the "
                                    "server. Reload before deleting.")),
            {}, retry));
    }

    auto *intro = plainLabel(
        pickText(t,
                 QStringLiteral("Đây là tài khoản bạn dùng để đăng nhập Quoven — ở cả app Chủ quán lẫn app Nhân viên. Xoá "
                                "xong là xoá hẳn: không có bước duyệt, không có thời gian chờ để đổi ý."),
                 QStringLiteral("This is the account you sign in to Quoven with — in both the Owner app and the Staff "
                                "app. Deleting it is permanent: there is no approval step and no grace period to change "
                                "your mind.")),
        14, 400, palette::ink, body);
    intro->setWordWrap(true);
    column->addWidget(intro);

    const std::optional<SignedInUser> user = m_container.read(signedInUserProvider).user;
    // A missing user and an address of blanks both end as an empty string, so both show the
    // unknown-account notice instead of a notice with no address in it.
    const QString email = user ? user->email.trimmed() : QString();
    if (!email.isEmpty()) {
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-account"), AppNoticeTone::info,
            pickText(t, QStringLiteral("Tài khoản sắp bị xoá: "), QStringLiteral("Account being deleted: ")) + email));
    } else {
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-account-unknown"), AppNoticeTone::error,
            pickText(t, QStringLiteral("Ứng dụng chưa xác định được đây là tài khoản nào. Hãy đăng nhập lại trước khi xoá."),
                     QStringLiteral("The app cannot confirm which account this is. Sign in again before deleting."))));
    }
    column->addWidget(deletionNotice(QStringLiteral("identity-delete-workplace-count"), AppNoticeTone::warning,
                                     workplaceWarning(precheck.workplaceCount, t)));
    // Shown just when the page was opened from a store awaiting deletion, because losing the login
    // there also means losing the means to restore the store.
    if (m_settings.fromFrozenStore) {
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-pending-store"), AppNoticeTone::error,
            pickText(t,
                     QStringLiteral("Quán của bạn đang trong thời gian chờ xoá. Xoá tài khoản xong, bạn không đăng nhập lại "
                                    "được nên cũng không bấm “Khôi phục quán” được nữa: quán sẽ bị xoá hẳn khi hết hạn."),
                     QStringLiteral("Your store is in its deletion waiting period. Once your account is deleted you "
                                    "cannot sign in again, so you can no longer click “Restore store”: the store will be "
                                    "deleted for good when the period ends.")),
            pickText(t, QStringLiteral("Quán đang chờ xoá — bạn sẽ mất nút Khôi phục"),
                     QStringLiteral("Your store is awaiting deletion — you will lose the Restore button"))));
    }

    // The store note is for owners; other roles have no store of their own to delete first.
    if (user && user->isOwner()) {
        column->addWidget(deletionFactCard(
            QStringLiteral("storefront"),
            pickText(t, QStringLiteral("Quán KHÔNG bị xoá theo tài khoản"), QStringLiteral("Your store is NOT deleted with your account")),
            pickText(t,
                     QStringLiteral("Xoá tài khoản chỉ xoá thông tin đăng nhập của bạn. Nếu bạn là chủ quán duy nhất của "
                                    "một quán còn hoạt động, Quoven chưa cho xoá tài khoản cho tới khi bạn xoá quán đó "
                                    "trước."),
                     QStringLiteral("Deleting your account only removes your sign-in. If you are the only owner of a "
                                    "store that is still active, Quoven will not delete your account until you delete "
                                    "that store first.")),
            QStringLiteral("identity-delete-store-note")));
    }
    column->addWidget(deletionFactCard(
        QStringLiteral("lock"), pickText(t, QStringLiteral("Cái gì mất"), QStringLiteral("What goes")),
        pickText(t,
                 QStringLiteral("Email và mật khẩu đăng nhập của bạn bị xoá ngay, cùng liên kết đăng nhập Google hoặc Apple "
                                "nếu có; sau đó bạn không đăng nhập lại được bằng tài khoản này, ở cả hai app. Bản sao "
                                "email, số điện thoại trong hồ sơ nhân sự của từng quán vẫn còn cho tới khi quán ấy bị "
                                "xoá."),
                 QStringLiteral("Your sign-in email and password are deleted immediately, together with any Google or "
                                "Apple sign-in link; after that you cannot sign in with this account, in either app. "
                                "Copies of your email and phone number in each store's HR records remain until that "
                                "store is deleted."))));
    column->addWidget(deletionFactCard(
        QStringLiteral("receipt_long"),
        pickText(t, QStringLiteral("Sổ sách của quán giữ nguyên"), QStringLiteral("Store records stay")),
        pickText(t,
                 QStringLiteral("Đơn hàng, chấm công, phiếu lương và báo cáo là sổ sách của quán: chúng còn cho tới khi "
                                "quán bị xoá, với tên bạn chỉ còn là ảnh chụp tại thời điểm giao dịch."),
                 QStringLiteral("Orders, timesheets, payslips and reports are the store's books: they remain until the "
                                "store is deleted, with your name kept only as a snapshot from the time of each "
                                "transaction."))));
    column->addWidget(deletionFactCard(
        QStringLiteral("warning"),
        pickText(t, QStringLiteral("Lưu những gì cần giữ TRƯỚC khi xoá"), QStringLiteral("Save what you need BEFORE deleting")),
        pickText(t,
                 QStringLiteral("Xoá xong là bạn không mở lại được app bằng tài khoản này: báo cáo, phiếu lương và lịch "
                                "sử đơn đều không xem lại được. Hãy chụp màn hình hoặc in những gì bạn cần giữ."),
                 QStringLiteral("Once deleted you cannot open the app with this account again: reports, payslips and "
                                "order history can no longer be viewed. Screenshot or print what you need to keep."))));
    column->addWidget(deletionFactCard(
        QStringLiteral("warning"), pickText(t, QStringLiteral("Không hoàn tác được"), QStringLiteral("Cannot be undone")),
        pickText(t,
                 QStringLiteral("Không ai duyệt và không có hạn nào để đổi ý. Muốn quay lại Quoven thì cần đăng ký một "
                                "tài khoản mới."),
                 QStringLiteral("No one approves this and there is no window to change your mind. Coming back to "
                                "Quoven needs a new account."))));

    column->addWidget(plainLabel(pickText(t, QStringLiteral("Xác nhận đó là bạn"), QStringLiteral("Confirm it is you")), 16,
                                 700, palette::ink, body));
    auto *why = plainLabel(
        pickText(t, QStringLiteral("Quoven hỏi lại một lần nữa, để người mượn được máy của bạn không xoá được tài khoản."),
                 QStringLiteral("Quoven asks once more, so someone who borrows your device cannot delete your account.")),
        13, 400, palette::muted, body);
    why->setWordWrap(true);
    column->addWidget(why);

    // An empty box for showError to fill. It sits above the confirmation methods and belongs to
    // this body, so an error kept in m_error is drawn again after each rebuild.
    m_errorBox = new QWidget(body);
    m_errorBox->setObjectName(QStringLiteral("identity-delete-error-box"));
    auto *errorColumn = new QVBoxLayout(m_errorBox);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_errorBox);

    QStringList methods = supportedDeletionMethods(precheck);
    // Apple is taken out because no control for it is built below. A list of password and apple
    // leaves the password field; apple alone leaves an empty list and so the notice that this app
    // cannot confirm, not a page with nothing to press.
    methods.removeAll(reauth::apple);
    if (methods.isEmpty()) {
        column->addWidget(deletionNotice(
            QStringLiteral("identity-delete-no-method"), AppNoticeTone::warning,
            pickText(t,
                     QStringLiteral("Máy chủ đòi một cách xác nhận mà bản app này chưa làm được. Hãy cập nhật app rồi thử "
                                    "lại."),
                     QStringLiteral("The server asks for a confirmation method this app version cannot do. Please update "
                                    "the app and try again.")),
            pickText(t, QStringLiteral("Chưa xác nhận được ở phiên bản này"), QStringLiteral("Cannot confirm in this version"))));
    }
    if (methods.contains(reauth::password)) {
        PasswordField::Settings field;
        field.label = pickText(t, QStringLiteral("Mật khẩu"), QStringLiteral("Password"));
        field.placeholder = pickText(t, QStringLiteral("Mật khẩu bạn đang dùng"), QStringLiteral("The password you use now"));
        field.key = QStringLiteral("identity-delete-password");
        field.container = &m_container;
        // The typed text is mirrored into a member because refreshControls reads it there to
        // decide whether the delete button may be pressed: it opens at the first character and
        // closes when the field is emptied.
        field.onChanged = [this](const QString &text) {
            m_passwordText = text;
            refreshControls();
        };
        // Enter does not pass through the delete button, so the conditions that disable the button
        // are repeated here: not busy, not stale, not empty.
        field.onSubmitted = [this](const QString &text) {
            if (!m_busy && !m_stale && !text.isEmpty())
                confirmAccountDeletion(reauth::password, text);
        };
        m_password = new PasswordField(field, body);
        // Puts back what was typed before the rebuild; the refresh at the end then enables the
        // button without a new keystroke.
        m_password->setText(m_passwordText);
        column->addWidget(m_password);
        m_submit = new AccentButton(pickText(t, QStringLiteral("Xoá tài khoản Quoven"), QStringLiteral("Delete your Quoven account")),
                                    [this] {
                                        // The text is read from the field at the moment of the
                                        // press, so the secret sent is what the field holds then.
                                        if (m_password)
                                            confirmAccountDeletion(reauth::password, m_password->text());
                                    },
                                    body);
        m_submit->setObjectName(QStringLiteral("identity-delete-submit"));
        m_submit->setColour(palette::errorText);
        column->addWidget(m_submit, 0, Qt::AlignLeft);
    }
    if (methods.contains(reauth::google)) {
        // The screen is held weakly because the reply can come after it has been closed. A failure
        // there goes into the same m_error as a refused password, so the box shows the latest of
        // the two.
        QPointer<DeleteAccountScreen> self(this);
        column->addWidget(new GoogleReauthButton(
            m_container,
            [self](std::exception_ptr failure) {
                if (!self)
                    return;
                self->m_error = googleErrorMessage(failure, appTextsOf(self->m_container));
                self->showError();
            },
            QStringLiteral("identity-delete-google"), body, !methods.contains(reauth::password)));
    }
    column->addStretch(1);
    // Runs after the box and the controls exist: it redraws an error that was set before the
    // reload, and refreshControls then applies the current locks to the new widgets.
    showError();
    refreshControls();
    return body;
}

// Applies the locks to whichever controls exist. Busy locks everything here; stale locks the field
// and the delete button but leaves the way back open. With neither set and an empty password the
// field can be used and the button cannot.
void DeleteAccountScreen::refreshControls()
{
    const bool locked = m_busy || m_stale;
    m_back->setEnabled(!m_busy);
    if (m_password)
        m_password->setFieldEnabled(!locked);
    if (m_submit)
        m_submit->setEnabled(!locked && !m_passwordText.isEmpty());
}

// Rebuilds the error box from m_error. Before the first full body there is no box, and the error
// waits in the member until one is made.
void DeleteAccountScreen::showError()
{
    if (!m_errorBox)
        return;
    // The cast relies on buildBody giving the box a QVBoxLayout; another layout type there would
    // have to be changed here too.
    auto *errorColumn = static_cast<QVBoxLayout *>(m_errorBox->layout());
    // takeAt hands over the layout item but not its widget, so both are disposed of. The widget
    // goes through deleteLater because it may be a button whose press is still being handled.
    while (QLayoutItem *item = errorColumn->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // An empty box is hidden so that it leaves no gap in the column.
    m_errorBox->setVisible(m_error.has_value());
    if (!m_error)
        return;
    errorColumn->addWidget(deletionNotice(QStringLiteral("identity-delete-error"), AppNoticeTone::error, *m_error));
    const std::optional<SignedInUser> user = m_container.read(signedInUserProvider).user;
    // The shortcut to store deletion appears when the server has named the sole-owner rule and the
    // person is an owner. It is left out for a frozen store, whose deletion is already under way.
    if (m_soleOwnerSeen && !m_settings.fromFrozenStore && user && user->isOwner()) {
        const AppLocalizations t = appTextsOf(m_container);
        QPointer<AppRouter> router = m_settings.router;
        auto *open = new SecondaryButton(pickText(t, QStringLiteral("Mở màn Xoá quán"), QStringLiteral("Open Delete store")),
                                         [router] {
                                             if (router)
                                                 router->go(QStringLiteral("/store-settings/delete"));
                                         });
        open->setObjectName(QStringLiteral("identity-delete-go-store-delete"));
        errorColumn->addWidget(open, 0, Qt::AlignLeft);
    }
}

// Asks for the final confirmation and then deletes. It returns at once and the rest runs detached,
// so callers learn the outcome from the page and not from a return value.
void DeleteAccountScreen::confirmAccountDeletion(const QString &method, const QString &secret)
{
    if (m_busy || !m_shown)
        return;
    QPointer<DeleteAccountScreen> self(this);
    ProviderContainer *c = &m_container;
    // The count is copied now, so a reload that finishes before the question is built cannot
    // change the number it names.
    const int workplaces = m_shown->workplaceCount;
    runDetached(
        [self, c, method, secret, workplaces]() -> QCoro::Task<> {
            // Works from the copied container pointer and the weak screen pointer, because the
            // screen may be closed while the dialog or the request is open.
            const AppLocalizations t = appTextsOf(*c);
            const bool confirmed = co_await showConfirmDialog(
                self, t, pickText(t, QStringLiteral("Xoá hẳn"), QStringLiteral("Delete permanently")),
                pickText(t, QStringLiteral("Xoá hẳn tài khoản Quoven?"), QStringLiteral("Permanently delete your Quoven account?")),
                deletionQuestionMessage(workplaces, t), true);
            // m_busy is tested again because it is set only after the dialog: two questions could
            // be opened before either is answered, and the second answer must not send a second
            // request.
            if (!confirmed || !self || self->m_busy)
                co_return;
            self->m_busy = true;
            // The outcome of the last attempt is cleared together with its store shortcut, so an
            // old error does not stand beside the running request.
            self->m_error.reset();
            self->m_soleOwnerSeen = false;
            self->showError();
            self->refreshControls();
            // Both objects are fetched before the wait and held as shared pointers, so the request
            // and the sign-out after it do not depend on the screen.
            const std::shared_ptr<AccountDeletionRepository> repository = c->read(accountDeletionRepositoryProvider);
            const std::shared_ptr<AuthController> controller = c->read(authControllerProvider);
            // The failure is carried out of the try block so that only the deletion itself is
            // covered. An error from the later sign-out is not reported as a failed deletion,
            // since by then the login is already gone.
            std::exception_ptr failure;
            try {
                co_await repository->deleteOwnLogin(method, secret);
            } catch (...) {
                failure = std::current_exception();
            }
            // The sign-out is done even when the screen has been closed meanwhile, because the
            // session now belongs to a deleted login.
            if (!failure) {
                // Busy stays set: the sign-out takes the person to the sign-in page.
                co_await controller->finishAccountDeletion();
                co_return;
            }
            // A failure needs the screen to show it; if the screen is gone the attempt just ends
            // here.
            if (self)
                self->deletionFailed(failure, method);
        },
        QStringLiteral("[auth] xoá tài khoản"));
}

// Turns a failed deletion into what the page shows and unlocks it. The failure is thrown again
// inside the try so that the handlers can sort it by type; a type not listed gets the general
// friendly text.
void DeleteAccountScreen::deletionFailed(std::exception_ptr failure, const QString &method)
{
    const AppLocalizations t = appTextsOf(m_container);
    try {
        std::rethrow_exception(failure);
    } catch (const DeletionOwnerMustHandleStore &) {
        m_error = pickText(t,
                           QStringLiteral("Bạn đang là chủ quán duy nhất của một quán còn hoạt động, nên chưa xoá tài khoản "
                                          "Quoven được. Hãy xoá quán đó trước, rồi quay lại đây."),
                           QStringLiteral("You are the only owner of a store that is still active, so your Quoven account "
                                          "cannot be deleted yet. Delete that store first, then come back here."));
        // Set together with its message; showError reads it to offer the button that leads to
        // deleting the store.
        m_soleOwnerSeen = true;
    } catch (const DeletionNoIdentity &) {
        // No message is set in this case. The precheck is read again, and a result without an
        // identity makes buildBody show its own notice in place of the form.
        m_error.reset();
        reloadPrecheck();
    } catch (const DeletionMethodNotAllowed &) {
        m_error = pickText(t, QStringLiteral("Cách xác nhận này không dùng được cho tài khoản của bạn."),
                           QStringLiteral("That confirmation method is not available for your account."));
    } catch (const DeletionProviderDisabled &) {
        m_error = pickText(t, QStringLiteral("Cách xác nhận này đang tạm ngưng trên máy chủ. Hãy dùng cách còn lại."),
                           QStringLiteral("That confirmation method is paused on the server. Please use the other one."));
    } catch (const DeletionReauthRefused &refused) {
        // No Google sign-in service runs in this build, so a mismatch needs
        // no quiet Google sign-out here.
        Q_UNUSED(method)
        m_error = deletionReauthMessage(refused, t);
    } catch (...) {
        m_error = friendlyError(std::current_exception(), t);
    }
    // Unlocking comes before the refresh, which reads this flag. The typed password is kept, so
    // the person can try again or switch to another method without typing it anew.
    m_busy = false;
    showError();
    refreshControls();
}

}  // namespace quoven
