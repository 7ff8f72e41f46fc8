#pragma once

class QWidget;

namespace quoven {

// Qt's raster engine splits a tall gradient or translucent fill across the
// global thread pool, and the pool's first use starts a thread per core:
// the standard style's scroll bar beside a sign-in page taller than the
// window would start eight threads in the middle of the first frame, which
// costs more than its fills. Until `window` has painted its first frame the
// pool keeps one thread; then it gets its full size back.
void holdThreadPoolUntilFirstFrame(QWidget &window);

}  // namespace quoven
