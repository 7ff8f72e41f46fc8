#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace quoven {

// A frameless scroll area over `content` that scrolls up and down only and
// lets the page behind show through (neither the viewport nor the content
// paints a background).
QScrollArea *plainVerticalScroll(QWidget *content, const QString &objectName = {});
// The same set-up for a scroll area of a class of its own.
void setUpPlainVerticalScroll(QScrollArea *scroll, QWidget *content, const QString &objectName = {});
// Keeps the side margins of the layout of `scroll`'s content at the page's
// side padding for the scroll area's whole width (ResponsivePagePadding),
// the vertical bar, while it shows, standing in the right one: the content
// then lines up with the rows above the scroll area, which have no bar
// beside them, and keeps its width when the bar comes and goes.
void padSidesBesideBar(QScrollArea *scroll);

}  // namespace quoven
