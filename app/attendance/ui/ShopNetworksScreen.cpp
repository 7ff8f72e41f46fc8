/*
 * Shows the store's networks and runs the writes that confirm or remove them. The list comes from
 * attendanceNetworksProvider; buildStatus turns each loaded status into a new face, with buildRow
 * for its networks. Both confirmations, and a removal once it is agreed to, go through
 * runNetworkAction, which marks the card busy and starts networkActionFlow detached. That flow
 * sends the write, invalidates the provider so the list reloads, shows the result and ends the
 * busy state. A write can outlast the screen and the container, so the flow checks that each still
 * exists before using it after a wait.
 */
#include "attendance/ui/ShopNetworksScreen.h"

#include "store/AttendanceNetworks.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/time/StoreClock.h"
#include "store/StoreRepository.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/ClampedLabel.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Brand.h"
#include "ui/IconTextButton.h"
#include "ui/Icons.h"
#include "ui/theme/TypeRamp.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// An address as shown: a long one (IPv6) has no space to wrap at, so a
// break may fall after each colon instead of the address being cut off.
QString wrappableAddress(const QString &ip)
{
    QString shown = ip;
    // U+200B is a zero-width space: "fe80::1" gets two invisible break points, while an IPv4
    // address stays as it is. The result is for display only; the buttons must pass on the plain
    // address, since the extra characters would make it a different string.
    shown.replace(u':', QStringLiteral(":\u200B"));
    return shown;
}

QLabel *networksGreyLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, 13, 400, palette::muted, parent);
    label->setWordWrap(true);
    return label;
}

StatusChip *networkChipFor(const AttendanceNetwork &network, const AppLocalizations &t, QWidget *parent)
{
    // This test comes first, so a network confirmed by the owner still shows as unusable when its
    // address can't be used. After that, any source other than "owner" counts as learned.
    if (!network.usable)
        return new StatusChip(pickText(t, QStringLiteral("Không dùng được"), QStringLiteral("Unusable")),
                              ChipTone::destructive, std::nullopt, true, parent);
    if (network.source == u"owner")
        return new StatusChip(pickText(t, QStringLiteral("Đã xác nhận"), QStringLiteral("Confirmed")),
                              ChipTone::success, std::nullopt, true, parent);
    return new StatusChip(pickText(t, QStringLiteral("Tự học"), QStringLiteral("Learned")), ChipTone::warning,
                          std::nullopt, true, parent);
}

// The parameters are taken by value because a coroutine's frame keeps its own copies, while
// references could dangle once the caller has returned. The closure in `call` therefore lives
// until its write has ended, and `texts` can be used without the container.
QCoro::Task<> networkActionFlow(QPointer<ShopNetworksScreen> screen, ProviderContainer *container,
                                AppLocalizations texts, ShopNetworksScreen::NetworkCall call, std::function<void()> done)
{
    // The write may end after a sign-out took the container down.
    const std::weak_ptr<bool> alive = container->aliveToken();
    // The outcome is kept in these two variables because co_await isn't allowed inside a catch
    // block; the dialogs have to wait until after it.
    bool ok = false;
    QString failure;
    try {
        const std::shared_ptr<StoreRepository> repository = container->read(storeRepositoryProvider);
        const QString storeId = container->read(currentStoreIdProvider);
        QCoro::Task<> sent = call(repository, storeId);
        co_await std::move(sent);
        // The container is a plain pointer here, so the token must be checked after the wait and
        // before the pointer is used. The screen isn't needed for this step: the list is refreshed
        // even if the card has been closed meanwhile.
        if (!alive.expired())
            container->invalidate(attendanceNetworksProvider);
        ok = true;
    } catch (...) {
        failure = friendlyError(std::current_exception(), texts);
    }
    // The dialog needs the screen, and after a sign-out there is no point of return for its
    // result, so both must still be there; otherwise the outcome is dropped without a message.
    if (screen && !alive.expired()) {
        if (ok)
            co_await showResultDialog(screen, texts, true);
        else
            co_await showResultDialog(screen, texts, false, failure);
    }
    // The screen is checked again because it may have been destroyed while the dialog was awaited.
    // Calling `done` last keeps the write buttons disabled through that wait too.
    if (screen)
        done();
}

// Asks first and starts the write only after a yes. The card isn't busy while the question is
// open, so another write may begin meanwhile; runNetworkAction then ignores this one.
QCoro::Task<> removeAfterYes(QPointer<ShopNetworksScreen> screen, AppLocalizations texts, QString id, QString ip)
{
    const bool yes = co_await showConfirmDialog(
        screen, texts, pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Remove")),
        pickText(texts, QStringLiteral("Xoá mạng %1 khỏi danh sách?"), QStringLiteral("Remove network %1 from the list?"))
            .arg(ip),
        std::nullopt, true);
    // The screen may have gone while the question was open, and the next step calls a method on
    // it.
    if (!yes || !screen)
        co_return;
    screen->runNetworkAction([id](std::shared_ptr<StoreRepository> repository, QString storeId) {
        return removeNetwork(std::move(repository), std::move(storeId), id);
    });
}

}  // namespace

ShopNetworksScreen::ShopNetworksScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("shopNetworks"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(pickText(t, QStringLiteral("Mạng của quán"), QStringLiteral("Shop networks")), 15, 700,
                                 palette::ink, this));
    column->addWidget(networksGreyLine(
        pickText(t, QStringLiteral("Các mạng được coi là “tại quán”. Dùng cho cổng chỉ-đặt-tại-quán và cho việc vào ca."),
                 QStringLiteral("Networks treated as “at the shop”. Used by the on-site ordering gate and by clock-in.")),
        this));
    AsyncViewSettings settings;
    settings.padding = 8;
    ProviderContainer *c = &container;
    // The texts are looked up when an error is shown rather than captured here, so the message
    // follows the language in use at that moment.
    settings.errorText = [c](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, appTextsOf(*c));
    };
    settings.onRetry = [c] { c->invalidate(attendanceNetworksProvider); };
    // The view starts from the provider's present value; the bindAsyncValue call below makes it
    // follow later ones, including the reload after a write.
    m_view = asyncValueView<AttendanceNetworkStatus>(
        container.read(attendanceNetworksProvider),
        [this](const AttendanceNetworkStatus &status, bool) { return buildStatus(status); },
        loadViewSettings(t, settings), this);
    column->addWidget(m_view);
    column->addStretch(1);
    bindAsyncValue(m_view, container, attendanceNetworksProvider);
}

// Builds the whole face anew from one status, so nothing kept in its widgets survives a reload.
// State that must last, such as m_busy, belongs to the screen and is applied again here. The face
// is returned without a parent for the view to place.
QWidget *ShopNetworksScreen::buildStatus(const AttendanceNetworkStatus &status)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The warning depends on this flag alone, not on the rows, so it can appear above a list that
    // isn't empty.
    if (!status.gateEffective) {
        AppNoticeBanner::Settings notice;
        notice.tone = AppNoticeTone::warning;
        notice.key = QStringLiteral("networkGateOff");
        notice.message = pickText(
            t,
            QStringLiteral("Chưa xác nhận mạng nào nên cổng “chỉ đặt tại quán” chưa chặn được ai. Hãy xác nhận mạng quán."),
            QStringLiteral("No network is confirmed, so the “on-site ordering only” gate is not blocking anyone. Confirm your shop network."));
        column->addWidget(new AppNoticeBanner(notice, face));
    }
    if (status.networks.isEmpty()) {
        column->addWidget(networksGreyLine(
            pickText(t, QStringLiteral("Chưa có mạng nào. Hãy mở trang này khi đang ở quán rồi bấm “Xác nhận mạng tôi đang dùng”."),
                     QStringLiteral("No networks yet. Open this page while at the shop and tap “Confirm the network I'm on”.")),
            face));
    }
    for (const AttendanceNetwork &network : status.networks)
        column->addWidget(buildRow(network, face));
    // With no client address, both the address line and the notice about a private address are
    // left out; the confirm button below is decided separately.
    if (!status.clientIp.isEmpty()) {
        column->addWidget(networksGreyLine(pickText(t, QStringLiteral("Bạn đang truy cập từ "), QStringLiteral("You are connecting from "))
                                               + wrappableAddress(status.clientIp),
                                           face));
        if (!status.clientIpUsable) {
            AppNoticeBanner::Settings notice;
            notice.tone = AppNoticeTone::warning;
            notice.key = QStringLiteral("privateAddress");
            notice.message = pickText(
                t,
                QStringLiteral("Đường mạng bạn đang dùng là mạng nội bộ nên không dùng để xác minh vị trí được. Hãy mở trang này khi đang ngồi ở quán và dùng Wi-Fi của quán."),
                QStringLiteral("You are on a private network address, so it cannot be used to verify location. Open this page while you are at the shop and on the shop Wi-Fi."));
            column->addWidget(new AppNoticeBanner(notice, face));
        }
    }
    // Once the status already covers the user's present network there is nothing to confirm, so
    // the button is left out rather than disabled.
    if (!isClientNetworkKnown(status)) {
        auto *confirm = new SecondaryButton(
            pickText(t, QStringLiteral("Xác nhận mạng tôi đang dùng"), QStringLiteral("Confirm the network I'm on")),
            [this] { confirmCurrentNetwork(); }, face);
        confirm->setObjectName(QStringLiteral("confirmCurrentNetwork"));
        // The property does two jobs for setBusy: its presence marks a button that starts a write,
        // and its value says whether the button may be enabled when idle. With an unusable address
        // it is false, so the button stays disabled after another write ends.
        confirm->setProperty("usableAddress", status.clientIpUsable);
        // m_busy is included because the reload after a successful write can rebuild the face
        // before the busy state ends; without it the new button would accept taps too early.
        confirm->setEnabled(!m_busy && status.clientIpUsable);
        column->addWidget(confirm, 0, Qt::AlignLeft);
    }
    return face;
}

QWidget *ShopNetworksScreen::buildRow(const AttendanceNetwork &network, QWidget *parent)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("networkRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    // A long address wraps, up to three lines (the last ending in an
    // ellipsis), and the row is as high as the lines it draws at its width:
    // the clamped label answers its height for every width itself, which a
    // plain wrapped label stops doing once its size policy is set again.
    auto *ip = new ClampedLabel(wrappableAddress(network.ip), appFont(14, 600), palette::ink, 3, row);
    ip->setObjectName(QStringLiteral("networkIp"));
    head->addWidget(ip, 1);
    head->addWidget(networkChipFor(network, t, row));
    head->addStretch(1);
    left->addLayout(head);
    if (!network.label.isEmpty()) {
        auto *label = new ElidedLabel(network.label, appFont(13, 400), palette::muted, row);
        label->setObjectName(QStringLiteral("networkLabel"));
        left->addWidget(label);
    }
    if (network.seenAt)
        left->addWidget(networksGreyLine(pickText(t, QStringLiteral("Thấy lần cuối: "), QStringLiteral("Last seen: "))
                                             + formatStoreTime(*network.seenAt, QStringLiteral("HH:mm dd/MM")),
                                         row));
    // Uses the same test as the chip, so the note and the Confirm button go with every source
    // other than "owner". Whether the address is usable changes only the chip.
    const bool learned = network.source != u"owner";
    if (learned) {
        QLabel *note = plainLabel(
            pickText(t, QStringLiteral("Học được từ một lần vào ca hợp lệ. Sẽ tự hết hạn sau ~20 giờ nếu không xác nhận."),
                     QStringLiteral("Learned from a verified clock-in. Expires in about 20 hours unless you confirm it.")),
            12, 500, noticeToneColours(AppNoticeTone::warning).text, row);
        note->setWordWrap(true);
        left->addWidget(note);
    }
    line->addLayout(left, 1);
    if (learned) {
        // The address is copied into the closure, as `network` is a reference into the status
        // being drawn and may not last until the tap.
        auto *confirm = new SecondaryButton(pickText(t, QStringLiteral("Xác nhận"), QStringLiteral("Confirm")),
                                            [this, ip = network.ip] { confirmLearnedNetwork(ip); }, row);
        confirm->setObjectName(QStringLiteral("confirmNetwork"));
        confirm->setProperty("usableAddress", true);
        confirm->setEnabled(!m_busy);
        line->addWidget(confirm, 0, Qt::AlignTop);
    }
    auto *remove = new IconTextButton(QStringLiteral("delete_forever"), pickText(t, QStringLiteral("Xoá"), QStringLiteral("Remove")),
                                      [this, id = network.id, ip = network.ip] { askToRemoveNetwork(id, ip); }, 18, 44,
                                      row);
    remove->setColour(palette::errorText);
    remove->setObjectName(QStringLiteral("removeNetwork"));
    // Removing doesn't depend on the address being usable, so the value is fixed at true; setting
    // it still matters, since setBusy skips buttons without the property.
    remove->setProperty("usableAddress", true);
    remove->setEnabled(!m_busy);
    line->addWidget(remove, 0, Qt::AlignTop);
    return row;
}

void ShopNetworksScreen::confirmLearnedNetwork(const QString &ip)
{
    runNetworkAction([ip](std::shared_ptr<StoreRepository> repository, QString storeId) {
        return confirmNetwork(std::move(repository), std::move(storeId), ip);
    });
}

void ShopNetworksScreen::askToRemoveNetwork(const QString &id, const QString &ip)
{
    // Without this check the user could answer a question whose yes runNetworkAction would then
    // ignore.
    if (m_busy)
        return;
    // The closure holds a QPointer and copies, so the question can outlive this call and even the
    // screen.
    runDetached([self = QPointer<ShopNetworksScreen>(this), texts = appTextsOf(m_container), id, ip]() {
        return removeAfterYes(self, texts, id, ip);
    }, QStringLiteral("[attendance] xoá mạng"));
}

void ShopNetworksScreen::confirmCurrentNetwork()
{
    const AsyncValue<AttendanceNetworkStatus> value = m_container.read(attendanceNetworksProvider);
    // The method is public and can be called without the button, so the address is checked here as
    // well. Only a loaded status that reports an unusable address stops it; while no value is
    // there yet, the write goes ahead.
    if (value.value && !value.value->clientIpUsable)
        return;
    // No address is passed, unlike in confirmLearnedNetwork, because this call is about the
    // connection in use and not about a listed row.
    runNetworkAction([](std::shared_ptr<StoreRepository> repository, QString storeId) {
        return confirmNetwork(std::move(repository), std::move(storeId));
    });
}

void ShopNetworksScreen::runNetworkAction(NetworkCall call)
{
    if (m_busy)
        return;
    // Set before the flow starts, so a second tap is already turned away by the check above. From
    // here on the flow must reach `done`, or the card would stay busy.
    setBusy(true);
    QPointer<ShopNetworksScreen> self(this);
    ProviderContainer *container = &m_container;
    const AppLocalizations texts = appTextsOf(m_container);
    const auto done = [self] {
        if (self)
            self->setBusy(false);
    };
    runDetached([self, container, texts, call, done]() { return networkActionFlow(self, container, texts, call, done); },
                QStringLiteral("[attendance] ghi mạng của quán"));
}

// Looks the buttons up at each call instead of keeping pointers, because a reload replaces them. A
// write that began with three buttons may end with four, and all four are enabled according to
// their property. Buttons without the property are left alone, so a new write button needs it set
// in order to follow the busy state.
void ShopNetworksScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (PressScaleButton *button : findChildren<PressScaleButton *>()) {
        if (button->property("usableAddress").isValid())
            button->setEnabled(!busy && button->property("usableAddress").toBool());
    }
}

}  // namespace quoven
