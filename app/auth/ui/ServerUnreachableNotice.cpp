/*
 * Shows a warning banner while the server counts as unreachable and keeps probing for its return.
 * Each change of reachability calls render, which rebuilds the banner and starts or stops the
 * timer. A timer tick invalidates the support contact so that it is requested again, and an answer
 * that changes the reachability leads back to render, which hides the notice.
 */
#include "auth/ui/ServerUnreachableNotice.h"

#include "core/net/ServerReachability.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "support/SupportContactProvider.h"
#include "ui/AppNoticeBanner.h"

#include <QVBoxLayout>

namespace quoven {

ServerUnreachableNotice::ServerUnreachableNotice(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_probe(appClock().createTimer(this))
{
    setObjectName(QStringLiteral("login-server-unreachable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The support contact is the page's own question to the server: asking
    // it again both tests the way back and fills the card once it answers.
    connect(m_probe, &ClockTimer::timeout, this, [this] { m_container.invalidate(supportContactProvider); });
    watch(this, container, serverReachabilityProvider, [this](ServerReachability) { render(); });
}

void ServerUnreachableNotice::render()
{
    const bool unreachable = m_container.read(serverReachabilityProvider) == ServerReachability::unreachable;
    // Deleting the old body also removes it from the layout. The pointer is cleared because the
    // next render deletes it again, and deleting null does nothing.
    delete m_body;
    m_body = nullptr;
    setVisible(unreachable);
    if (!unreachable) {
        m_probe->stop();
        return;
    }
    // A running timer is left alone, so a further render while unreachable does not push the next
    // probe back.
    if (!m_probe->isActive())
        m_probe->start(std::chrono::seconds(probeSeconds));
    const AppLocalizations texts = appTextsOf(m_container);
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 14, 0, 0);
    column->addWidget(new AppNoticeBanner(
        noticeSettings(pickText(texts,
                                QStringLiteral("Chưa kết nối được máy chủ Quoven. Kiểm tra mạng; ứng dụng tự thử lại."),
                                QStringLiteral("Cannot reach the Quoven server. Check your connection; the app keeps "
                                               "trying.")),
                       AppNoticeTone::warning, QStringLiteral("login-server-unreachable-banner")),
        m_body));
    layout()->addWidget(m_body);
}

}  // namespace quoven
