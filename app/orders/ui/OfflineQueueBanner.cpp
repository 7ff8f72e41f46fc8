/*
 * Shows how the offline orders of the current store stand, in a tinted strip with a sync and a
 * view button. Changes of the queue, the store, the system status or the language all lead to
 * render, which reads the four afresh and sets text, tone and buttons together. The tone it stores
 * is what paintEvent draws with. The buttons hand over to the coroutine and the dialog that do the
 * real work.
 */
#include "orders/ui/OfflineQueueBanner.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "orders/OfflineQueueTexts.h"
#include "orders/ui/OfflineQueueDialog.h"
#include "support/SystemStatusHolder.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Icons.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace quoven {

namespace {

const QColor offlineBannerWarningTone{0xCA, 0x8A, 0x04};
const QColor offlineBannerInfoTone{0x25, 0x63, 0xEB};

bool offlineBannerOrderingPaused(const SystemStatus &status)
{
    return status.orderingPaused();
}

}  // namespace

OfflineQueueBanner::OfflineQueueBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("offline-queue-banner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(20, 20);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    m_text = wrappedLabel(QString(), appFont(13, 500), palette::ink, this);
    m_text->setObjectName(QStringLiteral("offline-queue-banner-text"));
    row->addWidget(m_text, 1);
    ProviderContainer *c = &container;
    QPointer<OfflineQueueBanner> self(this);
    // The sync runs as a detached task that may outlast the banner, so the banner goes along as a
    // guarded pointer and is tested again when the task starts.
    m_sync = new SecondaryButton(QString(), [c, self] {
        if (!self)
            return;
        QPointer<QWidget> from(self.data());
        runDetached([c, from]() -> QCoro::Task<> {
            if (from)
                co_await syncOfflineOrdersNow(from, *c);
        }, QStringLiteral("[ban-ngoai-tuyen] gửi lại từ băng báo"));
    }, this);
    m_sync->setObjectName(QStringLiteral("offline-queue-sync"));
    row->addWidget(m_sync, 0, Qt::AlignVCenter);
    m_view = new SecondaryButton(QString(), [c, self] {
        if (self)
            openOfflineQueueDialog(self, *c);
    }, this);
    m_view->setObjectName(QStringLiteral("offline-queue-view"));
    row->addWidget(m_view, 0, Qt::AlignVCenter);

    // The callbacks ignore the value they are given and let render read everything again, so the
    // strip is not built from a mix of old and new inputs.
    watch(this, container, offlineOrderQueueProvider, [this](const OfflineQueueState &) { render(); });
    watch(this, container, currentStoreIdProvider, [this](const QString &) { render(); });
    watch(this, container, systemStatusProvider, [this](const SystemStatus &) { render(); });
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { render(); });
}

// isHidden tells whether the banner itself was hidden, so the text is still reported when only a
// parent page is out of view.
QString OfflineQueueBanner::shownText() const
{
    return isHidden() ? QString() : m_text->text();
}

// An empty text means there is nothing to say: the strip hides and the rest is skipped, so m_warns
// and m_tone keep their former values until a text comes back.
void OfflineQueueBanner::render()
{
    const OfflineQueueState state = m_container.read(offlineOrderQueueProvider);
    const QString storeId = m_container.read(currentStoreIdProvider);
    const bool paused = offlineBannerOrderingPaused(m_container.read(systemStatusProvider));
    const AppLocalizations t = appTextsOf(m_container);
    const int waiting = pendingCountForStore(state, storeId);
    const int rejected = rejectedCountForStore(state, storeId);
    const QString text = offlineQueueBannerText(state, storeId, paused, t);
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_warns = offlineQueueBannerWarns(state, storeId);
    m_tone = m_warns ? offlineBannerWarningTone : offlineBannerInfoTone;
    m_icon->setVisible(m_warns);
    m_icon->setPixmap(appIconPixmap(AppIcon::warning, 20, m_tone, devicePixelRatioF()));
    m_text->setText(text);
    // Sync is offered for waiting orders, and also with none waiting while the state is offline.
    // With 0 waiting, 2 rejected and the server reachable, only the view button shows.
    m_sync->setVisible(waiting > 0 || state.offline);
    m_sync->setText(state.sending ? pickText(t, QStringLiteral("Đang gửi…"), QStringLiteral("Syncing…"))
                                  : pickText(t, QStringLiteral("Gửi lại"), QStringLiteral("Sync now")));
    // Switched off during a send, so that a press here cannot start a second one.
    m_sync->setEnabled(!state.sending);
    m_view->setVisible(waiting > 0 || rejected > 0);
    m_view->setText(pickText(t, QStringLiteral("Xem đơn chờ"), QStringLiteral("View queue")));
    show();
    // A strip already on show is not repainted by show(), so a new tone needs this call.
    update();
}

// The outline is one unit wide and centred on its path, so the rectangle is drawn in by half a
// unit to keep the stroke whole inside the widget. A 400 by 60 strip is outlined from 0.5, 0.5 to
// 399.5, 59.5.
void OfflineQueueBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::blend(palette::white, palette::withOpacity(m_tone, 0.45)), 1));
    p.setBrush(palette::blend(palette::white, palette::withOpacity(m_tone, 0.10)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace quoven
