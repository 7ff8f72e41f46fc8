/*
 * Shows the store's message wallet and starts top-ups from it. The async view hands a loaded
 * wallet to buildData, which makes the tiles, notices, amount buttons and entry list. A pressed
 * amount runs startZnsTopUp, which creates the top-up, opens ZnsTopUpDialog and then invalidates
 * znsWalletProvider so that the balance is loaded again. isBusy joins the two things that block
 * the amounts: this card's m_busyAmount and the write registered for the store. The coroutine
 * holds the card in a QPointer, because the page may be left while it waits.
 */
#include "support/ui/ZnsWalletCard.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/state/WritesUnderWay.h"
#include "support/ZnsProviders.h"
#include "support/ZnsRepository.h"
#include "support/ZnsTexts.h"
#include "support/ui/ZnsFlowLayout.h"
#include "support/ui/ZnsTextViews.h"
#include "support/ui/ZnsTopUpDialog.h"
#include "ui/ClampedLabel.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor debitRed{0xB2, 0x33, 0x25};
const QColor creditGreen{0x14, 0x6B, 0x48};

// An empty part is left out together with its separator: a note and a time without a name give two
// parts and one dot. With none of the three the result is empty, and the row then adds no detail
// line.
QString walletEntryDetails(const ZnsWalletEntry &entry)
{
    QStringList parts;
    if (!entry.note.isEmpty())
        parts << entry.note;
    if (!entry.byName.isEmpty())
        parts << entry.byName;
    if (entry.createdAt)
        parts << znsTimeText(entry.createdAt, true);
    return parts.join(QStringLiteral(" · "));
}

}  // namespace

ZnsWalletEntryRow::ZnsWalletEntryRow(const ZnsWalletEntry &entry, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zns-vi-giao-dich"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    QLabel *type = plainLabel(znsWalletEntryTypeText(entry.type, texts), 13.5, 600, palette::ink);
    type->setObjectName(QStringLiteral("zns-vi-loai"));
    left->addWidget(type);
    const QString details = walletEntryDetails(entry);
    if (!details.isEmpty()) {
        auto *detail = new ClampedLabel(details, appFont(12), palette::muted, 2);
        detail->setObjectName(QStringLiteral("zns-vi-chi-tiet"));
        left->addWidget(detail);
    }
    // The stretch gives the left column the spare width, which keeps the amounts at the right
    // edge.
    line->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    // Only amounts below zero are red; zero is drawn as a credit.
    QLabel *amount = plainLabel(formatSignedMoney(entry.amount), 13.5, 700, entry.amount < 0 ? debitRed : creditGreen);
    amount->setObjectName(QStringLiteral("zns-vi-so-tien"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount);
    QLabel *after = plainLabel(formatMoney(entry.balanceAfter), 12, 400, palette::muted);
    after->setObjectName(QStringLiteral("zns-vi-sau"));
    after->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(after);
    line->addLayout(right);
}

ZnsWalletCard::ZnsWalletCard(ProviderContainer &container, QWidget *parent)
    : ZnsCardFrame(QStringLiteral("zns-vi"), parent)
    , m_container(&container)
{
    const AppLocalizations texts = appTextsOf(container);
    body()->addWidget(znsCardTitle(pickText(texts, QStringLiteral("Ví tin Zalo"), QStringLiteral("Zalo message wallet"))));
    ProviderContainer *c = m_container;
    const QPointer<ZnsWalletCard> self(this);
    // The builder has to return a widget in any case, so a card that is already gone yields an
    // empty one.
    auto *view = asyncValueView<ZnsWallet>(
        container.read(znsWalletProvider),
        [self](const ZnsWallet &wallet, bool) -> QWidget * { return self ? self->buildData(wallet) : new QWidget; },
        loadViewSettings(texts, znsAsyncSettings(texts, [] { return znsPlaceholderBlock(); }, [c] { c->invalidate(znsWalletProvider); })));
    view->setObjectName(QStringLiteral("zns-vi-view"));
    bindAsyncValue(view, container, znsWalletProvider);
    body()->addWidget(view);
    // A top-up being created from a card that is gone (the page was left
    // meanwhile) holds this card's amounts too.
    watch(this, container, writesUnderWayProvider, [self](const QSet<QString> &) {
        if (self)
            self->applyBusy();
    });
}

// Builds the whole content afresh from one wallet value. m_amounts is moved to the new block of
// buttons, so that applyBusy works on those on screen and not on a replaced set.
QWidget *ZnsWalletCard::buildData(const ZnsWallet &wallet)
{
    const AppLocalizations texts = appTextsOf(*m_container);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QLabel *fee = wrappedLabel(
        pickText(texts,
                 QStringLiteral("Mỗi tin gửi thành công dùng số tin miễn phí của tháng trước; hết thì trừ %1 mỗi tin "
                                "vào ví. Tin không gửi được sẽ được hoàn lại."),
                 QStringLiteral("Each delivered message uses this month's free messages first, then %1 per message "
                                "is taken from the wallet. Messages that can't be delivered are refunded."))
            .arg(formatMoney(wallet.unitFee)),
        appFont(12.5), palette::muted);
    fee->setObjectName(QStringLiteral("zns-vi-phi"));
    column->addWidget(fee);

    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("zns-vi-o"));
    auto *tileFlow = new ZnsFlowLayout(10, 10, tiles);
    // Three tiles side by side from 520 px on, else one per line; a step with two would leave the
    // third alone.
    tileFlow->setColumnRule([](int width) { return width >= 520 ? 3 : 1; });
    // Vietnamese puts the counting word after the number, as in "12/50 tin"; English shows just
    // "12/50", since the tile's title already names the messages.
    const QString unit = texts.isVietnamese() ? QStringLiteral(" tin") : QString();
    tileFlow->addWidget(new ZnsCounterTile(QStringLiteral("zns-vi-so-du"),
                                           pickText(texts, QStringLiteral("Số dư ví"), QStringLiteral("Wallet balance")),
                                           formatMoney(wallet.balance)));
    tileFlow->addWidget(new ZnsCounterTile(
        QStringLiteral("zns-vi-mien-phi"),
        pickText(texts, QStringLiteral("Tin miễn phí tháng này"), QStringLiteral("Free messages this month")),
        QStringLiteral("%1/%2").arg(wallet.freeLeft).arg(wallet.freeQuota) + unit));
    tileFlow->addWidget(new ZnsCounterTile(
        QStringLiteral("zns-vi-con-gui"),
        pickText(texts, QStringLiteral("Còn gửi được khoảng"), QStringLiteral("Messages left (approx.)")),
        QString::number(wallet.messagesLeft) + unit));
    column->addWidget(tiles);

    // low decides whether there is a notice and messagesLeft picks its text: 3 left gives the
    // running-low note, 0 the paused one. Without low nothing is shown, even at 0.
    if (wallet.low) {
        if (wallet.messagesLeft > 0)
            column->addWidget(znsNoticeBox(
                QStringLiteral("zns-vi-sap-het"),
                pickText(texts,
                         QStringLiteral("Ví sắp hết. Khi hết, tin Zalo cho khách tạm dừng — đặt món vẫn chạy bình thường."),
                         QStringLiteral("The wallet is running low. When it runs out, Zalo messages pause — ordering "
                                        "keeps working normally."))));
        else
            column->addWidget(znsNoticeBox(
                QStringLiteral("zns-vi-het"),
                pickText(texts,
                         QStringLiteral("Ví đã hết: tin Zalo đang tạm dừng cho tới khi ví có thêm tiền hoặc sang tháng mới."),
                         QStringLiteral("The wallet is empty: Zalo messages are paused until the wallet is topped up "
                                        "or a new month starts."))));
    }

    column->addWidget(znsHeading(pickText(texts, QStringLiteral("Nạp ví"), QStringLiteral("Top up"))));
    // Both are needed: with top-up open but no amounts listed, the contact sentence appears
    // instead of a heading with nothing under it.
    if (wallet.topupAvailable && !wallet.topupAmounts.isEmpty()) {
        auto *amounts = new QWidget;
        amounts->setObjectName(QStringLiteral("zns-vi-nap"));
        auto *amountFlow = new ZnsFlowLayout(8, 8, amounts);
        const QPointer<ZnsWalletCard> self(this);
        ProviderContainer *c = m_container;
        for (const qint64 amount : wallet.topupAmounts) {
            auto *button = new SecondaryButton(formatMoney(amount), [self, c, amount] {
                // The disabled state is only as fresh as the last applyBusy, so the press asks
                // isBusy again before it starts anything.
                if (!self || self->isBusy())
                    return;
                runDetached([self, c, amount]() { return startZnsTopUp(self, c, amount); },
                            QStringLiteral("[zns] nạp ví tin Zalo"));
            });
            // The amount makes the name distinct: 100000 gives zns-vi-nap-100000.
            button->setObjectName(QStringLiteral("zns-vi-nap-") + QString::number(amount));
            amountFlow->addWidget(button);
        }
        m_amounts = amounts;
        column->addWidget(amounts);
        // New buttons start enabled, so a wallet that reloads during a top-up would otherwise
        // offer its amounts again.
        applyBusy();
    } else {
        QLabel *closed = wrappedLabel(pickText(texts,
                                               QStringLiteral("Nạp ví trực tuyến chưa mở cho quán. Liên hệ Quoven để được hỗ trợ."),
                                               QStringLiteral("Online top-up isn't open for this store yet. Contact "
                                                              "Quoven for help.")),
                                      appFont(13), palette::muted);
        closed->setObjectName(QStringLiteral("zns-vi-nap-dong"));
        column->addWidget(closed);
    }

    column->addWidget(znsHeading(pickText(texts, QStringLiteral("Giao dịch gần đây"), QStringLiteral("Recent transactions"))));
    if (wallet.recent.isEmpty()) {
        QLabel *none = plainLabel(pickText(texts, QStringLiteral("Chưa có giao dịch nào."), QStringLiteral("No transactions yet.")),
                                  13, 400, palette::muted);
        none->setObjectName(QStringLiteral("zns-vi-trong"));
        column->addWidget(none);
    } else {
        auto *entries = new QWidget;
        entries->setObjectName(QStringLiteral("zns-vi-giao-dich-list"));
        auto *list = new QVBoxLayout(entries);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (qsizetype i = 0; i < wallet.recent.size(); ++i) {
            // Dividers stand between entries only: 3 entries get 2.
            if (i > 0)
                list->addWidget(new HairlineDivider);
            list->addWidget(new ZnsWalletEntryRow(wallet.recent.at(i), texts));
        }
        column->addWidget(entries);
    }
    return face;
}

// Clearing the amount lifts only this card's own hold; the buttons stay disabled while a write for
// the same store is under way.
void ZnsWalletCard::setBusyAmount(std::optional<qint64> amount)
{
    m_busyAmount = amount;
    applyBusy();
}

// Runs after each change that can alter the answer of isBusy: the card's own amount, the set of
// writes under way and a new set of buttons. Until a wallet with open top-up has been built there
// are no buttons to set.
void ZnsWalletCard::applyBusy()
{
    if (!m_amounts)
        return;
    const bool busy = isBusy();
    for (SecondaryButton *button : m_amounts->findChildren<SecondaryButton *>())
        button->setEnabled(!busy);
}

// Neither half is enough alone. m_busyAmount still holds while the failure dialog is open, when
// the write has already finished; the write name covers a top-up being created from another card.
// The store is read on each call, so the answer follows the current store.
bool ZnsWalletCard::isBusy() const
{
    return m_busyAmount
        || isWriteUnderWay(*m_container, znsTopUpWriteName(m_container->read(currentStoreIdProvider)));
}

namespace {

// Not a coroutine: the builder's captures must not live as temporaries of a
// co_await expression (GCC 12 destroys those twice).
QCoro::Task<QVariant> showTopUpDialog(QWidget *context, ProviderContainer *container, const QString &storeId,
                                      const ZnsTopUp &created)
{
    // The builder captures copies, so it doesn't depend on the references passed in once this
    // function has returned.
    return showAppDialog(context, [container, storeId, created](DialogRoute &route) -> QWidget * {
        return new ZnsTopUpDialog(*container, route, storeId, created);
    });
}

}  // namespace

// Registers the write, creates the top-up, releases the write and then shows either the error or
// the payment dialog. The wallet is invalidated however that dialog was closed, since a payment
// may arrive after its last status answer.
QCoro::Task<> startZnsTopUp(QPointer<ZnsWalletCard> card, ProviderContainer *container, qint64 amount)
{
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    // Read once, so the whole run stays with the store it began in, even if the current store
    // changes during a wait.
    const QString storeId = container->read(currentStoreIdProvider);
    // One top-up of the store is created at a time, whichever card asked.
    WriteUnderWay underWay = WriteUnderWay::start(*container, znsTopUpWriteName(storeId));
    // Nothing has been changed yet, so a second request ends here without a message.
    if (!underWay)
        co_return;
    if (card)
        card->setBusyAmount(amount);
    const std::shared_ptr<ZnsRepository> repository = container->read(znsRepositoryProvider);
    ZnsTopUp created;
    // Keeps the error for after the handler, because C++ does not allow co_await inside a catch
    // block and the result dialog has to be awaited.
    std::exception_ptr failure;
    try {
        created = co_await repository->createZnsTopUp(storeId, amount);
    } catch (const HttpFailure &) {
        failure = std::current_exception();
    } catch (...) {
        // The error goes on to the caller, so the card is released first; otherwise m_busyAmount
        // would keep its amounts blocked.
        underWay.finish();
        if (card)
            card->setBusyAmount(std::nullopt);
        throw;
    }
    // The write was started on the container, so its life is checked before finish and before any
    // provider is used.
    if (alive.expired())
        co_return;
    // The write covers only the creation. It ends before a dialog opens, so that other cards need
    // not wait until the user closes it.
    underWay.finish();
    if (failure) {
        if (card) {
            const QString sentence = friendlyError(failure, texts);
            QWidget *context = card.data();
            co_await showResultDialog(context, texts, false, sentence);
        }
        // Tested again because the card may have gone while the result dialog was open; up to here
        // its amounts stayed disabled.
        if (card)
            card->setBusyAmount(std::nullopt);
        co_return;
    }
    // Without the card there is no widget to open the payment dialog over, so the run ends
    // quietly.
    if (!card)
        co_return;
    card->setBusyAmount(std::nullopt);
    QCoro::Task<QVariant> dialog = showTopUpDialog(card.data(), container, storeId, created);
    const QVariant result = co_await std::move(dialog);
    if (alive.expired())
        co_return;
    container->invalidate(znsWalletProvider);
    // An invalid result counts as not paid, like the false from the close button.
    const bool paid = result.isValid() && result.toBool();
    if (paid && card) {
        // Names the amount of the created top-up as the server returned it, not the one on the
        // pressed button.
        const QString message = pickText(texts, QStringLiteral("Đã nạp %1 vào ví tin Zalo."),
                                         QStringLiteral("%1 was added to the Zalo wallet."))
                                    .arg(formatMoney(created.amount));
        QWidget *context = card.data();
        co_await showResultDialog(context, texts, true, message);
    }
}

}  // namespace quoven
