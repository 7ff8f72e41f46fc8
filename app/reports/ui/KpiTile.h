#pragma once

#include "reports/ui/ReportWidgets.h"
#include "ui/ChipTone.h"

#include <QFont>
#include <QList>
#include <functional>
#include <optional>

namespace quoven {

class CountUpNumber;
class Sparkline;
class StatusChip;

// A tile's figure that counts up from 0 the first time it is shown (when
// `animate` and motion is wanted), written by `format`.
struct KpiCountUp
{
    qint64 target = 0;
    std::function<QString(qint64)> format;
    bool animate = true;
};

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
    KpiTile(const QString &label, const KpiCountUp &value, const KpiDelta &delta, const QList<double> &points,
            bool wide, const std::optional<QString> &suffix = std::nullopt, QWidget *parent = nullptr);

    StatusChip *chip() const { return m_chip; }
    Sparkline *sparkline() const { return m_sparkline; }
    // The counting figure (none for a tile made with a fixed text).
    CountUpNumber *countUp() const { return m_countUp; }

    // The fonts of the label, the value and the change, for the row height
    // the user's text scale needs.
    static QList<QFont> lineFonts(bool wide);

private:
    void build(const QString &label, QWidget *value, const KpiDelta &delta, const QList<double> &points, bool wide,
               const std::optional<QString> &suffix);

    StatusChip *m_chip = nullptr;
    CountUpNumber *m_countUp = nullptr;
    Sparkline *m_sparkline = nullptr;
};

}  // namespace quoven
