#pragma once

class QWidget;

namespace quoven {

// Scrolls the nearest scroll area around `widget` so that the widget shows
// in its viewport, `margin` px clear of the edges where there is room; once
// the layouts have taken in a change just made (a line that has just
// appeared), so that its place is known. Nothing when no scroll area holds
// it or the widget is gone meanwhile.
void scrollIntoViewSoon(QWidget *widget, int margin = 16);

}  // namespace quoven
