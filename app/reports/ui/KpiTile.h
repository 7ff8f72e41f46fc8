#pragma once

#include "reports/ui/ReportWidgets.h"
#include "ui/ChipTone.h"

#include <QList>
#include <optional>

namespace quoven {

class Sparkline;
class StatusChip;

// The change of one dashboard figure against yesterday.
struct KpiDelta
{
    QString text;
    ChipTone tone = ChipTone::neutral;
    bool operator==(const KpiDelta &) const = default;
};

// One key figure of the dashboard: the label, the value (shrunk to fit), a
// chip of the change with an optional suffix, and on wide layouts with at
// least two points a 72 × 26 sparkline beside the value.
class KpiTile final : public ReportCardBox
{
    Q_OBJECT
public:
    KpiTile(const QString &label, const QString &value, const KpiDelta &delta, const QList<double> &points, bool wide,
            const std::optional<QString> &suffix = std::nullopt, QWidget *parent = nullptr);

    StatusChip *chip() const { return m_chip; }
    Sparkline *sparkline() const { return m_sparkline; }

private:
    StatusChip *m_chip;
    Sparkline *m_sparkline = nullptr;
};

}  // namespace quoven
