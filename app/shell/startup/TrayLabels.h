#pragma once

#include <QString>

namespace quoven {

class AppLocalizations;

// The tray menu's two entries, in the stored language.
struct TrayLabels
{
    QString open;
    QString quit;
    bool operator==(const TrayLabels &) const = default;
};

TrayLabels trayLabelsFor(const AppLocalizations &texts);

}  // namespace quoven
