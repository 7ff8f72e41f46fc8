#pragma once

#include <QRect>

class QLinearGradient;
class QPainter;

namespace quoven {

// Fills `area` with `gradient`, which runs from the area's top-left corner
// to its bottom-right one. Along such a gradient a pixel's colour depends
// on x·w + y·h alone, so each line of the area is the line above it moved
// h/w pixels along one longer line: that line is filled once by the raster
// engine and the area's lines are copied from it, a strip at a time (see
// PaintStrips: no fill of the pool's size). A line's place is rounded to
// the pixel, which moves no colour by more than a step of the engine's
// gradient table. Anything the copy cannot do alike (translucent stops, a
// rotated or fractionally placed painter, another gradient) is filled by
// the engine as before, in strips.
void fillCornerGradient(QPainter &painter, const QRect &area, const QLinearGradient &gradient);

}  // namespace quoven
