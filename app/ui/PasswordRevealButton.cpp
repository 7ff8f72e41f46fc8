/*
 * A tool button that passes clicks to a single replaceable callback and swaps its icon with the
 * revealed state. It does not flip that state itself: the owner decides on a press and reports
 * back through setRevealed().
 */
#include "ui/PasswordRevealButton.h"

#include "ui/theme/Palette.h"
#include "ui/Icons.h"
#include "ui/Layout.h"

namespace quoven {

PasswordRevealButton::PasswordRevealButton(QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("app-password-reveal"));
    setAutoRaise(true);
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // An 18 px icon inside a 44 px target.
    setFixedSize(minTouchTarget, minTouchTarget);
    // The hover radius of 22 is half the 44 px target, which makes the highlight a circle.
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                 "QToolButton:hover { background: rgba(93,111,106,0.10); border-radius: 22px; }"));
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    refreshIcon();
    // There is no callback yet, so the button starts disabled until setOnPressed() supplies one.
    setEnabled(false);
}

void PasswordRevealButton::setRevealed(bool revealed)
{
    m_revealed = revealed;
    refreshIcon();
}

void PasswordRevealButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    // Enabled exactly when a callback is held; passing an empty function switches the button off.
    setEnabled(bool(m_onPressed));
}

void PasswordRevealButton::refreshIcon()
{
    setIcon(appIconIcon(m_revealed ? AppIcon::eyeOff : AppIcon::eye, 18, palette::muted));
}

}  // namespace quoven
