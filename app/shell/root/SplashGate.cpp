/*
 * Shows a splash page for as long as the sign-in status is unknown and the wrapped child
 * afterwards. The gate watches authStatusProvider and switches a stacked layout between the two.
 * The splash is built when needed and discarded once the status is known.
 */
#include "shell/root/SplashGate.h"

#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/Brand.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

SplashPage::SplashPage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splashPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new BrandMark(56, false, this), 0, Qt::AlignHCenter);
    layout->addWidget(new BrandWordmark(28, false, this), 0, Qt::AlignHCenter);
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setText(pickText(appTextsOf(container), QStringLiteral("Đang mở Quoven…"), QStringLiteral("Opening Quoven…")));
    layout->addWidget(label);
    layout->addStretch();
}

SplashGate::SplashGate(ProviderContainer &container, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
    , m_child(child)
{
    setObjectName(QStringLiteral("splashGate"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The child is placed before the watch starts, because the watch also reports the current
    // status and may switch to the child straight away. Adding it makes the gate its parent.
    if (child)
        m_layout->addWidget(child);
    ProviderContainer *c = &container;
    watch(this, container, authStatusProvider, [this, c](AuthStatus status) {
        if (status == AuthStatus::unknown) {
            // Repeated unknown reports reuse the splash that is already there.
            if (!m_splash) {
                m_splash = new SplashPage(*c, this);
                m_layout->addWidget(m_splash);
            }
            m_layout->setCurrentWidget(m_splash);
            return;
        }
        if (m_splash) {
            m_layout->removeWidget(m_splash);
            m_splash->deleteLater();
            // Cleared at once, since the deletion comes later; a new unknown status before then
            // builds a fresh splash instead of reusing the old one.
            m_splash = nullptr;
        }
        if (m_child)
            m_layout->setCurrentWidget(m_child);
    });
}

bool SplashGate::isShowingSplash() const
{
    return m_splash && m_layout->currentWidget() == m_splash;
}

}  // namespace quoven
