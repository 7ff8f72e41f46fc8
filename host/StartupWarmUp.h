#pragma once

#include <thread>
#include <vector>

namespace quoven {

// Start-up work that the first frame waits for but that does not need the
// GUI thread, started on worker threads while the GUI thread claims the
// instance, builds the window and the services and starts the session
// restore:
//   - the bundled fonts (the first use of the font database reads the
//     system's font configuration and lists its fonts, a fifth of the work
//     before the first frame); the theme's own call of loadAppFonts() then
//     waits for this one instead of doing it again;
//   - the system library the secure store's first read loads (see
//     preloadSecretServiceLibrary), whose loading would otherwise hold up
//     the read that the first page waits for.
// Construct it once the QApplication exists. The destructor waits for the
// workers, so nothing they touch goes away under them.
class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

private:
    std::vector<std::thread> m_workers;
};

}  // namespace quoven
