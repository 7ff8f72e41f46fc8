#pragma once

class QWidget;

namespace quoven {

// A language switch rebuilds the signed-in page on screen from its route, so
// every text it shows comes out of the new table at once. A page that
// re-texts itself in place instead (to keep what the user typed, or where it
// was scrolled to) says so here, on itself or on a widget inside it. Pages
// outside the shell (the sign-in frames) always re-text themselves.
void markPageRetextsItself(QWidget *widget);
bool pageRetextsItself(const QWidget *page);

}  // namespace quoven
