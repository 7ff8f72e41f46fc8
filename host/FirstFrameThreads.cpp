/*
 * Lowers the global pool's thread limit and leaves restoring it to a first-frame callback.
 */
#include "host/FirstFrameThreads.h"

#include "core/platform/AfterFirstFrame.h"

#include <QThreadPool>

namespace quoven {

void holdThreadPoolUntilFirstFrame(QWidget &window)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    // Read before the limit drops, since the callback restores this number.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    AfterFirstFrame::run(&window, [threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
}

}  // namespace quoven
