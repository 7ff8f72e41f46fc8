/*
 * Does the colour arithmetic on straight, not premultiplied, alpha and builds the corner-to-corner
 * brand gradient.
 */
#include "ui/theme/Palette.h"

#include <QLinearGradient>
#include <QRectF>
#include <cmath>

namespace quoven::palette {

QColor blend(const QColor &base, const QColor &overlay)
{
    const double a = overlay.alphaF();
    const double b = base.alphaF();
    // Black at alpha 51 (0.2) over opaque white gives out = 1 and channels of 0.8, so 204 each.
    const double out = a + b * (1 - a);
    // Both colours are fully transparent here, and mix would divide by zero.
    if (out <= 0.0)
        return QColor(0, 0, 0, 0);
    auto mix = [&](double o, double c) { return (o * a + c * b * (1 - a)) / out; };
    QColor result;
    result.setRgbF(float(mix(overlay.redF(), base.redF())), float(mix(overlay.greenF(), base.greenF())),
                   float(mix(overlay.blueF(), base.blueF())), float(out));
    // Whole 8-bit channels, as the colours of the look are written.
    return QColor(int(std::lround(result.redF() * 255)), int(std::lround(result.greenF() * 255)),
                  int(std::lround(result.blueF() * 255)), int(std::lround(out * 255)));
}

QColor withOpacity(QColor colour, double opacity)
{
    // Scales the alpha the colour already has: 228 at opacity 0.5 becomes 114.
    colour.setAlpha(int(std::lround(colour.alpha() * opacity)));
    return colour;
}

}  // namespace quoven::palette

namespace quoven {

QLinearGradient brandGradient(const QRectF &rect)
{
    // These corners, the pad spread and opaque stops are conditions fillCornerGradient checks
    // before it copies lines instead of using the engine's fill.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, palette::gradientStart);
    gradient.setColorAt(1.0, palette::gradientEnd);
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

}  // namespace quoven
