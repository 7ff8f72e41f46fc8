#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QLineSeries;
class QVariantAnimation;

namespace quoven {

class ChartTooltip;
class RevenueBarsItem;

// Revenue per point as bars (13 px for fewer than 17 points, else 7) with
// rounded tops, the highest one in a teal gradient and the rest in a pale
// teal; every s-th point labelled with its label; a bar's tooltip is its
// label and its short amount. The placeholder for an empty series.
//
// The chart, its axes and its scene are Qt Charts'; the bars are painted by
// one item over the plot area, so that a long series (two years of days)
// costs one item instead of one per bar.
class RevenueBarChart final : public QWidget
{
    Q_OBJECT
public:
    RevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent = nullptr);
    ~RevenueBarChart() override;

    // The bottom labels by point index ("" where none is drawn).
    QStringList bottomLabels() const { return m_labels; }
    double axisTop() const { return m_top; }
    // The short amounts written on the vertical axis, from the baseline up.
    QStringList valueAxisLabels() const { return m_valueLabels; }
    std::optional<qsizetype> peak() const { return m_peak; }
    int barPixelWidth() const { return m_barPx; }
    QChartView *chartView() const { return m_view; }
    // The length of the bars' growth when the chart is built (0 with reduced
    // motion).
    int animationMs() const;

    // What hovering a bar does; the bars item calls it.
    void showTooltipAt(qsizetype index);
    void hideTooltip();
    // The tooltip's text, "" while hidden.
    QString tooltipText() const;

private:
    void placeBars();

    SalesSeries m_series;
    QStringList m_labels;
    QStringList m_valueLabels;
    double m_top = 1;
    std::optional<qsizetype> m_peak;
    int m_barPx = 13;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *m_domain = nullptr;
    RevenueBarsItem *m_barsItem = nullptr;
    ChartTooltip *m_tooltip = nullptr;
    QVariantAnimation *m_growth = nullptr;
};

}  // namespace quoven
