/*
 * Asks Qt for the data path and turns an empty answer into an exception, so callers never get one.
 */
#include "core/platform/AppDataFolder.h"

#include "core/platform/PlatformFailure.h"

#include <QStandardPaths>

namespace quoven {

QString appDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        throw PlatformFailure(QStringLiteral("no application data folder"));
    return folder;
}

}  // namespace quoven
