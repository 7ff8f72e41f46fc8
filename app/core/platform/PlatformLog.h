#pragma once

#include <QLoggingCategory>

namespace quoven {

// One category for everything under core/platform. Lines carry the tag of the
// concern they report: "[auth]" for secrets, "[platform]" for the rest.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

}  // namespace quoven
