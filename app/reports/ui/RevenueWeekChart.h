#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;

namespace quoven {

class ChartTooltip;

// The dashboard's revenue line over 7 or 30 days with the area under it
// tinted. Seven-day mode labels the points with their weekday ("Hôm nay" /
// "Today" in bold on a wide dashboard); thirty-day mode with the series'
// labels. The last point carries a teal dot that grows with the reveal
// factor; on a wide seven-day chart every point has a dot. The placeholder
// for an empty series.
class RevenueWeekChart final : public QWidget
{
    Q_OBJECT
public:
    RevenueWeekChart(const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                     const AppLocalizations &texts, QWidget *parent = nullptr);

    // The bottom labels by point index ("" where none is drawn), without
    // markup, and the index whose label is the bold "today", if any.
    QStringList bottomLabels() const { return m_labels; }
    std::optional<qsizetype> boldTodayIndex() const { return m_boldToday; }
    double axisTop() const { return m_top; }
    // The short amounts written on the vertical axis, from the baseline up.
    QStringList valueAxisLabels() const { return m_valueLabels; }
    // The points that carry a white ringed dot, and the last point's radius.
    QList<qsizetype> ringDotIndexes() const { return m_ringDots; }
    double lastDotRadius() const { return m_lastDotRadius; }
    int animationMs() const;
    QChartView *chartView() const { return m_view; }

    void showTooltipAt(qsizetype index);
    void hideTooltip();
    QString tooltipText() const;

private:
    SalesSeries m_series;
    QStringList m_labels;
    QStringList m_valueLabels;
    std::optional<qsizetype> m_boldToday;
    double m_top = 1;
    QList<qsizetype> m_ringDots;
    double m_lastDotRadius = 4;
    std::optional<double> m_reveal;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *m_line = nullptr;
    ChartTooltip *m_tooltip = nullptr;
};

}  // namespace quoven
