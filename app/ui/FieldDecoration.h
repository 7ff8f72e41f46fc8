#pragma once

#include "ui/theme/TypeRamp.h"
#include "ui/InteractionState.h"

#include <QColor>
#include <QMarginsF>
#include <optional>

class QPainter;
class QRectF;

namespace quoven {

// The look of every field box for its current states: a white rounded box
// with a thin border that turns teal with a soft 3 px halo when focused and
// coral when the field carries an error.
struct FieldDecoration
{
    QColor borderColour;
    double borderWidth = 1;
    double radius = 12;
    QColor fill;
    // The crisp ring around the box while focused or in error.
    std::optional<QColor> halo;
    bool operator==(const FieldDecoration &) const = default;
};

inline constexpr double fieldHaloSpread = 3;

FieldDecoration fieldDecoration(bool disabled, bool error, InteractionStates states);
// Inner padding of an outlined field: 4 on the left beside a leading icon,
// else 12; 11.5 above and below; 12 on the right.
QMarginsF fieldContentPadding(bool hasLeadingIcon);
// 15 px, line height 1.4, muted or ink.
TextStyle fieldTextStyle(bool muted = false);
// Paints the decoration (halo included) with the box at `box`; the halo
// falls outside it.
void paintFieldDecoration(QPainter &painter, const QRectF &box, const FieldDecoration &decoration);

}  // namespace quoven
