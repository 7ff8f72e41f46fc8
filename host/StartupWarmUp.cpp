#include "host/StartupWarmUp.h"

#include "host/HostPlatform.h"
#include "ui/theme/AppTheme.h"

namespace quoven {

StartupWarmUp::StartupWarmUp()
{
    // The font database is safe to fill from any thread. Nothing on the GUI
    // thread measures or draws text before the theme is applied, and the
    // theme's loadAppFonts() waits for this call to finish (its one-time
    // set-up is a function-local static).
    m_workers.emplace_back([] { loadAppFonts(); });
    // On a thread of its own: a library load holds the loader's lock, which
    // the font work does not need.
    m_workers.emplace_back([] { preloadSecretServiceLibrary(); });
}

StartupWarmUp::~StartupWarmUp()
{
    for (std::thread &worker : m_workers)
        worker.join();
}

}  // namespace quoven
