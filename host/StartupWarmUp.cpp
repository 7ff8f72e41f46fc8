#include "host/StartupWarmUp.h"

#include "host/HostPlatform.h"
#include "ui/theme/AppTheme.h"

#include <condition_variable>
#include <mutex>

namespace quoven {

// Opened once the QApplication exists (or the start gives up).
struct StartupWarmUp::Gate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool applicationExists = false;
};

StartupWarmUp::StartupWarmUp()
    : m_gate(std::make_shared<Gate>())
{
    m_workers.emplace_back([gate = m_gate] {
        loadFontConfiguration();
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        if (!gate->applicationExists)
            return;
        lock.unlock();
        // The font database is safe to fill from any thread. Nothing on the
        // GUI thread measures or draws text before the theme is applied, and
        // the theme's loadAppFonts() waits for this call to finish (its
        // one-time set-up is a function-local static).
        addAppFontFiles();
    });
}

void StartupWarmUp::applicationReady()
{
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->open = true;
        m_gate->applicationExists = true;
    }
    m_gate->opened.notify_all();
    // On a thread of its own: a library load holds the loader's lock, which
    // the font work does not need.
    m_workers.emplace_back([] { preloadSecretServiceLibrary(); });
}

StartupWarmUp::~StartupWarmUp()
{
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->open = true;
    }
    m_gate->opened.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

}  // namespace quoven
