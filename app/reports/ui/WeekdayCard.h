#pragma once

#include "reports/AnalyticsRecords.h"
#include "reports/ui/AnalyticsCardFrame.h"
#include "ui/ChipTone.h"

namespace quoven {

// The weekdays compared: a bar against the best weekday, the index chip,
// average orders and guests; "Giờ × thứ" adds the hour × weekday heat map.
class WeekdayCard final : public AnalyticsCardFrame<WeekdayAnalysis>
{
public:
    WeekdayCard(ProviderContainer &container, QString from, QString to, bool heatmap = false, QWidget *parent = nullptr);

    bool heatmapOn() const { return m_heatmap; }
    std::function<void(bool)> onHeatmapChanged;

protected:
    QString buildKey() const override;
    QString title(const AppLocalizations &texts) const override;
    std::optional<QString> subtitleFor(const AppLocalizations &texts, const WeekdayAnalysis &value) const override;
    QWidget *buildTrailing(const AppLocalizations &texts, const std::optional<WeekdayAnalysis> &value) override;
    QWidget *buildBody(const AppLocalizations &texts, const WeekdayAnalysis &value) override;

private:
    bool m_heatmap;
};

// The table (five columns from 720 px, four from 520) or the list below
// 520, the "100 = an average day" note and, when on, the heat map.
class WeekdayHeatmapPanel final : public QWidget
{
    Q_OBJECT
public:
    WeekdayHeatmapPanel(const WeekdayAnalysis &analysis, bool heatmap, const AppLocalizations &texts,
                        QWidget *parent = nullptr);
    enum Mode { wide = 0, compact = 1, list = 2 };
    static int modeFor(int width);
};

// An 8 px track filled to `fraction` in teal, then the money text.
class WeekdayIndexRow final : public QWidget
{
    Q_OBJECT
public:
    WeekdayIndexRow(double fraction, const QString &money, QWidget *parent = nullptr);
    double fraction() const { return m_fraction; }

private:
    double m_fraction;
};

// The index as a success (100 and above) or warning chip; "—" without one.
QWidget *weekdayIndexChip(const std::optional<double> &index, const AppLocalizations &texts, QWidget *parent = nullptr);
ChipTone weekdayIndexTone(double index);

// Average orders by weekday (rows, Monday first) and hour (24 slots), the
// busiest cell fully teal; drawn 420 px wide in a sideways scroll when
// narrower.
class WeekdayHourHeatmap final : public QWidget
{
    Q_OBJECT
public:
    WeekdayHourHeatmap(const QList<HeatmapCell> &cells, const AppLocalizations &texts, QWidget *parent = nullptr);

    // The slot width for an available width: (W − 36) / 24 within 16..40.
    static double slotWidthFor(int width);
    // A cell's opacity: v / P × 0.88 + 0.12; none for a missing cell or P 0.
    static std::optional<double> cellOpacity(const QList<HeatmapCell> &cells, int weekday, int hour);
};

}  // namespace quoven
