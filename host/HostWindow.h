#pragma once

#include <QStringList>

class QWidget;

namespace quoven {

class SingleInstance;
class WindowManager;

// What a later start asks of the running one: the main window restored when
// minimised, shown (also out of the tray) and given the keyboard.
void bringMainWindowForward(WindowManager &window);

// Answers later starts for the life of `instance`.
void answerLaterStarts(SingleInstance &instance, WindowManager &window);

// Gives every window of the program its picture, read from the PNG files
// (DesktopShell::programPictureFiles) with no image-format plugin loaded.
// Needs the QApplication.
void carryProgramIcon();

// The same once `window` has painted its first frame: that frame does not
// show the picture (on Windows the program's resource gives the window its
// icon from the start), and reading it, with Qt's image readers' first look
// at the plugin folder, costs the frame about a millisecond. A hidden start
// (`args` hold "--hidden"), which paints nothing until it is shown, gets the
// picture at once.
void carryProgramIconAfterFirstFrame(QWidget &window, const QStringList &args);

}  // namespace quoven
