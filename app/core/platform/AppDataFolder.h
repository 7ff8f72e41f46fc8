#pragma once

#include <QString>

namespace quoven {

// The folder where the app keeps its own data files (the offline menu copy
// among them): the platform's per-user application data location. Throws
// PlatformFailure when the platform gives none.
QString appDataFolder();

}  // namespace quoven
