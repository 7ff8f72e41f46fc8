/*
 * Stacks the pause banner, one notice and the staff-call slot in a column. A change of the system
 * status or the language runs rebuild(), which replaces both banners, while setOnTables(),
 * setStaffCallCards() and staffCallCardsChanged() concern the slot alone. All of these paths end
 * in updateVisibility(), which opens or closes the slot and the whole strip.
 */
#include "shell/home/ShellAttentionArea.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "support/SystemStatusHolder.h"
#include "support/ui/SystemNoticeBanners.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

ShellAttentionArea::ShellAttentionArea(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
    , m_staffSlot(new QWidget(this))
    , m_staffLayout(new QVBoxLayout(m_staffSlot))
{
    setObjectName(QStringLiteral("shellAttentionArea"));
    m_layout->setContentsMargins(16, 8, 16, 0);
    m_layout->setSpacing(8);
    m_staffSlot->setObjectName(QStringLiteral("staffCallSlot"));
    m_staffLayout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_staffSlot);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const auto again = [this](const auto &) { rebuild(); };
    listenWhileAlive(this, container, systemStatusProvider, again);
    listenWhileAlive(this, container, appLocalizationsProvider, again);
    rebuild();
}

void ShellAttentionArea::setOnTables(bool onTables)
{
    if (m_onTables == onTables)
        return;
    m_onTables = onTables;
    updateVisibility();
}

void ShellAttentionArea::setStaffCallCards(QWidget *cards)
{
    if (m_staffCards == cards)
        return;
    // The area owns the cards it was given: the earlier widget is deleted here, and the new one
    // becomes a child of the slot.
    if (m_staffCards) {
        m_staffLayout->removeWidget(m_staffCards);
        m_staffCards->deleteLater();
    }
    m_staffCards = cards;
    if (cards) {
        cards->setParent(m_staffSlot);
        m_staffLayout->addWidget(cards);
    }
    updateVisibility();
}

void ShellAttentionArea::rebuild()
{
    const SystemStatus status = m_container.read(systemStatusProvider);
    for (QWidget *old : {m_pause, m_notice}) {
        if (old) {
            m_layout->removeWidget(old);
            // deleteLater() waits for the event loop, so the old banner is hidden now and cannot
            // show beside its replacement.
            old->hide();
            old->deleteLater();
        }
    }
    m_pause = nullptr;
    m_notice = nullptr;
    if (status.orderingPause) {
        m_pause = makeOrderingPausedBanner(m_container, *status.orderingPause, this);
        m_layout->insertWidget(0, m_pause);
    }
    const QDateTime now = serverNow(status, appClock().now());
    const QList<SystemNotice> visible = filterVisibleNotices(status.notices, now, status.hiddenKeys);
    if (!visible.isEmpty()) {
        const SystemNotice shown = visible.first();
        ProviderContainer *container = &m_container;
        QPointer<ShellAttentionArea> self(this);
        auto hide = [container, shown] { container->notifier(systemStatusProvider).hideSystemNotice(shown); };
        // The number passed is the count of notices not shown: with three visible, the first is
        // shown and 2 is passed.
        m_notice = makeSystemNoticeCarousel(m_container, shown, now, std::move(hide), int(visible.size()) - 1, this);
        // The pause banner holds index 0 when there is one, so the notice goes to 1, else to 0;
        // the staff slot stays last either way.
        m_layout->insertWidget(m_pause ? 1 : 0, m_notice);
    }
    updateVisibility();
}

void ShellAttentionArea::updateVisibility()
{
    // An empty list of calls keeps the slot closed; off the table pages it
    // stays closed whatever it holds.
    const bool calls = m_onTables && m_staffCards && m_staffCards->layout() && m_staffCards->layout()->count() > 0;
    m_staffSlot->setVisible(calls);
    const bool any = m_pause || m_notice || calls;
    m_layout->setContentsMargins(16, any ? 8 : 0, 16, 0);
    setVisible(any);
}

}  // namespace quoven
