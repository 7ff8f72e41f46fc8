/*
 * Builds the page an owner sees while the store waits for deletion, with the time left and ways to
 * restore the store, sign out or delete the account. A watch on storeDeletionStateProvider fills
 * in the days, the purge date and the request line. Restoring runs in a coroutine: restoreStore()
 * marks the screen busy, runRestore() calls the repository, and restoreFinished() ends the busy
 * state. On success the deletion state is invalidated, and the gate around this screen reacts to
 * the reloaded value.
 */
#include "shell/root/StoreFrozenScreen.h"

#include "auth/AuthController.h"
#include "auth/ui/DeleteAccountScreen.h"
#include "core/errors/ErrorTypeName.h"
#include "core/refresh/DetachedTask.h"
#include "shell/root/KeptAndLostCard.h"
#include "shell/root/RootLog.h"
#include "store/StoreDeletionRepository.h"
#include "store/StoreDeletionState.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/theme/Palette.h"
#include "ui/Buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Weights map to three steps: 700 and up is bold, 600 to 699 demi-bold, anything lower normal. The
// line created with 500 therefore looks the same as one with 400. Plain text matters because one
// label shows a user's name.
QLabel *centredLabel(QWidget *parent, double px, int weight)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(int(px));
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    return label;
}

// Zero or fewer days gives the "less than 1 day" wording; 5 gives "5 days left to change your
// mind".
QString daysLeftText(const AppLocalizations &texts, int days)
{
    if (days < 1)
        return pickText(texts, QStringLiteral("Còn chưa đầy 1 ngày để đổi ý"),
                        QStringLiteral("Less than 1 day left to change your mind"));
    return pickText(texts, QStringLiteral("Còn %1 ngày để đổi ý").arg(days),
                    QStringLiteral("%1 days left to change your mind").arg(days));
}

QCoro::Task<> runRestore(QPointer<StoreFrozenScreen> screen, ProviderContainer *container,
                         std::shared_ptr<StoreDeletionRepository> repository, QString storeId)
{
    // Stays false if the call throws, and this one flag decides both the reload and the failure
    // message.
    bool ok = false;
    try {
        co_await repository->cancelStoreDeletion(storeId);
        ok = true;
    } catch (const std::exception &error) {
        qCInfo(lcRoot).noquote() << "[root] không khôi phục được quán: " + errorTypeName(error);
    }
    // The screen may have been closed during the request. The raw container pointer is touched
    // only after this check, as a living screen refers to the same container.
    if (!screen)
        co_return;
    // Marks the deletion state as out of date so that it is loaded again; after a failure the
    // known state still holds and is kept.
    if (ok)
        container->invalidate(storeDeletionStateProvider);
    screen->restoreFinished(ok);
}

}  // namespace

StoreFrozenScreen::StoreFrozenScreen(ProviderContainer &container, QStackedWidget *navigator, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("storeFrozenScreen"));
    const AppLocalizations texts = appTextsOf(container);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(16, 24, 16, 24);
    auto *column = new QWidget(holder);
    // Keeps the lines readable on wide windows; the row built further down centres the column.
    column->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(12);

    auto *title = centredLabel(column, 24, 700);
    title->setText(pickText(texts, QStringLiteral("Quán đang chờ xoá"), QStringLiteral("Store pending deletion")));
    layout->addWidget(title);
    m_days = centredLabel(column, 18, 600);
    m_days->setObjectName(QStringLiteral("store-frozen-days"));
    // One palette serves both the days line and the failure line.
    QPalette red = m_days->palette();
    red.setColor(QPalette::WindowText, palette::errorText);
    m_days->setPalette(red);
    layout->addWidget(m_days);
    auto *paused = centredLabel(column, 14, 500);
    paused->setText(pickText(texts,
                             QStringLiteral("Bảng điều khiển đã tạm ngưng. Bấm Khôi phục để dùng lại quán như trước."),
                             QStringLiteral("The dashboard is paused. Click Restore to use the store as before.")));
    layout->addWidget(paused);
    m_purge = centredLabel(column, 14, 400);
    m_purge->setObjectName(QStringLiteral("store-frozen-purge"));
    layout->addWidget(m_purge);
    m_request = centredLabel(column, 14, 400);
    m_request->setObjectName(QStringLiteral("store-frozen-request"));
    layout->addWidget(m_request);
    layout->addWidget(new KeptAndLostCard(texts, column));
    m_failure = centredLabel(column, 14, 500);
    m_failure->setObjectName(QStringLiteral("store-frozen-failure"));
    m_failure->setPalette(red);
    m_failure->setText(pickText(texts, QStringLiteral("Không khôi phục được. Kiểm tra mạng rồi thử lại."),
                                QStringLiteral("Could not restore. Check your connection and try again.")));
    // The failure text is set once here and afterwards only shown or hidden.
    m_failure->hide();
    layout->addWidget(m_failure);

    m_restore = new AccentButton(pickText(texts, QStringLiteral("Khôi phục quán"), QStringLiteral("Restore store")),
                                 [this] { restoreStore(); }, column);
    m_restore->setObjectName(QStringLiteral("store-frozen-restore"));
    layout->addWidget(m_restore, 0, Qt::AlignHCenter);
    ProviderContainer *c = &container;
    m_signOut = new SecondaryButton(
        pickText(texts, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
        [this, c] {
            // m_busy is tested in the handler as well as shown by the disabled button, so a
            // sign-out cannot start in the middle of a restore.
            if (m_busy)
                return;
            std::shared_ptr<AuthController> controller = c->read(authControllerProvider);
            // The closure shares ownership of the controller, so the sign-out does not depend on
            // this screen staying alive.
            runDetached([controller]() { return controller->signOut(); }, QStringLiteral("[root] đăng xuất"));
        },
        column);
    m_signOut->setObjectName(QStringLiteral("store-frozen-sign-out"));
    layout->addWidget(m_signOut, 0, Qt::AlignHCenter);
    m_deleteAccount = new SecondaryButton(
        pickText(texts, QStringLiteral("Xoá tài khoản Quoven"), QStringLiteral("Delete your Quoven account")),
        [this] { openAccountDeletion(); }, column);
    m_deleteAccount->setObjectName(QStringLiteral("store-frozen-delete-account"));
    m_deleteAccount->setTextColour(palette::errorText);
    layout->addWidget(m_deleteAccount, 0, Qt::AlignHCenter);

    // The column takes the width up to its limit, so the wrapped lines of
    // the card get the height they need.
    auto *row = new QHBoxLayout;
    // With stretches 1:100:1, a 510-pixel row gives the column about 500. In a 1020-pixel row it
    // stops at its limit of 520 and the sides share the rest, about 250 each.
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll);

    // Texts are looked up again on each update, while the title and the other fixed lines keep the
    // language the screen was built with.
    watch(this, container, storeDeletionStateProvider, [this](const AsyncValue<StoreDeletionState> &value) {
        const AppLocalizations current = appTextsOf(m_container);
        // With nothing loaded yet, a default state stands in, so the lines below need no separate
        // empty case.
        const StoreDeletionState state = value.value.value_or(StoreDeletionState{});
        // Left out while a reload runs without an error.
        m_days->setVisible(!(value.isLoading && !value.error));
        // The days line is hidden during a plain reload but stays visible when the value carries
        // an error, even if it is loading again.
        m_days->setText(daysLeftText(current, state.daysLeft));
        // Without a purge date the whole line disappears rather than showing a sentence with a
        // gap. The date is written day first, so 5 March 2030 reads 05/03/2030.
        m_purge->setVisible(state.purgeAfter.has_value());
        if (state.purgeAfter)
            m_purge->setText(pickText(current,
                                      QStringLiteral("Quán và toàn bộ dữ liệu của quán sẽ bị xoá vĩnh viễn vào "),
                                      QStringLiteral("The store and all of its data will be permanently deleted on "))
                             + state.purgeAfter->toString(QStringLiteral("dd/MM/yyyy")) + u'.');
        // Both the time and the name are needed for the sentence; if either is absent the line is
        // hidden.
        const bool requested = state.requestedAt.has_value() && !state.requestedByName.isEmpty();
        m_request->setVisible(requested);
        if (requested) {
            const QString at = formatStoreTime(*state.requestedAt, QStringLiteral("HH:mm dd/MM/yyyy"));
            // The name is joined on rather than inserted with arg(), so a name containing "%1" is
            // shown as it is.
            m_request->setText(pickText(current,
                                        QStringLiteral("Yêu cầu xoá bởi ") + state.requestedByName
                                            + QStringLiteral(", lúc ") + at + u'.',
                                        QStringLiteral("Deletion requested by ") + state.requestedByName
                                            + QStringLiteral(" at ") + at + u'.'));
        }
    });
}

// Puts the account deletion page on top of this screen in the gate's own navigator, so the router
// is not involved. Does nothing while a restore is running or once the navigator is gone.
void StoreFrozenScreen::openAccountDeletion()
{
    if (m_busy || !m_navigator)
        return;
    QPointer<QStackedWidget> navigator = m_navigator;
    QPointer<StoreFrozenScreen> self(this);
    // The close callback has to be made before the page it closes, so it shares a holder that is
    // filled in after the page is created. The holder is a QPointer and reads null once the page
    // has been destroyed.
    auto pushed = std::make_shared<QPointer<QWidget>>();
    // Back pops the page and shows the frozen screen again.
    const auto closePushed = [navigator, self, pushed] {
        QWidget *page = pushed->data();
        if (!navigator || !page)
            return;
        // This screen is made current before the page is removed, so the stack does not have to
        // choose the next widget itself.
        if (self)
            navigator->setCurrentWidget(self);
        navigator->removeWidget(page);
        // The callback comes from the page itself, which must survive until that call has
        // returned.
        page->deleteLater();
    };
    auto *page = new DeleteAccountScreen(m_container, DeleteAccountScreen::Settings{{}, true, closePushed}, navigator);
    page->setObjectName(QStringLiteral("store-frozen-account-deletion"));
    *pushed = page;
    navigator->addWidget(page);
    navigator->setCurrentWidget(page);
}

// Sets the flag that the click handlers test and matches the buttons to it. The restore button's
// label is chosen anew both ways, so ending the busy state brings back its normal text.
void StoreFrozenScreen::setBusy(bool busy)
{
    m_busy = busy;
    const AppLocalizations texts = appTextsOf(m_container);
    m_restore->setText(busy ? pickText(texts, QStringLiteral("Đang khôi phục…"), QStringLiteral("Restoring…"))
                            : pickText(texts, QStringLiteral("Khôi phục quán"), QStringLiteral("Restore store")));
    m_restore->setEnabled(!busy);
    m_signOut->setEnabled(!busy);
    m_deleteAccount->setEnabled(!busy);
}

// runRestore() calls this after success too. The screen then stays, usable again, until the gate
// learns from the reloaded state that the store is no longer pending.
void StoreFrozenScreen::restoreFinished(bool ok)
{
    m_failure->setVisible(!ok);
    setBusy(false);
}

void StoreFrozenScreen::restoreStore()
{
    if (m_busy)
        return;
    // Must come before runRestore(), which starts running at once. If it finished without
    // suspending, a later setBusy(true) would leave the buttons disabled.
    setBusy(true);
    // A message from an earlier attempt should not stand beside the new one.
    m_failure->hide();
    // The store id is read now and passed by value, so the request keeps this store even if the
    // session changes while it runs.
    const QString storeId = m_container.read(currentStoreIdProvider);
    // The returned task is dropped on purpose: the coroutine runs on by itself and reports through
    // the guarded screen pointer.
    runRestore(QPointer<StoreFrozenScreen>(this), &m_container, m_container.read(storeDeletionRepositoryProvider),
               storeId);
}

}  // namespace quoven
