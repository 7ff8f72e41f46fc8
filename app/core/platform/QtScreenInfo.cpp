/*
 * Describes the attached monitors by asking Qt anew on each call, so the list is a snapshot that
 * does not follow later changes.
 */
#include "core/platform/QtScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace quoven {

QList<ScreenDescription> QtScreenInfo::screens() const
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    QList<ScreenDescription> result;
    for (const QScreen *screen : QGuiApplication::screens()) {
        result.append({screen->name(), screen->geometry(), screen->availableGeometry(),
                       screen->devicePixelRatio(), screen == primary});
    }
    return result;
}

}  // namespace quoven
