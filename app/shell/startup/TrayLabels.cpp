/*
 * Builds the two tray texts, Vietnamese or English, in the struct's member order: open, then quit.
 */
#include "shell/startup/TrayLabels.h"

#include "core/texts/AppTexts.h"

namespace quoven {

TrayLabels trayLabelsFor(const AppLocalizations &texts)
{
    return {pickText(texts, QStringLiteral("Mở"), QStringLiteral("Open")),
            pickText(texts, QStringLiteral("Thoát hẳn"), QStringLiteral("Quit"))};
}

}  // namespace quoven
