#pragma once

#include <QList>
#include <QRect>
#include <functional>

class QPainter;

namespace quoven {

// Paints `area` in horizontal strips of at most `lines` lines, each pass of
// `paint` clipped to its strip. Qt's raster engine hands any gradient or
// translucent fill of 96 spans or more to the global thread pool in pieces
// and waits for them: for the tall but small fills of a widget (a window's
// gradient, a frosted badge, a scroll bar), waking the pool's threads costs
// more than the fill, and the pool's first use starts a thread per core in
// the middle of a frame. In strips each fill stays on the painting thread;
// the pixels are the same, as long as `paint` sets no clip of its own (one
// that replaced the strip's would paint its part once a strip). `lines` is
// as small as the spans a line of `paint` makes need: one span a line for a
// plain fill, several for antialiased edges.
void paintInStrips(QPainter &painter, const QRect &area, int lines, const std::function<void()> &paint);

// The strips of `area`, top to bottom, at most `lines` lines each, except
// that none cuts across one of the `whole` bands: each of those (clipped to
// the area) is a strip of its own. A scaled picture drawn partly outside
// the clip takes another path through the engine than one drawn whole, and
// its pixels may differ by a step; the band that holds it stays whole.
QList<QRect> stripsOf(const QRect &area, int lines, const QList<QRect> &whole = {});

// Each pass of `paint` clipped to one of `strips`.
void paintStrips(QPainter &painter, const QList<QRect> &strips, const std::function<void()> &paint);

}  // namespace quoven
