#include "ui/WindowFollow.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "ui/Layout.h"

#include <QMainWindow>
#include <QWidget>

namespace quoven {

void followWindowOf(QWidget *page, QPointer<QWidget> &watched)
{
    if (page->window() == watched)
        return;
    if (watched)
        watched->removeEventFilter(page);
    watched = page->window();
    if (watched && watched != page)
        watched->installEventFilter(page);
}

QSize fullPageLayoutSize(const QWidget *page, const PlatformServices *services)
{
    if (page->parentWidget())
        return {screenWidthOf(page), page->height()};
    if (const QWidget *host = services ? services->windowManager().mainWindow() : nullptr)
        return host->size();
    return page->size();
}

}  // namespace quoven
