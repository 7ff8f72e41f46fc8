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

}  // namespace quoven
