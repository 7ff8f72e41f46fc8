#pragma once

namespace quoven {

class SingleInstance;
class WindowManager;

// What a later start asks of the running one: the main window restored when
// minimised, shown (also out of the tray) and given the keyboard.
void bringMainWindowForward(WindowManager &window);

// Answers later starts for the life of `instance`.
void answerLaterStarts(SingleInstance &instance, WindowManager &window);

// Gives every window of the program its picture: the one the tray shows,
// and the Windows build carries as icon group 101 (QuovenOwner.rc). Needs
// the QApplication.
void carryProgramIcon();

}  // namespace quoven
