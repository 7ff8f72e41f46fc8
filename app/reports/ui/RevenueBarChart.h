#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QBarSeries;
class QGraphicsItem;
class QBarSet;

namespace quoven {

class ChartTooltip;
class PeakBarItem;

// Revenue per point as bars (13 px for fewer than 17 points, else 7), the
// highest one in a teal gradient and the rest in a pale teal; every s-th
// point labelled with its label; a bar's tooltip is its label and its short
// amount. The placeholder for an empty series.
class RevenueBarChart final : public QWidget
{
    Q_OBJECT
public:
    RevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent = nullptr);

    // The bottom labels by point index ("" where none is drawn).
    QStringList bottomLabels() const { return m_labels; }
    double axisTop() const { return m_top; }
    std::optional<qsizetype> peak() const { return m_peak; }
    int barPixelWidth() const { return m_barPx; }
    QChartView *chartView() const { return m_view; }

    // What hovering a bar does; the chart calls it from the series' hover.
    void showTooltipAt(qsizetype index);
    void hideTooltip();
    // The tooltip's text, "" while hidden.
    QString tooltipText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateBarWidth();

    SalesSeries m_series;
    QStringList m_labels;
    double m_top = 1;
    std::optional<qsizetype> m_peak;
    int m_barPx = 13;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QBarSeries *m_bars = nullptr;
    PeakBarItem *m_peakItem = nullptr;
    ChartTooltip *m_tooltip = nullptr;
};

}  // namespace quoven
