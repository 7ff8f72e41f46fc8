#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quoven {

// The few things the program itself does differently per platform.

// Attaches to the console of the parent process, or opens one under a
// debugger (Windows GUI programs have none); nothing elsewhere.
void attachHostConsole();

// The program's arguments without the program path, in order.
QStringList hostArguments();

// The raw command-line text after the program name, as a second start
// searches it for the hidden switch.
QString hostCommandLine();

// Gives the window's title bar the user's light or dark app mode, and keeps
// it following changes; nothing where the window system does it itself.
void followTitleBarTheme(QWidget &window);

// Loads the system library the secure store's first read loads (the Secret
// Service client on Linux), so that the read finds it loaded; meant for a
// worker thread at start-up. Nothing where the store needs no such library,
// and nothing when it is not installed (the store then reports itself
// unavailable as before). The library stays loaded, as the store keeps it.
void preloadSecretServiceLibrary();

}  // namespace quoven
