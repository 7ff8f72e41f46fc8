#pragma once

#include <functional>

class QObject;
class QWidget;

namespace quoven {

// Marks a page shown with the router's directional transition: entrance
// reveals inside it show their items at once (the page itself already
// moves).
void setDirectionalPageScope(QWidget *page, bool on = true);
bool isInDirectionalPageScope(const QWidget *widget);

// Placed by a screen whose items should appear without their entrance,
// count-up or chart reveal.
void setSkipEntranceScope(QWidget *widget, bool on = true);
bool isInSkipEntranceScope(const QWidget *widget);

// Runs `callback` after two turns of the event loop (the first layout and
// paint of a new page), unless `context` is destroyed first.
void runAfterTwoFrames(QObject *context, std::function<void()> callback);

}  // namespace quoven
