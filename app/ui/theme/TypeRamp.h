#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace quoven {

// The app's font family; every text of the app is set in it.
inline const QString appFontFamily = QStringLiteral("BeVietnamPro");

// One text style of the type ramp.
struct TextStyle
{
    double size = 14;           // logical px
    int weight = 500;           // CSS weight: 400 regular … 800 extra bold
    double lineHeight = 20.0 / 14.0;  // factor of the size
    QColor colour{0, 0, 0, 0xE4};

    // The font of this style in the app's family.
    QFont font() const;
    double lineHeightPx() const { return size * lineHeight; }
    bool operator==(const TextStyle &) const = default;
};

struct TypeRamp
{
    TextStyle display, titleLarge, title, subtitle, bodyLarge, bodyStrong, body, caption;
    bool operator==(const TypeRamp &) const = default;
};

// The app family at `px` logical pixels and CSS `weight` (400 … 800).
QFont appFont(double px, int weight = 400);
// Qt's weight for a CSS weight.
QFont::Weight qtWeight(int cssWeight);

}  // namespace quoven
