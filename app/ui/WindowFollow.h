#pragma once

#include <QPointer>
#include <QSize>

class QWidget;

namespace quoven {

class PlatformServices;

// Points `page`'s event filter at the window it now sits in (and off the
// one it left), so the page can lay itself out again when that window is
// resized. Call it from the page's showEvent.
void followWindowOf(QWidget *page, QPointer<QWidget> &watched);

// The size a full-window page lays out for: the window's width once the page
// has a parent; before it joins the main window, that window's size, so it
// is not built once more when it gets there.
QSize fullPageLayoutSize(const QWidget *page, const PlatformServices *services);

}  // namespace quoven
