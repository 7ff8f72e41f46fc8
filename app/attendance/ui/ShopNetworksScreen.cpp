#include "attendance/ui/ShopNetworksScreen.h"

#include "attendance/AttendanceNetworks.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/StoreRepository.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

QLabel *networksGreyLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, 13, 400, palette::muted, parent);
    label->setWordWrap(true);
    return label;
}

StatusChip *networkChipFor(const AttendanceNetwork &network, const AppLocalizations &t, QWidget *parent)
{
    if (!network.usable)
        return new StatusChip(pickText(t, QStringLiteral("Không dùng được"), QStringLiteral("Unusable")),
                              ChipTone::destructive, std::nullopt, true, parent);
    if (network.source == u"owner")
        return new StatusChip(pickText(t, QStringLiteral("Đã xác nhận"), QStringLiteral("Confirmed")),
                              ChipTone::success, std::nullopt, true, parent);
    return new StatusChip(pickText(t, QStringLiteral("Tự học"), QStringLiteral("Learned")), ChipTone::warning,
                          std::nullopt, true, parent);
}

QCoro::Task<> confirmCurrentNetworkFlow(QPointer<ShopNetworksScreen> screen, ProviderContainer *container,
                                        AppLocalizations texts, std::function<void()> done)
{
    bool ok = false;
    QString failure;
    try {
        co_await confirmNetwork(container->read(storeRepositoryProvider), container->read(currentStoreIdProvider));
        container->invalidate(attendanceNetworksProvider);
        ok = true;
    } catch (...) {
        failure = friendlyError(std::current_exception(), texts);
    }
    if (screen) {
        if (ok)
            co_await showResultDialog(screen, texts, true);
        else
            co_await showResultDialog(screen, texts, false, failure);
    }
    if (screen)
        done();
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
    settings.errorText = [c](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, appTextsOf(*c));
    };
    settings.onRetry = [c] { c->invalidate(attendanceNetworksProvider); };
    m_view = asyncValueView<AttendanceNetworkStatus>(
        container.read(attendanceNetworksProvider),
        [this](const AttendanceNetworkStatus &status, bool) { return buildStatus(status); },
        pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")),
        pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…")),
        settings, this);
    column->addWidget(m_view);
    bindAsyncValue(m_view, container, attendanceNetworksProvider);
}

QWidget *ShopNetworksScreen::buildStatus(const AttendanceNetworkStatus &status)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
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
    for (const AttendanceNetwork &network : status.networks) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *ip = plainLabel(network.ip, 14, 600, palette::ink, face);
        ip->setObjectName(QStringLiteral("networkIp"));
        row->addWidget(ip);
        row->addWidget(networkChipFor(network, t, face));
        if (!network.label.isEmpty())
            row->addWidget(networksGreyLine(network.label, face), 1);
        else
            row->addStretch(1);
        column->addLayout(row);
    }
    if (!status.clientIp.isEmpty()) {
        column->addWidget(networksGreyLine(pickText(t, QStringLiteral("Bạn đang truy cập từ "), QStringLiteral("You are connecting from "))
                                               + status.clientIp,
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
    if (!isClientNetworkKnown(status)) {
        auto *confirm = new SecondaryButton(
            pickText(t, QStringLiteral("Xác nhận mạng tôi đang dùng"), QStringLiteral("Confirm the network I'm on")),
            [this] { confirmCurrentNetwork(); }, face);
        confirm->setObjectName(QStringLiteral("confirmCurrentNetwork"));
        confirm->setProperty("usableAddress", status.clientIpUsable);
        confirm->setEnabled(!m_busy && status.clientIpUsable);
        column->addWidget(confirm, 0, Qt::AlignLeft);
    }
    return face;
}

void ShopNetworksScreen::confirmCurrentNetwork()
{
    if (m_busy)
        return;
    const AsyncValue<AttendanceNetworkStatus> value = m_container.read(attendanceNetworksProvider);
    if (value.value && !value.value->clientIpUsable)
        return;
    setBusy(true);
    QPointer<ShopNetworksScreen> self(this);
    ProviderContainer *container = &m_container;
    const AppLocalizations texts = appTextsOf(m_container);
    const auto done = [self] {
        if (self)
            self->setBusy(false);
    };
    runDetached([self, container, texts, done]() { return confirmCurrentNetworkFlow(self, container, texts, done); },
                QStringLiteral("[attendance] xác nhận mạng"));
}

void ShopNetworksScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (ContentButton *button : findChildren<ContentButton *>(QStringLiteral("confirmCurrentNetwork")))
        button->setEnabled(!busy && button->property("usableAddress").toBool());
}

}  // namespace quoven
