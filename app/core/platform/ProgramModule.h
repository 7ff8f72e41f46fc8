#pragma once

#include <QString>

namespace quoven {

// Loads a module the program keeps next to it (`name` without prefix or
// suffix: "quoven_charts"), at most once a name; the module's code provides
// what it holds as it loads. Every symbol is bound at once, so that a module
// that does not fit the program fails here rather than at its first call.
// False where it could not be loaded (logged with the loader's reason).
bool loadProgramModule(const QString &name);

}  // namespace quoven
