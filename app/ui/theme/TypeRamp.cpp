#include "ui/theme/TypeRamp.h"

#include <cmath>

namespace quoven {

QFont::Weight qtWeight(int cssWeight)
{
    // Qt 6 uses the CSS scale for its weights.
    return QFont::Weight(std::clamp(cssWeight, 100, 900));
}

QFont appFont(double px, int weight)
{
    QFont font(appFontFamily);
    if (px == std::floor(px)) {
        font.setPixelSize(int(px));
    } else {
        // QFont only takes whole pixel sizes; a point size is relative to the
        // logical 96 dpi of every screen under Qt 6's high-dpi scaling.
        font.setPointSizeF(px * 72.0 / 96.0);
    }
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont TextStyle::font() const
{
    return appFont(size, weight);
}

}  // namespace quoven
