/*
 * Builds the signed-in user's account menu, opens it in a popup and carries out the row that was
 * chosen. A press on a row finishes the popup with the row's key, and the popup's callback passes
 * that key to handleAccountMenuAction(). The key strings tie the rows, their icons and their
 * actions together, so a key has to be spelled alike in all three places. Questions and sign-outs
 * run as detached tasks that hold the page through a QPointer, because the page can go away while
 * an answer is awaited.
 */
#include "shell/home/AccountMenu.h"

#include "auth/AuthController.h"
#include "auth/LegalPages.h"
#include "auth/ui/BiometricSettingsDialog.h"
#include "auth/ui/ChangePasswordDialog.h"
#include "auth/ui/PersonalDetailsDialog.h"
#include "staff/ui/PersonalProfileDialog.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/HttpFailure.h"
#include "core/platform/PlatformServices.h"
#include "desktop/ui/DesktopSettingsDialog.h"
#include "core/platform/UrlLauncher.h"
#include "core/refresh/DetachedTask.h"
#include "orders/ui/OfflineQueueDialog.h"
#include "ui/router/AppRouter.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "shell/home/ShellLog.h"
#include "shell/home/ShellPaths.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellSources.h"
#include "shell/home/WelcomeTour.h"
#include "core/texts/AppTexts.h"
#include "ui/Dialogs.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/FieldFrame.h"
#include "ui/Initials.h"
#include "ui/InitialsAvatar.h"
#include "ui/PageAddressFallback.h"

#include <QHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

// A key without an entry is returned as it is, so a row whose key is already a glyph name needs no
// entry here.
QString accountMenuIconOf(const QString &key)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("profile"), QStringLiteral("account_circle")},
        {QStringLiteral("store"), QStringLiteral("storefront")},
        {QStringLiteral("locale"), QStringLiteral("translate")},
        {QStringLiteral("password"), QStringLiteral("key")},
        {QStringLiteral("sinh-trac"), QStringLiteral("fingerprint")},
        {QStringLiteral("fullscreen"), QStringLiteral("fullscreen")},
        {QStringLiteral("desktop"), QStringLiteral("desktop_windows")},
        {QStringLiteral("tour"), QStringLiteral("explore")},
        {QStringLiteral("privacy"), QStringLiteral("privacy_tip")},
        {QStringLiteral("terms"), QStringLiteral("description")},
        {QStringLiteral("logout"), QStringLiteral("logout")},
        {QStringLiteral("logout-all"), QStringLiteral("exit_to_app")},
        {QStringLiteral("delete-account"), QStringLiteral("delete_forever")},
    };
    return icons.value(key, key);
}

// The order of the calls is the order on screen. A new row also needs a branch in
// handleAccountMenuAction(), where an unknown key does nothing, and an icon entry unless its key
// is the glyph's name.
QList<AccountMenuRow> accountMenuRows(const QString &role, const QString &languageCode, bool biometric,
                                      bool fullScreen, const AppLocalizations &t)
{
    QList<AccountMenuRow> rows;
    const auto add = [&](const char *key, QString text, bool danger = false, bool divider = false) {
        rows.append(AccountMenuRow{QString::fromLatin1(key), std::move(text), danger, divider});
    };
    // Only the exact role "OWNER" gets these two rows; another role, or the empty one of a missing
    // user, starts at the language.
    if (role == u"OWNER") {
        add("profile", pickText(t, QStringLiteral("Hồ sơ cá nhân"), QStringLiteral("Personal profile")));
        add("store", pickText(t, QStringLiteral("Hồ sơ cửa hàng"), QStringLiteral("Store profile")));
    }
    // Names the language in use, not the one a press switches to. A code other than "en" reads as
    // Vietnamese.
    add("locale", pickText(t, QStringLiteral("Ngôn ngữ"), QStringLiteral("Language")) + QStringLiteral(" · ")
                      + (languageCode == u"en" ? QStringLiteral("English") : QStringLiteral("Tiếng Việt")));
    add("password", pickText(t, QStringLiteral("Đổi mật khẩu"), QStringLiteral("Change password")));
    // The row is left out altogether when biometrics are not supported, rather than shown
    // disabled.
    if (biometric)
        add("sinh-trac", pickText(t, QStringLiteral("Đăng nhập bằng sinh trắc"), QStringLiteral("Biometric sign-in")));
    add("fullscreen", fullScreen ? pickText(t, QStringLiteral("Thoát toàn màn hình (F11 / Esc)"),
                                            QStringLiteral("Exit full screen (F11 / Esc)"))
                                 : pickText(t, QStringLiteral("Toàn màn hình (F11)"), QStringLiteral("Full screen (F11)")));
    add("desktop", pickText(t, QStringLiteral("Ứng dụng máy tính"), QStringLiteral("Desktop app")));
    add("tour", pickText(t, QStringLiteral("Xem lại hướng dẫn"), QStringLiteral("Replay the guide")));
    add("privacy", pickText(t, QStringLiteral("Chính sách bảo mật"), QStringLiteral("Privacy policy")));
    add("terms", pickText(t, QStringLiteral("Điều khoản sử dụng"), QStringLiteral("Terms of service")));
    // The divider is asked for on this row alone, which sets the three danger rows apart from the
    // rest.
    add("logout", pickText(t, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")), true, true);
    add("logout-all", pickText(t, QStringLiteral("Đăng xuất khỏi mọi thiết bị"), QStringLiteral("Sign out of all devices")),
        true);
    add("delete-account", pickText(t, QStringLiteral("Xoá tài khoản Quoven"), QStringLiteral("Delete your Quoven account")),
        true);
    return rows;
}

// Gives "role · store", or the role alone while no store name is known, so no separator is left
// hanging.
QString accountMenuRoleLine(const QString &role, const QString &storeName, const AppLocalizations &texts)
{
    QString line = roleLabelFor(role, texts);
    if (!storeName.isEmpty())
        line += QStringLiteral(" · ") + storeName;
    return line;
}

// Without a stored choice the answer is "vi". The menu's language row and its action both ask
// here, so they agree on which language is in force.
QString currentLanguageCode(ProviderContainer &container)
{
    const std::optional<AppLocale> locale = container.read(appLocaleProvider);
    return locale ? locale->languageCode() : QStringLiteral("vi");
}

namespace {

// Paints the icon and text of a row itself instead of holding child labels. What it shows is fixed
// when it is made; only the hover state changes it.
class AccountMenuRowButton final : public PressScaleButton
{
public:
    AccountMenuRowButton(const AccountMenuRow &row, QWidget *parent)
        : PressScaleButton(parent)
        , m_row(row)
    {
        setObjectName(QStringLiteral("accountMenu-") + row.key);
        // The text is only painted, so it is also given as the semantic label.
        setSemanticLabel(row.text);
        setFixedHeight(44);
        // The hover fill is drawn in paintEvent(), so a change of state has to ask for a repaint.
        // qOverload<> picks the update() that takes no arguments.
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (states().testFlag(InteractionState::hovered)) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::hoverFill);
            p.drawRoundedRect(QRectF(rect()).adjusted(6, 2, -6, -2), 10, 10);
        }
        const QColor colour = m_row.danger ? palette::errorText : palette::ink;
        paintShellGlyph(p, accountMenuIconOf(m_row.key), QRectF(20, (height() - 18) / 2.0, 18, 18), colour);
        p.setPen(colour);
        p.setFont(appFont(14, m_row.key == u"logout" ? 600 : 500));
        // The text starts at 50 px and stops 16 px short of the edge, hence the 66: in the 320 px
        // menu it has 254 px. A longer text ends in an ellipsis instead of running past the row.
        p.drawText(QRectF(50, 0, width() - 66, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(m_row.text, Qt::ElideRight, width() - 66));
    }

private:
    AccountMenuRow m_row;
};

}  // namespace

// Reads its providers once, while it is built, and does not follow later changes; the menu is made
// anew each time it is opened. A missing user is allowed: the name falls back to "Account" and the
// owner's rows are left out.
AccountMenu::AccountMenu(ProviderContainer &container, const std::optional<SignedInUser> &user,
                         std::function<void(const QString &)> onSelect, QWidget *parent)
    : ShellCard(16, parent)
{
    setObjectName(QStringLiteral("accountMenu"));
    setFixedWidth(320);
    const AppLocalizations texts = appTextsOf(container);
    const QString role = user ? user->role : QString();
    const QString name = user ? user->fullName.trimmed() : QString();
    QString storeName;
    // The profile is read only when a store is chosen, and its name is used only if a value is
    // there. Otherwise the line under the name shows the role alone.
    if (!container.read(currentStoreIdProvider).isEmpty()) {
        const AsyncValue<StoreProfile> profile = container.read(storeProfileProvider);
        if (profile.value)
            storeName = profile.value->storeName;
    }
    const auto desktop = container.read(desktopShellProvider);
    // Both the desktop shell and its callback may be absent; the row then offers to enter full
    // screen.
    const bool fullScreen = desktop && desktop->isFullScreen && desktop->isFullScreen();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    auto *head = new QWidget(this);
    head->setFixedHeight(76);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 0, 16, 0);
    headRow->setSpacing(12);
    auto *avatar = new InitialsAvatar(name, {}, 44, head);
    // The same initials as the header's and the rail's avatar of this user.
    avatar->setInitialsText(initialsOf(name));
    avatar->setObjectName(QStringLiteral("accountMenuAvatar"));
    headRow->addWidget(avatar);
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    auto *nameLabel = plainLabel(name.isEmpty() ? pickText(texts, QStringLiteral("Tài khoản"), QStringLiteral("Account"))
                                                : name,
                                 14, 700, palette::ink, head);
    nameLabel->setObjectName(QStringLiteral("accountMenuName"));
    nameLabel->setWordWrap(true);
    who->addWidget(nameLabel);
    auto *roleLabel = plainLabel(accountMenuRoleLine(role, storeName, texts), 12, 400, palette::muted, head);
    roleLabel->setObjectName(QStringLiteral("accountMenuRole"));
    who->addWidget(roleLabel);
    headRow->addLayout(who, 1);
    column->addWidget(head);
    auto *headRule = new QFrame(this);
    headRule->setObjectName(QStringLiteral("accountMenuHeadRule"));
    headRule->setFixedHeight(1);
    headRule->setStyleSheet(QStringLiteral("background:#E4ECEA;"));
    column->addWidget(headRule);
    column->addSpacing(4);

    const auto rows = accountMenuRows(role, currentLanguageCode(container), biometricSupported(container), fullScreen,
                                      texts);
    // The callback is moved in once and shared by the row buttons, so they don't each keep a copy
    // of what it captured.
    auto select = std::make_shared<std::function<void(const QString &)>>(std::move(onSelect));
    for (const AccountMenuRow &row : rows) {
        if (row.dividerBefore) {
            auto *line = new QFrame(this);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:#E4ECEA;"));
            column->addSpacing(4);
            column->addWidget(line);
            column->addSpacing(4);
        }
        auto *button = new AccountMenuRowButton(row, this);
        // Copied, because `row` refers to a local list that ends with this constructor while the
        // button lives on.
        const QString key = row.key;
        button->setOnPressed([select, key] {
            if (*select)
                (*select)(key);
        });
        column->addWidget(button);
        // Kept in the order of the rows shown; dividers are not counted.
        m_keys << row.key;
    }
}

// The personal profile dialog belongs to the staff area and its form to the
// sign-in area; the shell puts the two together, for the account menu, the
// settings page and the dashboard's banner alike.
std::function<void(QWidget *)> personalProfileOpener(ProviderContainer *c)
{
    // The container is held as a bare pointer, so it must outlive the returned function and the
    // task it starts. The widget is held weakly and tested when the task runs; if it is gone, no
    // dialog opens.
    return [c](QWidget *context) {
        QPointer<QWidget> from(context);
        runDetached(
            [from, c]() -> QCoro::Task<> {
                if (!from)
                    co_return;
                co_await showPersonalProfileDialog(from, *c, [](ProviderContainer &container, const Employee &record) {
                    return static_cast<QWidget *>(new PersonalDetailsDialog(container, record));
                });
            },
            QStringLiteral("[shell] hồ sơ cá nhân"));
    };
}

namespace {

void openPersonalProfile(const ShellActionContext &context)
{
    personalProfileOpener(context.container)(context.from);
}

void openLegalPageFromMenu(const ShellActionContext &context, const QString &address)
{
    ProviderContainer *container = context.container;
    QPointer<QWidget> from = context.from;
    // The callback may come after the page has closed, so `from` is tested again before the
    // fallback dialog is opened on it.
    openLegalPageThen(*container, address, from, [container, from, address](bool opened) {
        // The address to select or copy into a browser.
        if (!opened && from)
            openPageAddressFallbackDialog(from, *container, address);
    });
}

// Says nothing on success and shows a dialog on failure. The controller and the texts are taken
// before the wait, so nothing after it goes back to the container.
QCoro::Task<> signOutEverywhereAndReport(ProviderContainer *container, QPointer<QWidget> from)
{
    const auto controller = container->read(authControllerProvider);
    const AppLocalizations t = appTextsOf(*container);
    // Filled inside the handler but shown after it, because C++ does not allow co_await within a
    // catch block.
    QString failureText;
    try {
        co_await controller->signOutEverywhere();
        co_return;
    } catch (const HttpFailure &failure) {
        const auto code = apiErrorCode(failure.json);
        // Only the rate limit gets wording of its own. Other codes leave the text empty, as do
        // exceptions of other types, and the general message below takes over.
        failureText = code == QStringLiteral("RATE_LIMITED")
            ? pickText(t, QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi thử lại."),
                       QStringLiteral("Too many attempts. Please wait about a minute and try again."))
            : QString();
    } catch (...) {
    }
    if (failureText.isEmpty()) {
        failureText = pickText(t,
                               QStringLiteral("Chưa đăng xuất được các thiết bị khác — bạn vẫn đang đăng nhập. Hãy thử lại."),
                               QStringLiteral("Couldn't sign out your other devices — you're still signed in. Please try again."));
    }
    // The page may have closed during the request; the failure is then not shown.
    if (from)
        co_await showResultDialog(from, t, false, failureText);
}

// Offline orders stay on the device after a sign-out: when any wait, ask
// first, and go on only on "Log out anyway".
void afterOfflineOrdersQuestion(const ShellActionContext &context, std::function<void()> next)
{
    QPointer<QWidget> from = context.from;
    ProviderContainer *container = context.container;
    runDetached([from, container, next]() -> QCoro::Task<> {
        // The page is tested twice: before the question, which needs it as a parent, and after the
        // answer, since it can close while the question is open. Without it `next` is not called,
        // so the sign-out stops there.
        if (from && co_await confirmLogoutWithPendingOfflineOrders(from, *container) && from)
            next();
    }, QStringLiteral("[auth] hỏi về đơn ngoại tuyến"));
}

void confirmSignOutEverywhere(const ShellActionContext &context)
{
    ProviderContainer *container = context.container;
    QPointer<QWidget> from = context.from;
    // Two questions in a row: the one about offline orders first, and this one only after it lets
    // the action go on. Each runs in its own detached task.
    afterOfflineOrdersQuestion(context, [container, from] {
        runDetached(
            [container, from]() -> QCoro::Task<> {
                if (!from)
                    co_return;
                const AppLocalizations t = appTextsOf(*container);
                // The kit's question: it settles at the size of its message,
                // however long the wording of the language in force.
                const bool confirmed = co_await showConfirmDialog(
                    from, t, pickText(t, QStringLiteral("Đăng xuất tất cả"), QStringLiteral("Sign out everywhere")),
                    pickText(t, QStringLiteral("Đăng xuất khỏi mọi thiết bị?"), QStringLiteral("Sign out of all devices?")),
                    pickText(t,
                             QStringLiteral("Mọi máy đang đăng nhập tài khoản này — kể cả máy này — sẽ bị đăng xuất. Dùng "
                                            "khi bạn nghi có người khác đang dùng tài khoản."),
                             QStringLiteral("Every device signed in to this account — including this one — will be signed "
                                            "out. Use this if you think someone else is using your account.")),
                    true);
                // Needs the page as well as the answer, unlike confirmSignOut(): a failure here
                // leaves the user signed in and has to be reported on that page.
                if (!confirmed || !from)
                    co_return;
                co_await signOutEverywhereAndReport(container, from);
            },
            QStringLiteral("[auth] đăng xuất mọi thiết bị"));
    });
}

}  // namespace

void confirmSignOut(const ShellActionContext &context)
{
    if (!context.from)
        return;
    ProviderContainer *container = context.container;
    QPointer<QWidget> from = context.from;
    // Taken now, while the container is known to exist, and tested after the questions. The
    // lambdas hold the container by a bare pointer, which cannot tell whether it is still there.
    const std::weak_ptr<bool> alive = container->aliveToken();
    afterOfflineOrdersQuestion(context, [container, from, alive] {
        runDetached(
            [container, from, alive]() -> QCoro::Task<> {
                if (!from)
                    co_return;
                const AppLocalizations t = appTextsOf(*container);
                // The kit's question, like the one before signing out
                // everywhere: it settles at the size of its text.
                const bool confirmed = co_await showConfirmDialog(
                    from, t, pickText(t, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
                    pickText(t, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
                    pickText(t, QStringLiteral("Đăng xuất khỏi tài khoản?"), QStringLiteral("Sign out of your account?")),
                    false);
                // Past this point only the container is used, so its token is tested here and the
                // page is not.
                if (!confirmed || alive.expired())
                    co_return;
                // Signing out of this PC ends the session here even when the
                // server refuses it, so the page being gone meanwhile does
                // not matter.
                const auto controller = container->read(authControllerProvider);
                co_await controller->signOut();
            },
            QStringLiteral("[auth] đăng xuất"));
    });
}

// Runs the action behind a row's key. Without a page or a container it does nothing, and the same
// goes for a key that no branch knows.
void handleAccountMenuAction(const ShellActionContext &context, const QString &key)
{
    if (!context.from || !context.container)
        return;
    ProviderContainer &container = *context.container;
    if (key == u"profile") {
        openPersonalProfile(context);
    } else if (key == u"store") {
        // The router is optional: without one, this row and the one for deleting the account have
        // no effect.
        if (context.router)
            context.router->go(QStringLiteral("/store-settings"));
    } else if (key == u"locale") {
        // Switches between the two languages: from "en" to "vi", and from anything else to "en".
        const QString next = currentLanguageCode(container) == u"en" ? QStringLiteral("vi") : QStringLiteral("en");
        ProviderContainer *c = &container;
        runDetached([c, next] { return setAppLocale(*c, AppLocale(next)); }, QStringLiteral("[shell] đổi ngôn ngữ"));
    } else if (key == u"password") {
        openChangePasswordDialog(context.from, container, false);
    } else if (key == u"sinh-trac") {
        QPointer<QWidget> from = context.from;
        ProviderContainer *c = &container;
        // The task may run after the page has gone, so the dialog is opened only if `from` still
        // points to it.
        runDetached(
            [from, c]() -> QCoro::Task<> {
                if (from)
                    co_await showBiometricSettingsDialog(from, *c);
            },
            QStringLiteral("[sinh-trac] mở cài đặt"));
    } else if (key == u"fullscreen") {
        // Asks the shell to toggle rather than passing the state the menu was built with, so a
        // change made meanwhile by other means does not matter.
        const auto desktop = container.read(desktopShellProvider);
        if (desktop && desktop->toggleFullScreen)
            desktop->toggleFullScreen();
    } else if (key == u"desktop") {
        showDesktopSettingsDialog(context.from, appTextsOf(container), container.read(platformServicesProvider)->autostart());
    } else if (key == u"tour") {
        showWelcomeTour(container, context.from);
    } else if (key == u"privacy") {
        openLegalPageFromMenu(context, privacyPolicyUrl());
    } else if (key == u"terms") {
        openLegalPageFromMenu(context, termsOfServiceUrl());
    } else if (key == u"logout") {
        confirmSignOut(context);
    } else if (key == u"logout-all") {
        confirmSignOutEverywhere(context);
    } else if (key == u"delete-account") {
        if (context.router)
            context.router->go(QStringLiteral("/account/delete"));
    }
}

void openAccountMenu(const ShellActionContext &context, const std::optional<SignedInUser> &user)
{
    if (!context.from)
        return;
    const AppLocalizations t = appTextsOf(*context.container);
    // The menu is made before its popup, yet its callback needs that popup. The shared holder
    // starts empty, is filled once open() returns, and is what the callback looks through. As a
    // QPointer it turns null when the popup is deleted, so a late press does nothing.
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    auto *menu = new AccountMenu(*context.container, user, [holder](const QString &key) {
        if (*holder)
            (*holder)->finish(key);
    });
    ShellPopup::Options options;
    options.barrierLabel = pickText(t, QStringLiteral("Tài khoản"), QStringLiteral("Account"));
    *holder = ShellPopup::open(context.from, menu, options, [context](const std::optional<QString> &key) {
        // No key means that the menu was closed without a choice, and then no action runs.
        if (key)
            handleAccountMenuAction(context, *key);
    });
}

// The same menu placed at a widget instead of in the popup's default position. `above` picks the
// side of the anchor and `alignment` how the two line up. Without an anchor there is nowhere to
// put it, so it does not open.
void openAccountMenuFlyout(const ShellActionContext &context, const std::optional<SignedInUser> &user, QWidget *anchor,
                           bool above, Qt::Alignment alignment, std::function<void(const QString &)> beforeAction)
{
    if (!context.from || !anchor)
        return;
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    auto *menu = new AccountMenu(*context.container, user, [holder](const QString &key) {
        if (*holder)
            (*holder)->finish(key);
    });
    ShellPopup::Options options;
    options.placement = above ? ShellPopup::Placement::aboveAnchor : ShellPopup::Placement::belowAnchor;
    // Transparent, so the page behind the flyout is not dimmed.
    options.barrier = Qt::transparent;
    options.anchor = anchor;
    options.anchorAlignment = alignment;
    *holder = ShellPopup::open(context.from, menu, options,
                               [context, beforeAction](const std::optional<QString> &key) {
                                   if (!key)
                                       return;
                                   // Runs only for a real choice and before the action, so the
                                   // caller can, for example, put its own surface away before a
                                   // dialog or another page opens.
                                   if (beforeAction)
                                       beforeAction(*key);
                                   handleAccountMenuAction(context, *key);
                               });
}

}  // namespace quoven
