/*
 * Shows the store's accounts and, for those who may write HR data, the invite codes above them.
 * The account list is bound to its provider and is there for everyone; the upper part is built or
 * removed by rebuildTop as the signed-in user or the permission set changes. Creating or revoking
 * a code never edits a list in place: it invalidates the providers, and the bound views take in
 * the reloaded values. The dialogs and requests run as detached tasks, which hold guarded pointers
 * because the screen may close while they wait.
 */
#include "staff/ui/StoreAccountsScreen.h"

#include "staff/InviteRepository.h"
#include "staff/StaffRepository.h"
#include "staff/ui/AccountPermissionsDialog.h"
#include "staff/ui/CreateInviteDialog.h"
#include "staff/ui/InvitePanels.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/NamedIcons.h"
#include "ui/OutcomeHost.h"
#include "ui/PageRefresh.h"
#include "ui/PressScaleButton.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

// An exact, case-sensitive match. The row tests this before isActive, so an erased account is
// shown as deleted even when it is inactive too.
bool isErasedAccount(const StaffAccount &account)
{
    return account.accountState == u"ERASED";
}

// Marks both lists as outdated. It does not wait for the reload, so callers go on at once and the
// views follow when the values arrive.
void refreshStoreAccounts(ProviderContainer &container)
{
    container.invalidate(staffAccountsProvider);
    container.invalidate(invitesProvider);
}

namespace {

const QString allInvites = QStringLiteral("all");

// The narrow form of "Phân quyền chức năng": a lock icon with its tooltip.
class LockIconButton final : public PressScaleButton
{
public:
    LockIconButton(const QString &tooltip, std::function<void()> onPressed)
    {
        setToolTip(tooltip);
        setSemanticLabel(tooltip);
        setOnPressed(std::move(onPressed));
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A 20 px icon in the middle of the 40 px button, with 10 px left on each side.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintNamedIcon(p, QStringLiteral("lock"), QRectF(10, 10, 20, 20), palette::deepTeal);
    }
};

// One account: name and e-mail, the role chip, a state chip when needed and
// the permissions action; dense below 560 px.
class StoreAccountRow final : public QWidget
{
public:
    // The layout has to be installed before build, which only empties and refills it. The width at
    // this point is not yet the one the list will give the row; resizeEvent corrects the form when
    // the real width falls on the other side of 560.
    StoreAccountRow(ProviderContainer &container, StaffAccount account)
        : m_container(container)
        , m_account(std::move(account))
    {
        setObjectName(QStringLiteral("store-account-") + m_account.id);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(8);
        build();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half of the 1.5 px pen lies outside the path, so the path is moved in by 0.75. In a row
        // 600 px wide it runs from 0.75 to 599.25, and the border ends exactly at the widget's
        // edges.
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        p.fillPath(path, palette::white);
        p.setPen(QPen(palette::border, 1.5));
        p.drawPath(path);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Rebuilds only when the row crosses the limit: going from 700 to 600 keeps the children,
        // going from 560 to 559 replaces them with the dense form.
        if ((width() >= 560) != m_wide)
            build();
    }

private:
    // Fills the row again for its current width. It records the form in m_wide first, since the
    // chips and the action below are chosen by it and resizeEvent compares against it.
    void build()
    {
        m_wide = width() >= 560;
        clearLayoutWidgets(layout());
        const AppLocalizations t = appTextsOf(m_container);
        auto *texts = new QWidget;
        auto *column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // An account without a name shows its e-mail here, and the line below then repeats it.
        auto *name = new ElidedLabel(m_account.fullName.isEmpty() ? m_account.email : m_account.fullName,
                                     appFont(14, 700), palette::ink);
        name->setObjectName(QStringLiteral("store-account-name"));
        name->setMinimumWidth(40);
        column->addWidget(name);
        QLabel *email = plainLabel(m_account.email, 12, 400, palette::muted);
        email->setObjectName(QStringLiteral("store-account-email"));
        // The label's own text width no longer counts, so a long address cannot force the row
        // wider than the list.
        email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(email);
        layout()->addWidget(texts);
        // QLayout has no stretch setting, hence the cast; it holds because the constructor
        // installs a QHBoxLayout. The texts take the spare width and push the chips and the action
        // to the right.
        static_cast<QHBoxLayout *>(layout())->setStretchFactor(texts, 1);
        const bool dense = !m_wide;
        // Staff is also the label for any role other than the two tested below.
        QString role = pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Staff"));
        if (m_account.role == u"OWNER")
            role = pickText(t, QStringLiteral("Chủ"), QStringLiteral("Owner"));
        else if (m_account.role == u"MANAGER")
            role = pickText(t, QStringLiteral("Quản lý"), QStringLiteral("Manager"));
        auto *roleChip = new StatusChip(role, ChipTone::neutral, std::nullopt, dense);
        roleChip->setObjectName(QStringLiteral("store-account-role"));
        layout()->addWidget(roleChip);
        const bool erased = isErasedAccount(m_account);
        if (erased || !m_account.isActive) {
            auto *state = new StatusChip(erased ? pickText(t, QStringLiteral("Đã xoá tài khoản Quoven"),
                                                           QStringLiteral("Quoven account deleted"))
                                                : pickText(t, QStringLiteral("Đã khoá"), QStringLiteral("Disabled")),
                                         ChipTone::neutral, std::nullopt, dense);
            state->setObjectName(QStringLiteral("store-account-state"));
            layout()->addWidget(state);
        }
        // An erased account ends with its chips: no permissions action is offered for it.
        if (erased)
            return;
        ProviderContainer *c = &m_container;
        // A copy for the press handler, so that it does not depend on the row's own member.
        const StaffAccount account = m_account;
        const QPointer<StoreAccountRow> self(this);
        const auto open = [self, c, account] {
            if (!self)
                return;
            // The window is the dialog's context, not the row: a reload of the list builds new
            // rows, and the dialog should not hang on one that goes away.
            QWidget *context = self->window();
            const std::optional<SignedInUser> &user = c->read(signedInUserProvider).user;
            // Stays unset for an owner. Anyone else passes their own permission set, read at the
            // press so that it is the current one.
            std::optional<QStringList> grantable;
            if (!user || !user->isOwner())
                grantable = c->read(permissionSetProvider);
            runDetached(
                [context = QPointer<QWidget>(context), c, account, grantable]() -> QCoro::Task<> {
                    // The window is guarded too, as it may be gone by the time the task runs;
                    // nothing is opened then.
                    if (context)
                        co_await showAccountPermissionsDialog(context, *c, account.role, account.id, account.fullName,
                                                              grantable);
                },
                QStringLiteral("[staff] phân quyền tài khoản"));
        };
        const QString label = pickText(t, QStringLiteral("Phân quyền chức năng"), QStringLiteral("Function permissions"));
        QWidget *action = nullptr;
        if (m_wide)
            action = new SecondaryButton(label, open);
        else
            action = new LockIconButton(label, open);
        action->setObjectName(QStringLiteral("store-account-permissions"));
        layout()->addWidget(action);
    }

    ProviderContainer &m_container;
    StaffAccount m_account;
    bool m_wide = true;
};

}  // namespace

// Builds the page once, with the account list inside the scroll area and an empty box above it for
// the invite part. The texts are read here and kept, so this screen's own labels stay in the
// language it was opened in.
StoreAccountsScreen::StoreAccountsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("store-accounts-screen"));
    const AppLocalizations &t = m_texts;
    ProviderContainer *c = &container;
    const QPointer<StoreAccountsScreen> self(this);

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // The sides follow the scroll area's width (padSidesBesideBar below).
    column->setContentsMargins(0, 12, 0, 16);
    column->setSpacing(16);
    // Stays in the page even for a viewer without write access; rebuildTop only changes what is
    // inside it, so the order above the title holds.
    auto *topBox = new QWidget;
    m_top = new QVBoxLayout(topBox);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(16);
    column->addWidget(topBox);
    QLabel *title = plainLabel(pickText(t, QStringLiteral("Tài khoản trong quán"), QStringLiteral("Accounts in this store")),
                               16, 700, palette::ink);
    title->setObjectName(QStringLiteral("store-accounts-title"));
    column->addWidget(title);

    AsyncViewSettings settings = loadViewSettings(t);
    const QString failed = pickText(t, QStringLiteral("Không tải được danh sách tài khoản."),
                                    QStringLiteral("Could not load the account list."));
    // The exception is ignored, so each failure of this list reads the same.
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    settings.onRetry = [c] { c->invalidate(staffAccountsProvider); };
    auto *accounts = new AsyncValueView<QList<StaffAccount>>(
        [c, t](const QList<StaffAccount> &list, bool stale) -> QWidget * {
            if (list.isEmpty()) {
                auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có tài khoản nào."),
                                                      QStringLiteral("No accounts yet.")),
                                             std::nullopt, true);
                empty->setObjectName(QStringLiteral("store-accounts-empty"));
                return empty;
            }
            auto *box = new QWidget;
            auto *rows = new QVBoxLayout(box);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(8);
            // Older rows stay visible while they are stale, with the note above them. An empty
            // list returns earlier and has no such note.
            if (stale)
                rows->addWidget(staleDataNote(t));
            for (const StaffAccount &account : list)
                rows->addWidget(new StoreAccountRow(*c, account));
            return box;
        },
        settings);
    accounts->setObjectName(QStringLiteral("store-accounts-view"));
    // From here on the view takes its values from the provider, so the retry above and
    // refreshStoreAccounts need no reference to it.
    bindAsyncValue(accounts, container, staffAccountsProvider);
    column->addWidget(accounts);
    column->addStretch(1);

    // As every other page: the page behind shows through, and a scroll
    // repaints instead of moving pixels that the shell's header overlaps
    // (they left fragments of the rows under its date).
    QScrollArea *scroll = plainVerticalScroll(page);
    // The codes and accounts line up under the people bar above, which has
    // no scroll bar beside it.
    padSidesBesideBar(scroll);
    // The refresh task finishes as soon as both providers are invalidated; it does not wait for
    // the new lists.
    m_refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            refreshStoreAccounts(*c);
            co_return;
        },
        scroll, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);

    const auto redraw = [self](const auto &) {
        if (self)
            self->rebuildTop();
    };
    // These two providers are what canWriteHr reads. Leaving one out would keep the invite part on
    // screen, or hidden, after the answer had changed.
    listenWhileAlive(this, container, permissionSetProvider, redraw);
    listenWhileAlive(this, container, signedInUserProvider, redraw);
    rebuildTop();
}

// An owner passes whatever the permission set holds; anyone else needs hr.write in it. With nobody
// signed in the set alone decides.
bool StoreAccountsScreen::canWriteHr() const
{
    const std::optional<SignedInUser> &user = m_container.read(signedInUserProvider).user;
    return (user && user->isOwner()) || m_container.read(permissionSetProvider).contains(QStringLiteral("hr.write"));
}

// Builds the invite part when write access is gained and removes it when it is lost.
void StoreAccountsScreen::rebuildTop()
{
    const bool write = canWriteHr();
    // A permission reload with the same answer stops here, so the panels are not rebuilt under the
    // user's hands.
    if (m_shownWrite == write)
        return;
    m_shownWrite = write;
    clearLayoutWidgets(m_top);
    if (!write)
        return;
    const AppLocalizations &t = m_texts;
    ProviderContainer *c = &m_container;
    const QPointer<StoreAccountsScreen> self(this);
    auto *headerRow = new QWidget;
    auto *header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    header->addStretch(1);
    auto *create = new AccentButton(pickText(t, QStringLiteral("Sinh mã mời"), QStringLiteral("Create invite code")), [self, c] {
        if (!self)
            return;
        runDetached(
            [self, c]() -> QCoro::Task<> {
                if (!self)
                    co_return;
                // Waits until the create dialog closes. The lists are refreshed only if it reports
                // a new code and the screen is still there.
                const bool made = co_await showCreateStaffAccountDialog(self, *c);
                if (made && self)
                    refreshStoreAccounts(*c);
            },
            QStringLiteral("[staff] sinh mã mời từ màn tài khoản"));
    });
    create->setObjectName(QStringLiteral("staff-create-invite"));
    header->addWidget(create);
    m_top->addWidget(headerRow);

    auto *open = new OpenInvitesPanel(
        t,
        [self](const Invite &invite) {
            if (self)
                self->revokeInviteWithFeedback(invite);
        },
        [c] { c->invalidate(invitesProvider); });
    // Both panels show the same list of invites, each in its own way, so a single provider feeds
    // them and they cannot disagree.
    auto *history = new InviteHistoryPanel(t);
    m_open = open;
    m_history = history;
    m_top->addWidget(open);
    m_top->addWidget(history);
    // The part can be rebuilt while a revoke is running; the new panel then has to be told which
    // invite is held.
    open->setRevokingId(m_revoking);
    // The history panel is a separate widget from the one the watch is given, so it is reached
    // through a guard.
    const QPointer<InviteHistoryPanel> historyGuard(history);
    watch(open, m_container, invitesProvider(allInvites), [open, historyGuard](const AsyncValue<QList<Invite>> &value) {
        open->setValue(value);
        if (historyGuard)
            historyGuard->setValue(value);
    });
}

// The id is stored even when there is no panel, so that a later rebuildTop can pass it on.
void StoreAccountsScreen::setRevoking(const std::optional<QString> &id)
{
    m_revoking = id;
    if (m_open)
        m_open->setRevokingId(id);
}

// Allows one revoke at a time on this screen. The id is set before the task starts, so a second
// press, on the same invite or another, is dropped.
void StoreAccountsScreen::revokeInviteWithFeedback(const Invite &invite)
{
    if (m_revoking)
        return;
    setRevoking(invite.id);
    // The window is taken now, while the screen surely exists, so that the result can still be
    // shown after the user has left the screen.
    runDetached(
        [self = QPointer<StoreAccountsScreen>(this), c = &m_container, host = window(), invite]() {
            return runRevoke(self, c, host, invite);
        },
        QStringLiteral("[staff] thu hồi mã mời"));
}

// The arguments are taken by value because a coroutine keeps its own copies of those; a reference
// could dangle after the first suspension.
QCoro::Task<> StoreAccountsScreen::runRevoke(QPointer<StoreAccountsScreen> self, ProviderContainer *c, QWidget *hostWidget,
                                             Invite invite)
{
    const OutcomeHost host(hostWidget);
    const std::weak_ptr<bool> alive = c->aliveToken();
    const QString storeId = c->read(currentStoreIdProvider);
    const std::shared_ptr<InviteRepository> repository = c->read(inviteRepositoryProvider);
    // Kept for after the block, since co_await is not allowed inside a catch handler and both
    // outcomes await a dialog.
    std::exception_ptr failure;
    try {
        co_await repository->revokeInvite(storeId, invite.id);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the container there are no texts to read and nothing to invalidate. A closed screen
    // alone does not stop the task: the outcome is still reported on the window.
    if (alive.expired())
        co_return;
    const AppLocalizations t = appTextsOf(*c);
    if (!failure) {
        // Done before the dialog is awaited, so the list can reload while the message is still
        // open.
        c->invalidate(invitesProvider);
        if (QWidget *root = host.widget())
            co_await showResultDialog(root, t, true,
                                      pickText(t, QStringLiteral("Đã thu hồi mã mời."), QStringLiteral("Invite code revoked.")));
    } else {
        const RevokeFailure kind = classifyRevokeFailure(failure);
        // In these two cases the list on screen is out of date, so it is reloaded although the
        // revoke failed. Other failures leave it as it is, and the code can be tried again.
        if (kind == RevokeFailure::notFound || kind == RevokeFailure::alreadyUsed)
            c->invalidate(invitesProvider);
        if (QWidget *root = host.widget())
            co_await showResultDialog(root, t, false, revokeFailureMessage(kind, t));
    }
    // Reached after the result dialog has closed, so further revokes are held until then. The
    // container is checked again because it may have gone while the dialog was open.
    if (self && !alive.expired())
        self->setRevoking(std::nullopt);
}

}  // namespace quoven
