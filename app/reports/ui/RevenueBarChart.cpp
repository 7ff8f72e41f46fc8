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
#include <QBarSeries>
#include <QPainterPath>
#include <QValueAxis>
#include <QVBoxLayout>

namespace quoven {

// The peak bar: teal at its foot to teal mixed 30 % towards white at its
// top, the top corners rounded by 4.
class PeakBarItem final : public QGraphicsItem
{
public:
    PeakBarItem()
    {
        setZValue(5);
        setAcceptHoverEvents(false);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    void setBar(const QRectF &bar)
    {
        prepareGeometryChange();
        m_bar = bar;
    }
    QRectF boundingRect() const override { return m_bar; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_bar.height() <= 0 || m_bar.width() <= 0)
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(m_bar.bottomLeft(), m_bar.topLeft());
        gradient.setColorAt(0, palette::brandTeal);
        gradient.setColorAt(1, palette::blend(palette::brandTeal, palette::withOpacity(palette::white, 0.3)));
        const double r = std::min({4.0, m_bar.width() / 2, m_bar.height()});
        QPainterPath path;
        path.moveTo(m_bar.bottomLeft());
        path.lineTo(m_bar.left(), m_bar.top() + r);
        path.quadTo(m_bar.topLeft(), QPointF(m_bar.left() + r, m_bar.top()));
        path.lineTo(m_bar.right() - r, m_bar.top());
        path.quadTo(m_bar.topRight(), QPointF(m_bar.right(), m_bar.top() + r));
        path.lineTo(m_bar.bottomRight());
        path.closeSubpath();
        painter->fillPath(path, gradient);
    }

private:
    QRectF m_bar;
};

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

    // One set for every bar; the peak's gradient is an item laid over its
    // bar, so that the chart keeps one bar item per point.
    auto *bars = new QBarSet(QString());
    QList<qreal> values;
    values.reserve(n);
    m_labels.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        values.append(points.at(i).revenue);
        m_labels.append(i % step == 0 ? points.at(i).label : QString());
    }
    bars->append(values);
    bars->setColor(palette::withOpacity(palette::brandTeal, 0.16));
    bars->setPen(Qt::NoPen);
    m_bars = new QBarSeries;
    m_bars->append(bars);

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

    // Bars are upright rectangles: without antialiasing a long series paints
    // several times faster and looks the same (the peak and the tooltip
    // smooth their own rounded corners).
    m_view = new QChartView(m_chart, this);
    m_view->setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    layout->addWidget(m_view, 1);

    m_tooltip = new ChartTooltip(appFont(11, 400));
    m_chart->scene()->addItem(m_tooltip);
    QPointer<RevenueBarChart> self(this);
    connect(m_bars, &QBarSeries::hovered, this, [self](bool status, int index, QBarSet *) {
        if (!self)
            return;
        if (status)
            self->showTooltipAt(index);
        else
            self->hideTooltip();
    });
    if (m_peak) {
        m_peakItem = new PeakBarItem;
        m_chart->scene()->addItem(m_peakItem);
    }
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
    const double fraction = std::clamp(m_barPx / slot, 0.05, 1.0);
    m_bars->setBarWidth(fraction);
    if (m_peakItem && m_peak) {
        const double revenue = m_series.points.at(*m_peak).revenue;
        const QPointF top = m_chart->mapToPosition(QPointF(double(*m_peak), revenue), m_bars);
        const QPointF foot = m_chart->mapToPosition(QPointF(double(*m_peak), 0), m_bars);
        const double width = fraction * slot;
        m_peakItem->setBar(QRectF(QPointF(top.x() - width / 2, top.y()), QPointF(top.x() + width / 2, foot.y())));
    }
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
