#pragma once

#include <memory>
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
//     waits for this one instead of doing it again, and names the
//     family on the GUI thread;
//   - the system library the secure store's first read loads (see
//     preloadSecretServiceLibrary), whose loading would otherwise hold up
//     the read that the first page waits for.
// Construct it first thing in main(): the font worker starts on the
// system's font configuration (the part of the font work that needs no
// QApplication) while the platform loads, and goes on to the bundled fonts
// once applicationReady() says the QApplication exists and this process is
// the app's one instance; the secret library's worker starts then too. The
// destructor waits for the workers, so nothing they touch goes away under
// them; without applicationReady() the font worker stops after the
// configuration.
class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    void applicationReady();

private:
    struct Gate;
    std::shared_ptr<Gate> m_gate;
    std::vector<std::thread> m_workers;
};

}  // namespace quoven
