#pragma once

#include <QString>
#include <functional>

namespace quoven {

// Opens a local file in the application the desktop associates with it;
// answers false when that did not happen. Injected so tests open nothing.
using FileOpener = std::function<bool(const QString &filePath)>;

FileOpener systemFileOpener();

// A file name that stays inside its folder: the last path part, with the
// characters file systems reserve replaced by "_".
QString safeFileName(const QString &name, const QString &fallback);

}  // namespace quoven
