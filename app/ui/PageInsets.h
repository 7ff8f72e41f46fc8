#pragma once

class QScrollArea;
class QWidget;

namespace quoven {

// The room a header floating over the pages keeps at their top. The frame
// that holds the pages sets it on its holder; a page that scrolls lets its
// scroll area follow it, so the first line starts below the header and the
// rest of the content still runs on under it when scrolled.
void setPageTopInset(QWidget *holder, int inset);
// The inset of the nearest holder at or above `widget`; 0 outside any.
int pageTopInset(const QWidget *widget);

// The scroll area's content (whichever widget it holds now or later) gets
// the inset as extra top padding inside the scrolled content.
void followPageTopInset(QScrollArea *scroll);
// A page whose list scrolls in its own area below a fixed top row (a filter
// bar): the row takes the inset as extra top margin, so the page itself lies
// under the floating header and starts below it.
void followPageTopInsetAbove(QWidget *topRow);
// Whether some scroll area or top row inside `page` follows the inset; a frame gives a
// page that does not the room outside it instead.
bool followsPageTopInset(const QWidget *page);

}  // namespace quoven
