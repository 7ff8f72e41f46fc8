#pragma once

#include <thread>

namespace quoven {

// The system library the secure store's first read loads (see
// preloadSecretServiceLibrary), loaded on a worker thread while the GUI
// thread builds the window and the services, so that the read a stored
// session's restore waits for finds it loaded. Only where a session may be
// stored: otherwise the store is read after the window's first frame, and a
// library loading beside the first frame's build holds the loader's lock
// and pages that build needs (the signed-out start measured 5 ms slower
// with it). The destructor waits for the worker.
class StartupWarmUp
{
public:
    StartupWarmUp() = default;
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    void preloadSecretLibrary();

private:
    std::thread m_worker;
};

}  // namespace quoven
