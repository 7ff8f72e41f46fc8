/*
 * Sets a secondary button's look once, in the constructor, and leaves the click handling to the
 * base class.
 */
#include "orders/ui/TintedDownloadButton.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

namespace quoven {

TintedDownloadButton::TintedDownloadButton(const QString &label, std::function<void()> onPressed, QWidget *parent)
    : SecondaryButton(label, std::move(onPressed), parent)
{
    m_content.font = appFont(13.5, 600);
    m_content.iconSize = 14;
    m_content.gap = 6;
    setIcon(AppIcon::download);
    setBodyHeight(40);
    setHorizontalPadding(18);
    // The tint is mixed into white beforehand, so the fill does not depend on what lies behind the
    // button.
    setBackground(palette::blend(palette::white, palette::withOpacity(palette::brandTeal, 0.10)));
    setBorderColour(Qt::transparent);
    setTextColour(palette::deepTeal);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace quoven
