#pragma once

#include "reports/ui/ReportWidgets.h"

#include <optional>

namespace quoven {

// One figure of the sales report: the label (one line), the value at its
// natural width (scaled down as a whole when wider than the tile) and an
// optional note (two lines), on a card with 20 px corners.
class MetricTile final : public ReportCardBox
{
    Q_OBJECT
public:
    MetricTile(const QString &label, const QString &value, const std::optional<QString> &note = std::nullopt,
               QWidget *parent = nullptr);
};

// The height of a row of tiles at the current text scale (at least 96).
int metricTileHeight();

}  // namespace quoven
