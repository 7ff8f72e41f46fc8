#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace quoven {

class AppLocalizations;

// The sentence shown for a failed image upload, in the table's language:
// the image's own answers (too large, storage off, hourly limit) first, then
// friendlyError for a refusal or no reply, else `fallback` (or "Upload
// failed"). Never fails.
QString uploadErrorText(const std::exception_ptr &error, const AppLocalizations &texts,
                        const std::optional<QString> &fallback = std::nullopt);

}  // namespace quoven
