#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace quoven {

// A language switch rebuilds the signed-in page on screen from its route, so
// every text it shows comes out of the new table at once. A page that
// re-texts itself in place instead (to keep what the user typed, or where it
// was scrolled to) says so here, on itself or on a widget inside it. Pages
// outside the shell (the sign-in frames) always re-text themselves.
void markPageRetextsItself(QWidget *widget);
bool pageRetextsItself(const QWidget *page);

// What a page that is rebuilt keeps of what the user picked on it (a tab, a
// period): a widget of the page notes the value under a key of its own
// whenever the user picks, and the widget built in its place reads it while
// the new page is built. Pages use these through KeptChoice.
void keepOverRebuild(QWidget *widget, const QString &key, const QVariant &value);
// The value kept under `key` by the page being replaced; invalid outside a
// rebuild or when the old page kept none. Only reads.
QVariant keptByReplacedPage(const QString &key);

// The router's side: what `oldPage` and the widgets in it kept becomes
// readable until the end call, around the building of the new page.
void beginRebuildKeeping(const QWidget *oldPage);
void endRebuildKeeping();

}  // namespace quoven
