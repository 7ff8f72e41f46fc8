#pragma once

#include "ui/ChipTone.h"
#include "ui/Icons.h"
#include "ui/InteractionState.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

namespace quoven {

// The look of some kit controls as plain painting, for lists that paint
// their rows in one view instead of holding a widget per row. The controls
// themselves paint with the same functions.

// LabeledSwitch: the track's fill for a value and interaction states
// (before the half-transparency of a disabled one), and the track and knob
// painted into `box` (44 x 26 at rest), `knob` from 0 (off) to 1 (on).
QColor switchTrackColour(bool on, InteractionStates states);
void paintSwitch(QPainter &painter, const QRectF &box, double knob, const QColor &fill);

// StatusChip: its natural size, and the chip painted into `box`.
QSize statusChipSize(const QString &text, bool dense, bool withIcon);
void paintStatusChip(QPainter &painter, const QRectF &box, const QString &text, ChipTone tone,
                     std::optional<AppIcon> icon, bool dense);

// CoverPicture: `image` scaled to fill `wanted` device pixels and cropped
// around its centre, at `ratio` device pixels a point; and what a box shows
// while its picture is not there or cannot be shown (the broken-picture sign
// on a light grey fill, rounded by `radius`).
QPixmap coverPixmap(const QImage &image, QSize wanted, qreal ratio);
void paintMissingPicture(QPainter &painter, const QRectF &box, double radius);

}  // namespace quoven
