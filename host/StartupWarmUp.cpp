/*
 * Preloads a library on one worker thread, joined at destruction.
 */
#include "host/StartupWarmUp.h"

#include "host/HostPlatform.h"

namespace quoven {

void StartupWarmUp::preloadSecretLibrary()
{
    // A finished worker stays joinable, so later calls do nothing.
    if (!m_worker.joinable())
        m_worker = std::thread([] { preloadSecretServiceLibrary(); });
}

StartupWarmUp::~StartupWarmUp()
{
    if (m_worker.joinable())
        m_worker.join();
}

}  // namespace quoven
