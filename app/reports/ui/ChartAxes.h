#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>

class QCategoryAxis;
class QChart;
class QChartView;
class QWidget;

namespace quoven {

// A bottom axis over point indices 0 .. n − 1 that shows `labels` (one per
// index, "" for none) on the points, without line or grid. Equal labels are
// kept apart invisibly, as the axis needs each one to differ.
QCategoryAxis *makeIndexLabelAxis(const QStringList &labels, double min, double max, const QFont &font,
                                  const QColor &colour);

// A left axis over 0 .. `top` that writes the short amount (moneyShort) of
// each of `ticks` beside its value, with a grid line there when `gridLines`
// is set. The axis range starts a hair below 0, as the axis drops a label
// that sits on its very end and the "0" on the baseline is one of them.
QCategoryAxis *makeMoneyValueAxis(const QList<double> &ticks, double top, const QFont &font, const QColor &colour,
                                  const QColor &gridColour, bool gridLines);

// A chart of the reports' look: no legend, no background or frame, a 4 px
// top margin; and its view on a transparent background.
QChart *makeReportChart();
QChartView *makeReportChartView(QChart *chart, QWidget *parent);

}  // namespace quoven
