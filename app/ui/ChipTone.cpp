/*
 * Maps each chip tone to fixed colours: one for text, and a base from which the pale background is
 * derived.
 */
#include "ui/ChipTone.h"

#include "ui/theme/Palette.h"

namespace quoven {

QColor chipToneText(ChipTone tone)
{
    switch (tone) {
    case ChipTone::primary: return QColor(0x0B5C61);
    case ChipTone::success: return QColor(0x146B48);
    case ChipTone::warning: return QColor(0x936402);
    case ChipTone::destructive: return QColor(0xB23325);
    case ChipTone::neutral: return QColor(0x576862);
    case ChipTone::info: return QColor(0x2460E5);
    }
    // Reached only by a value outside the enum, which gets the neutral colour.
    return QColor(0x576862);
}

QColor chipToneBase(ChipTone tone)
{
    switch (tone) {
    case ChipTone::primary: return QColor(0x067A82);
    case ChipTone::success: return QColor(0x1E9E6A);
    case ChipTone::warning: return QColor(0xCA8A04);
    case ChipTone::destructive: return QColor(0xDD6B52);
    case ChipTone::neutral: return QColor(0x5D6F6A);
    case ChipTone::info: return QColor(0x2563EB);
    }
    return QColor(0x5D6F6A);
}

QColor chipToneTint(ChipTone tone)
{
    // For primary, 12 % of (6, 122, 130) over white gives about (225, 239, 240).
    return palette::blend(palette::white, palette::withOpacity(chipToneBase(tone), 0.12));
}

}  // namespace quoven
