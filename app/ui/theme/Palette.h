#pragma once

#include <QColor>

// The brand palette. Controls use these directly; the control set's own
// widgets get them through the theme.
namespace quoven::palette {

inline const QColor brandTeal{0x06, 0x7A, 0x82};
inline const QColor deepTeal{0x0B, 0x5C, 0x61};   // links, primary tone text
inline const QColor ink{0x0F, 0x21, 0x1D};
inline const QColor muted{0x5D, 0x6F, 0x6A};
inline const QColor border{0xE4, 0xEC, 0xEA};     // 1.5 px on controls
inline const QColor hoverFill{0xEE, 0xF3, 0xF1};  // hover and disabled fill
inline const QColor errorRed{0xDD, 0x6B, 0x52};   // coral: borders, accents
inline const QColor errorText{0xB2, 0x33, 0x25};  // dark red: texts, destructive
inline const QColor success{0x1E, 0x9E, 0x6A};
inline const QColor pageBackground{0xF4, 0xF7, 0xF6};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor slate{0x0F, 0x17, 0x2A};      // pressed/hover overlays
// The control set's standard text colour: black at alpha 0xE4.
inline const QColor controlText{0, 0, 0, 0xE4};

inline const QColor gradientStart{0x00, 0x87, 0x5A};  // top left
inline const QColor gradientEnd{0x0A, 0x7E, 0xB3};    // bottom right

// `base` with `overlay` laid over it (source-over compositing).
QColor blend(const QColor &base, const QColor &overlay);
// `colour` at `opacity` (0..1) of its alpha.
QColor withOpacity(QColor colour, double opacity);

}  // namespace quoven::palette

class QLinearGradient;
class QRectF;

namespace quoven {
// The brand gradient across `rect`: #00875A at the top-left corner to
// #0A7EB3 at the bottom-right corner, clamped.
QLinearGradient brandGradient(const QRectF &rect);
}  // namespace quoven
