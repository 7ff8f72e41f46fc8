#include "ui/theme/CornerGradient.h"

#include "ui/theme/PaintStrips.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace quoven {

namespace {

constexpr int kStripLines = 64;

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

bool copiesAlike(const QPainter &painter, const QRect &area, const QLinearGradient &gradient)
{
    if (gradient.spread() != QGradient::PadSpread || gradient.coordinateMode() != QGradient::LogicalMode
        || gradient.start() != QPointF(area.topLeft()) || gradient.finalStop() != QRectF(area).bottomRight()
        || gradient.stops().isEmpty())
        return false;
    for (const QGradientStop &stop : gradient.stops()) {
        if (stop.second.alpha() != 255)
            return false;
    }
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() < 1.0)
        return false;
    // Device pixels one for one: a translation and an even scale (the
    // screen's pixel ratio) that put the area's corners on whole pixels.
    const QTransform &transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0)
        return false;
    const QRectF device = transform.mapRect(QRectF(area));
    return isWhole(device.left()) && isWhole(device.top()) && isWhole(device.width()) && isWhole(device.height());
}

}  // namespace

void fillCornerGradient(QPainter &painter, const QRect &area, const QLinearGradient &gradient)
{
    if (area.isEmpty())
        return;
    if (!copiesAlike(painter, area, gradient)) {
        // The engine's own fill, kept on this thread (one span a line) where
        // the strips are rows; a rotated painter's clip would cut its edges.
        const auto fill = [&] { painter.fillRect(area, gradient); };
        if (painter.deviceTransform().type() <= QTransform::TxScale)
            paintInStrips(painter, area, kStripLines, fill);
        else
            fill();
        return;
    }
    const QRect device = painter.deviceTransform().mapRect(QRectF(area)).toRect();
    const int width = device.width();
    const int height = device.height();
    // Only the lines and columns the paint may change.
    QRect wanted = device;
    if (painter.hasClipping())
        wanted &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (wanted.isEmpty())
        return;

    // Line y of the area starts at round(y·h/w) along the long line; the
    // long line's pixel k is the first line's pixel k, continued past its end.
    const auto shiftOf = [&](int line) { return int(std::lround(double(line) * height / width)); };
    const int firstColumn = wanted.left() - device.left();
    const int columns = wanted.width();
    const int firstLine = wanted.top() - device.top();
    const int lines = wanted.height();
    const int from = shiftOf(firstLine) + firstColumn;
    const int length = shiftOf(firstLine + lines - 1) + firstColumn + columns - from;
    QImage longLine(length, 1, QImage::Format_RGB32);
    {
        QPainter linePainter(&longLine);
        QLinearGradient along(QPointF(-from, 0), QPointF(width - from, height));
        along.setStops(gradient.stops());
        along.setSpread(QGradient::PadSpread);
        linePainter.fillRect(longLine.rect(), along);
    }

    // The strips are drawn where the painter puts them, at the screen's
    // pixel ratio: device pixels one for one, whatever the painter adds on
    // its way to the device (a widget's place in its window's backing store).
    const QTransform &transform = painter.deviceTransform();
    const double scale = transform.m11();
    const QTransform back = transform.inverted();
    const auto *source = reinterpret_cast<const QRgb *>(longLine.constScanLine(0));
    QImage strip(columns, std::min(lines, kStripLines), QImage::Format_RGB32);
    strip.setDevicePixelRatio(scale);
    for (int top = 0; top < lines; top += kStripLines) {
        const int count = std::min(kStripLines, lines - top);
        for (int i = 0; i < count; ++i) {
            const int line = firstLine + top + i;
            const int start = shiftOf(line) + firstColumn - from;
            std::memcpy(strip.scanLine(i), source + start, std::size_t(columns) * sizeof(QRgb));
        }
        const QPointF at = back.map(QPointF(wanted.left(), wanted.top() + top));
        painter.drawImage(at, strip, QRectF(0, 0, columns, count));
    }
}

}  // namespace quoven
