#include "reports/ui/RevenueBarChart.h"

#include "reports/ReportFormat.h"
#include "reports/ui/ChartAxes.h"
#include "reports/ui/ChartTooltip.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace quoven {

RevenueBarChart::RevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_series(series)
{
    setObjectName(QStringLiteral("revenueBarChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<SalesPoint> &points = series.points;
    if (points.isEmpty()) {
        layout->addWidget(new ChartPlaceholder(texts.isVietnamese(), this), 1);
        return;
    }
    const qsizetype n = points.size();
    const int step = chartLabelStep(n);
    m_top = barChartTop(points);
    m_peak = peakIndex(points);
    m_barPx = n < 17 ? 13 : 7;

    // Two stacked sets give one column per point: the peak's value sits in
    // its own set so that only it carries the gradient.
    auto *others = new QBarSet(QString());
    auto *best = new QBarSet(QString());
    QList<qreal> otherValues(n, 0.0);
    QList<qreal> bestValues(n, 0.0);
    m_labels.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (m_peak && *m_peak == i)
            bestValues[i] = points.at(i).revenue;
        else
            otherValues[i] = points.at(i).revenue;
        m_labels.append(i % step == 0 ? points.at(i).label : QString());
    }
    others->append(otherValues);
    best->append(bestValues);
    others->setColor(palette::withOpacity(palette::brandTeal, 0.16));
    others->setBorderColor(Qt::transparent);
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, palette::brandTeal);
    gradient.setColorAt(1, palette::blend(palette::brandTeal, palette::withOpacity(palette::white, 0.3)));
    best->setBrush(gradient);
    best->setBorderColor(Qt::transparent);

    m_bars = new QStackedBarSeries;
    m_bars->append(others);
    m_bars->append(best);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(0, 4, 0, 0));
    m_chart->setBackgroundRoundness(0);
    m_chart->addSeries(m_bars);
    m_chart->setAnimationDuration(motionMs(std::chrono::milliseconds(150)));
    m_chart->setAnimationOptions(animationsDisabled() ? QChart::NoAnimation : QChart::SeriesAnimations);

    QCategoryAxis *xAxis =
        makeIndexLabelAxis(m_labels, -0.5, double(n) - 0.5, appFont(9, 400), palette::muted);
    auto *yAxis = new QValueAxis;
    yAxis->setRange(0, m_top);
    yAxis->setVisible(false);
    yAxis->setGridLineVisible(false);
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    m_bars->attachAxis(xAxis);
    m_bars->attachAxis(yAxis);

    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    layout->addWidget(m_view, 1);

    m_tooltip = new ChartTooltip(appFont(11, 400));
    m_chart->scene()->addItem(m_tooltip);
    QPointer<RevenueBarChart> self(this);
    connect(m_bars, &QStackedBarSeries::hovered, this, [self](bool status, int index, QBarSet *) {
        if (!self)
            return;
        if (status)
            self->showTooltipAt(index);
        else
            self->hideTooltip();
    });
    connect(m_chart, &QChart::plotAreaChanged, this, [self](const QRectF &) {
        if (self)
            self->updateBarWidth();
    });
}

void RevenueBarChart::updateBarWidth()
{
    if (!m_chart || m_series.points.isEmpty())
        return;
    const double slot = m_chart->plotArea().width() / double(m_series.points.size());
    if (slot <= 0)
        return;
    m_bars->setBarWidth(std::clamp(m_barPx / slot, 0.05, 1.0));
}

void RevenueBarChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateBarWidth();
}

void RevenueBarChart::showTooltipAt(qsizetype index)
{
    if (!m_chart || index < 0 || index >= m_series.points.size())
        return;
    const SalesPoint &point = m_series.points.at(index);
    const QPointF top = m_chart->mapToPosition(QPointF(double(index), point.revenue), m_bars);
    m_tooltip->show(point.label + u'\n' + moneyShort(point.revenue), top, m_chart->plotArea());
}

void RevenueBarChart::hideTooltip()
{
    if (m_tooltip)
        m_tooltip->hide();
}

QString RevenueBarChart::tooltipText() const
{
    return m_tooltip && m_tooltip->isVisible() ? m_tooltip->text() : QString();
}

}  // namespace quoven
