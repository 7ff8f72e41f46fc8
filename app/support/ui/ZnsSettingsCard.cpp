/*
 * Shows the two switches for Zalo messages, for remote and on-site orders, and saves a change to
 * either. The settings come from znsSettingsProvider through an async view that calls buildData,
 * which keeps a copy in m_shown. A press goes to requestChange, which starts
 * saveZnsMessageSwitches as a detached task, and m_pending holds the wanted change until that task
 * is done. applySwitches works out both switches from m_shown and m_pending, so it has to run
 * after either one changes.
 */
#include "support/ui/ZnsSettingsCard.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "support/ZnsProviders.h"
#include "support/ZnsRepository.h"
#include "support/ui/ZnsTextViews.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/LabeledSwitch.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString feeSentence(const AppLocalizations &texts, qint64 unitFee)
{
    // The amount is filled in after the language is picked, so both sentences need the %1
    // placeholder.
    return pickText(texts,
                    QStringLiteral("Mỗi tin dùng số tin miễn phí của tháng trước, hết thì trừ %1 mỗi tin từ ví tin Zalo."),
                    QStringLiteral("Each message uses the month's free messages first, then %1 per message is taken "
                                   "from the Zalo message wallet."))
        .arg(formatMoney(unitFee));
}

QString notConnectedText(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Quoven chưa kết nối Zalo OA — bạn vẫn bật trước được, tin sẽ bắt đầu gửi khi kết "
                                   "nối xong."),
                    QStringLiteral("Quoven has not connected its Zalo OA yet. You can still turn this on now, and "
                                   "messages start once the connection is ready."));
}

}  // namespace

ZnsSettingsCard::ZnsSettingsCard(ProviderContainer &container, QWidget *parent)
    : ZnsCardFrame(QStringLiteral("zns-cai-dat"), parent)
    , m_container(&container)
{
    const AppLocalizations texts = appTextsOf(container);
    body()->addWidget(znsCardTitle(pickText(texts, QStringLiteral("Tin Zalo cho khách"),
                                            QStringLiteral("Zalo messages to customers"))));
    // The retry callback keeps this plain pointer and does not go through the card, so the
    // container must outlive the view.
    ProviderContainer *c = m_container;
    const QPointer<ZnsSettingsCard> self(this);
    // The view starts from the value read now, and bindAsyncValue below ties it to the provider,
    // so the invalidate after a save can reach it. The builder has to return a widget even when
    // the card is gone, hence the empty one.
    auto *view = asyncValueView<ZnsSettings>(
        container.read(znsSettingsProvider),
        [self](const ZnsSettings &settings, bool) -> QWidget * { return self ? self->buildData(settings) : new QWidget; },
        loadViewSettings(texts, znsAsyncSettings(texts, [] { return znsPlaceholderRows(2); }, [c] { c->invalidate(znsSettingsProvider); })));
    view->setObjectName(QStringLiteral("zns-cai-dat-view"));
    bindAsyncValue(view, container, znsSettingsProvider);
    body()->addWidget(view);
}

QWidget *ZnsSettingsCard::switchRow(const QString &title, const QString &description, const QString &key,
                                    ZnsSwitch which)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *words = new QVBoxLayout;
    words->setSpacing(4);
    QLabel *heading = wrappedLabel(title, appFont(14, 600), palette::ink);
    words->addWidget(heading);
    QLabel *detail = wrappedLabel(description, appFont(12.5), palette::muted);
    detail->setObjectName(key + QStringLiteral("-mo-ta"));
    words->addWidget(detail);
    line->addLayout(words, 1);
    const QPointer<ZnsSettingsCard> self(this);
    // The switch starts as off only provisionally; applySwitches sets its real value and enabled
    // state at the end of buildData.
    auto *toggle = new LabeledSwitch(
        false,
        [self, which](bool next) {
            if (self)
                self->requestChange(which, next);
        },
        title);
    toggle->setObjectName(key);
    line->addWidget(toggle, 0, Qt::AlignTop);
    (which == ZnsSwitch::onSite ? m_onSite : m_remote) = toggle;
    return row;
}

QWidget *ZnsSettingsCard::buildData(const ZnsSettings &settings)
{
    // Stored first, because applySwitches at the end of this method reads it and does nothing
    // without it.
    m_shown = settings;
    const AppLocalizations texts = appTextsOf(*m_container);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QString fee = feeSentence(texts, settings.unitFee);
    column->addWidget(switchRow(
        pickText(texts, QStringLiteral("Đơn đặt từ xa: tin xác nhận đơn"),
                 QStringLiteral("Remote orders: order confirmation message")),
        pickText(texts,
                 QStringLiteral("Mỗi đơn đặt từ xa nhận MỘT tin Zalo xác nhận đơn, kèm đường dẫn để khách tự theo dõi đơn."),
                 QStringLiteral("Every remote order gets ONE Zalo message confirming the order, with a link the "
                                "customer can use to track it."))
            + QLatin1Char(' ') + fee,
        QStringLiteral("zns-cong-tac"), ZnsSwitch::remote));
    // The notice only informs. Whether a switch can be used is decided by znsSwitchEnabled, not by
    // this branch.
    if (!settings.platformReady)
        column->addWidget(znsNoticeBox(QStringLiteral("zns-chua-ket-noi"), notConnectedText(texts)));
    column->addWidget(new HairlineDivider);
    column->addWidget(switchRow(
        pickText(texts, QStringLiteral("Đơn tại chỗ: báo khách khi món xong (quán nhận tại quầy)"),
                 QStringLiteral("On-site orders: tell the customer when the food is ready (counter pickup)")),
        pickText(texts,
                 QStringLiteral("Khách tại chỗ được mời (không bắt buộc) chia sẻ số Zalo khi đặt món; ai chia sẻ sẽ "
                                "nhận tin khi món xong."),
                 QStringLiteral("On-site customers are invited (optional) to share their Zalo phone number when "
                                "ordering. Those who share it get a message when the food is ready."))
            + QLatin1Char(' ') + fee,
        QStringLiteral("zns-cong-tac-tai-cho"), ZnsSwitch::onSite));
    if (!settings.pickupAtCounter)
        column->addWidget(znsNoticeBox(
            QStringLiteral("zns-tai-cho-khoa"),
            pickText(texts, QStringLiteral("Chỉ dùng được khi quán nhận món tại quầy — đổi ở mục Hình thức nhận món."),
                     QStringLiteral("Only available when the store hands out food at the counter. Change it under "
                                    "Pickup mode."))));
    if (!settings.onSitePlatformReady)
        column->addWidget(znsNoticeBox(QStringLiteral("zns-tai-cho-chua-ket-noi"), notConnectedText(texts)));
    // The line needs both the time and the name, and is left out if either is absent. Both go into
    // one arg call, so a name that happens to contain "%2" is not itself filled in.
    if (settings.updatedAt && !settings.updatedByName.isEmpty()) {
        QLabel *updated = wrappedLabel(pickText(texts, QStringLiteral("Đổi lần cuối bởi %1 lúc %2"),
                                                QStringLiteral("Last changed by %1 at %2"))
                                           .arg(settings.updatedByName, znsTimeText(settings.updatedAt, true)),
                                       appFont(12), palette::muted);
        updated->setObjectName(QStringLiteral("zns-cap-nhat"));
        column->addWidget(updated);
    }
    // Runs after both rows exist. If the face is rebuilt during a save, m_pending is still set, so
    // the new switches take up the pending state too.
    applySwitches();
    return face;
}

void ZnsSettingsCard::applySwitches()
{
    if (!m_shown)
        return;
    for (const ZnsSwitch which : {ZnsSwitch::remote, ZnsSwitch::onSite}) {
        LabeledSwitch *toggle = which == ZnsSwitch::onSite ? m_onSite.data() : m_remote.data();
        // A switch can be absent before the first data arrives or after its face was destroyed,
        // which clears the weak pointer.
        if (!toggle)
            continue;
        toggle->setValue(znsSwitchValue(*m_shown, which, m_pending));
        toggle->setEnabled(znsSwitchEnabled(*m_shown, which, m_pending));
    }
}

void ZnsSettingsCard::setPending(std::optional<ZnsPendingChange> pending)
{
    m_pending = pending;
    applySwitches();
}

void ZnsSettingsCard::requestChange(ZnsSwitch which, bool value)
{
    // One pending change blocks both switches, so two saves from this card never overlap. m_shown
    // is tested before it is dereferenced.
    if (m_pending || !m_shown || !znsSwitchEnabled(*m_shown, which, m_pending)) {
        applySwitches();  // the press already moved the knob: put it back
        return;
    }
    const QPointer<ZnsSettingsCard> self(this);
    ProviderContainer *c = m_container;
    const bool onSite = which == ZnsSwitch::onSite;
    // The task is a free function and gets the card as a weak pointer, since the card may be
    // destroyed while the request runs. The coroutine copies its parameters into its own frame, so
    // it does not depend on this lambda staying alive.
    runDetached([self, c, value, onSite]() { return saveZnsMessageSwitches(self, c, value, onSite); },
                QStringLiteral("[zns] đổi công tắc tin Zalo"));
}

QCoro::Task<> saveZnsMessageSwitches(QPointer<ZnsSettingsCard> card, ProviderContainer *container, bool value,
                                     bool onSite)
{
    // Taken before the first suspension. After it, only this token can tell whether the raw
    // container pointer may still be used.
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    const ZnsSwitch which = onSite ? ZnsSwitch::onSite : ZnsSwitch::remote;
    // Set before the request starts, so that further presses are refused from this moment on.
    if (card)
        card->setPending(ZnsPendingChange{value, which});
    // The shared pointer keeps the repository alive across the await, and the store id is fixed
    // here, so a change of store during the request does not redirect it.
    const std::shared_ptr<ZnsRepository> repository = container->read(znsRepositoryProvider);
    const QString storeId = container->read(currentStoreIdProvider);
    std::exception_ptr failure;
    try {
        co_await repository->putZnsSettings(storeId, which, value);
    } catch (const HttpFailure &) {
        // A coroutine cannot await inside a catch handler, so the failure is kept and its dialog
        // shown further down.
        failure = std::current_exception();
    } catch (...) {
        // Not a request failure: the switches must not stay locked while
        // the runner logs it.
        if (card)
            card->setPending(std::nullopt);
        // Rethrowing skips both the reload and the dialog, so the switches fall back to the
        // settings last loaded.
        throw;
    }
    if (alive.expired())
        co_return;
    // Only a successful save reloads the settings. After a failure m_shown still has the old
    // values, and clearing the pending change brings the switches back to them.
    if (!failure)
        container->invalidate(znsSettingsProvider);
    if (card) {
        const std::optional<QString> sentence =
            failure ? std::optional<QString>(friendlyError(failure, texts)) : std::nullopt;
        // The dialog needs a widget as its context, so nothing is shown when the card has gone.
        QWidget *context = card.data();
        co_await showResultDialog(context, texts, !failure, sentence);
    }
    // The card is checked again because it may have been destroyed while the dialog was awaited.
    // The switches therefore stay locked until the dialog is finished.
    if (card)
        card->setPending(std::nullopt);
}

}  // namespace quoven
