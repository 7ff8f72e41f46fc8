#pragma once

#include "core/texts/AppTexts.h"

namespace quoven {

// A Vietnamese/English pair of the inventory screens, written as UTF-8.
inline QString inventoryText(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

}  // namespace quoven
