/*
 * Paints small vector marks with a caller's painter, each starting at the painter's origin and
 * scaled from the given size. Painter state is saved before it is changed and restored afterwards,
 * so a caller can go on painting with its own pen, brush, transform and clip.
 */
#include "ui/Painters.h"

#include "ui/theme/Palette.h"
#include "ui/SvgPath.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

// One filled shape of a mark: its outline in SVG path syntax and its colour. The shapes are
// painted in array order.
struct MarkEntry
{
    const char *data;
    QColor fill;
};

// Google's published G in a 40-unit box, the mark occupying 10..30, written
// with absolute commands only. Order: blue, green, yellow, red.
const MarkEntry googleMark[] = {
    {"M29.575 20.2292C29.575 19.575 29.5125 18.9417 29.4167 18.3333H20V22.0917H25.3917C25.15 23.325 "
     "24.45 24.375 23.4 25.0833L26.6208 27.5833C28.5 25.8417 29.575 23.2667 29.575 20.2292Z",
     QColor(0x42, 0x85, 0xF4)},
    {"M20 30C22.7 30 24.9708 29.1125 26.6208 27.5792L23.4 25.0792C22.5042 25.6833 21.35 26.0375 20 "
     "26.0375C17.3917 26.0375 15.1792 24.2792 14.3875 21.9083L11.0625 24.4875C12.7125 27.7583 16.0917 30 20 30Z",
     QColor(0x34, 0xA8, 0x53)},
    {"M14.3875 21.9125C14.1875 21.3083 14.0708 20.6667 14.0708 20C14.0708 19.3333 14.1833 18.6917 14.3875 "
     "18.0875L11.0625 15.5083C10.3833 16.8583 10 18.3833 10 20C10 21.6167 10.3833 23.1417 11.0667 "
     "24.4917L14.3875 21.9125Z",
     QColor(0xFB, 0xBC, 0x04)},
    {"M20 13.9583C21.475 13.9583 22.7958 14.4667 23.8375 15.4583L26.6917 12.6042C24.9583 10.9917 22.6958 "
     "10 20 10C16.0917 10 12.7125 12.2417 11.0667 15.5083L14.3917 18.0875C15.1792 15.7167 17.3917 "
     "13.9583 20 13.9583Z",
     QColor(0xE9, 0x42, 0x35)},
};

}  // namespace

void paintSparkline(QPainter &painter, const QSizeF &size, const QList<double> &values, const QColor &colour)
{
    const qsizetype n = values.size();
    if (n < 2)
        return;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double min = *lo;
    double range = *hi - min;
    // A flat series would divide by zero; with a range of 1 each point gets an offset of 0 and the
    // line runs along the bottom edge.
    if (std::abs(range) < 1e-9)
        range = 1;
    const double w = size.width();
    const double h = size.height();
    QPainterPath line;
    for (qsizetype j = 0; j < n; ++j) {
        // Points are spread evenly across the width, and y is flipped because it grows downwards.
        // In a 72 x 26 box the values 1, 3, 2 land at (0, 26), (36, 0) and (72, 13). The early
        // return for fewer than two values keeps n - 1 above zero.
        const QPointF p(w / double(n - 1) * double(j), h - (values.at(j) - min) / range * h);
        if (j == 0)
            line.moveTo(p);
        else
            line.lineTo(p);
    }
    // The tint reuses the line, then runs down to the bottom right corner and back along the
    // bottom edge to close the shape.
    QPainterPath area = line;
    area.lineTo(w, h);
    area.lineTo(0, h);
    area.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(area, palette::withOpacity(colour, 0.16));
    QPen pen(colour, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(line, pen);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The path's current position is still the last value's point, since only the copy was
    // extended to the corners.
    painter.drawEllipse(line.currentPosition(), 3.2, 3.2);
    painter.restore();
}

void paintCheckMark(QPainter &painter, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath tick;
    // The corners are fractions of the box, so the tick scales with it while its stroke stays 2.2
    // wide: in a 20 x 20 box it starts at (4.8, 10.4).
    tick.moveTo(0.24 * w, 0.52 * h);
    tick.lineTo(0.43 * w, 0.70 * h);
    tick.lineTo(0.77 * w, 0.32 * h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(tick, QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void paintGoogleMark(QPainter &painter, const QSizeF &size)
{
    // The path strings are parsed once, on the first call, and the resulting paths are reused by
    // every later paint.
    static const QList<QPair<QPainterPath, QColor>> parts = [] {
        QList<QPair<QPainterPath, QColor>> list;
        for (const MarkEntry &entry : googleMark)
            list.append({parseSvgPath(QString::fromLatin1(entry.data)), entry.fill});
        return list;
    }();
    const double s = std::min(size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps units 10..30 of the path data onto the square. The translation is applied to the points
    // first and the scale second: at 24 px the scale is 1.2, so unit 10 goes to 0 and unit 30 to
    // 24.
    painter.scale(s / 20.0, s / 20.0);
    painter.translate(-10, -10);
    // Intersecting keeps a clip the caller has already set, where replacing it could paint outside
    // that area.
    painter.setClipRect(QRectF(10, 10, 20, 20), Qt::IntersectClip);
    for (const auto &[path, fill] : parts)
        painter.fillPath(path, fill);
    painter.restore();
}

void paintBrandMark(QPainter &painter, const QSizeF &size, bool onDark)
{
    // The width alone sets the scale; the height is used only for the gradient's end point.
    const double s = size.width() / 96.0;
    QBrush frameBrush;
    QBrush squareBrush;
    QBrush fourthBrush;
    if (onDark) {
        frameBrush = QBrush(Qt::white);
        squareBrush = QBrush(Qt::white);
        fourthBrush = QBrush(QColor(255, 255, 255, 140));
    } else {
        // The frame and the fourth square share one gradient laid over the whole size, so the
        // square shows the colours of its own position instead of a full gradient of its own.
        QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
        gradient.setColorAt(0, palette::gradientStart);
        gradient.setColorAt(1, QColor(0x0D, 0xA4, 0xE8));
        frameBrush = QBrush(gradient);
        fourthBrush = QBrush(gradient);
        squareBrush = QBrush(palette::ink);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(frameBrush, 7 * s));
    // The pen is centred on this outline, so the 7-unit stroke covers 16.5 to 79.5 on the grid.
    painter.drawRoundedRect(QRectF(20 * s, 20 * s, 56 * s, 56 * s), 14 * s, 14 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(squareBrush);
    // Squares of 12 at 33 and 51 leave a gap of 6 and span 33 to 63, which centres the group on 48
    // like the frame. The fourth has its own brush and is painted separately below.
    for (const QPointF &at : {QPointF(33, 33), QPointF(51, 33), QPointF(33, 51)})
        painter.drawRoundedRect(QRectF(at.x() * s, at.y() * s, 12 * s, 12 * s), 3 * s, 3 * s);
    painter.setBrush(fourthBrush);
    painter.drawRoundedRect(QRectF(51 * s, 51 * s, 12 * s, 12 * s), 3 * s, 3 * s);
    painter.restore();
}

}  // namespace quoven
