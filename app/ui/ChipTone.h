#pragma once

#include "core/enums/EnumText.h"

#include <QColor>

namespace quoven {

// The tone of a chip or badge.
QUOVEN_ENUM(ChipTone, primary, success, warning, destructive, neutral, info)

// The tone's text (and icon) colour.
QColor chipToneText(ChipTone tone);
// The colour the tint is made from.
QColor chipToneBase(ChipTone tone);
// The chip background: the base colour at 12 % laid over white (opaque).
QColor chipToneTint(ChipTone tone);

}  // namespace quoven
