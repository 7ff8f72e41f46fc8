#pragma once

#include <QStringList>

namespace quoven {

class SingleInstance;
class WindowManager;

// What a later start asks of the running one: the main window restored when
// minimised, shown (also out of the tray) and given the keyboard.
void bringMainWindowForward(WindowManager &window);

// Answers later starts for the life of `instance`.
void answerLaterStarts(SingleInstance &instance, WindowManager &window);

// The program's picture as PNG files, one per size: the sizes and pixels of
// the tray's .ico (DesktopShell::trayIconPath), which the Windows build
// carries as icon group 101 (QuovenOwner.rc).
extern const QStringList programIconFiles;

// Gives every window of the program that picture, read from the PNG files
// with no image-format plugin loaded. Needs the QApplication.
void carryProgramIcon();

}  // namespace quoven
