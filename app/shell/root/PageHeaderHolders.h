#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <functional>
#include <optional>

namespace quoven {

// Small holders through which pages talk to the shell header. None of them
// is stored: each starts empty with the process.

// The text of the shell's page search box.
extern const StateProvider<QString> sharedSearchTextProvider;
void clearSharedSearchText(ProviderContainer &container);

// Whether the current page uses the header's search box.
extern const StateProvider<bool> pageSearchActiveProvider;
// Changes the flag only when it differs; turning it off empties the search text.
void setPageSearchActive(ProviderContainer &container, bool active);

// Titles and subtitles pages want in the header instead of the catalogue
// label or the date line; none gives the header's own.
extern const StateProvider<std::optional<QString>> menuTitleProvider;
extern const StateProvider<std::optional<QString>> menuSubtitleProvider;
extern const StateProvider<std::optional<QString>> employeesTitleProvider;
extern const StateProvider<std::optional<QString>> ordersSubtitleProvider;
extern const StateProvider<std::optional<QString>> tablesSubtitleProvider;

// The current page's add action, run by the compact header's add button.
// Held in a shared pointer so the holder can tell one action from another.
using PageAddAction = std::shared_ptr<const std::function<void()>>;
extern const StateProvider<PageAddAction> pageAddActionProvider;

}  // namespace quoven
