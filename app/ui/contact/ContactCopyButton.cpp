/*
 * Copies a fixed value to the clipboard and confirms it for a moment. A click runs copy, which
 * turns the copied state on and starts a timer that turns it off again. Both changes go through
 * setCopied, so icon, tooltip and semantic label change together. The container is held by
 * reference and read at each click, so it must outlive the button.
 */
#include "ui/contact/ContactCopyButton.h"

#include "core/platform/Clipboard.h"
#include "core/platform/PlatformServices.h"
#include "core/session/ServiceProviders.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "core/time/Clock.h"
#include "ui/contact/ContactIcons.h"

#include <QPainter>

namespace quoven {

ContactCopyButton::ContactCopyButton(ProviderContainer &container, QString value, bool onDark, QWidget *parent)
    : PressScaleButton(parent)
    , m_container(container)
    , m_value(std::move(value))
    , m_onDark(onDark)
{
    setObjectName(QStringLiteral("contact-copy"));
    setFixedSize(44, 44);
    setClickCursor(true);
    setOnPressed([this] { copy(); });
    setCopied(false);
}

void ContactCopyButton::copy()
{
    m_container.read(platformServicesProvider)->clipboard().setText(m_value);
    setCopied(true);
    // Made on the first click and reused after that, so repeated clicks do not pile up timers.
    if (!m_timer) {
        m_timer = appClock().createTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &ClockTimer::timeout, this, [this] { setCopied(false); });
    }
    m_timer->start(copiedFor);
}

void ContactCopyButton::setCopied(bool copied)
{
    m_copied = copied;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString tip = copied ? pickText(texts, QStringLiteral("Đã sao chép"), QStringLiteral("Copied"))
                               : pickText(texts, QStringLiteral("Sao chép"), QStringLiteral("Copy"));
    setToolTip(tip);
    setSemanticLabel(tip);
    update();
}

void ContactCopyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = m_onDark ? palette::white : palette::muted;
    // An 18 px icon moved to the middle: in the 44 px button the centres are 22 and 9, so it
    // starts at 13, 13.
    const QRectF icon(QPointF(0, 0), QSizeF(18, 18));
    paintContactIcon(painter, m_copied ? ContactIcon::check : ContactIcon::copy, icon.translated(QRectF(rect()).center() - icon.center()),
                     colour);
}

}  // namespace quoven
