#pragma once

#include <QStringList>

class QCategoryAxis;

namespace quoven {

// A bottom axis over point indices 0 .. n − 1 that shows `labels` (one per
// index, "" for none) on the points, without line or grid. Equal labels are
// kept apart invisibly, as the axis needs each one to differ.
QCategoryAxis *makeIndexLabelAxis(const QStringList &labels, double min, double max, const QFont &font,
                                  const QColor &colour);

}  // namespace quoven
