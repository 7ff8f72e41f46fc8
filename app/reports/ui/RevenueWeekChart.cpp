/*
 * Draws revenue per point as a tinted area, a line above it and dot markers, with labels below and
 * money amounts at the left. The constructor does all the building; for an empty series it stops
 * at a placeholder and leaves the chart, line and tooltip pointers null, which the tooltip methods
 * allow for. Hover signals from the four series on the chart share one handler that shows or hides
 * a single tooltip. As the code loads, a static initializer registers a factory that makes the
 * widget.
 */
#include "reports/ui/RevenueWeekChart.h"
#include "reports/ui/RevenueCharts.h"

#include "reports/ReportFormat.h"
#include "reports/ui/ChartAxes.h"
#include "reports/ui/ChartTooltip.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/Format.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/dates/StoreTime.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

RevenueWeekChart::RevenueWeekChart(const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                                   const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_series(series)
    , m_reveal(reveal)
{
    setObjectName(QStringLiteral("revenueWeekChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<SalesPoint> &points = series.points;
    // Returning here also protects the code below, which calls points.last() and uses n - 1 as an
    // index.
    if (points.isEmpty()) {
        layout->addWidget(new ChartPlaceholder(texts.isVietnamese(), this), 1);
        return;
    }
    const qsizetype n = points.size();
    const int step = chartLabelStep(n);
    m_top = lineChartTop(points, wide);
    const QDate today = storeToday();

    QStringList axisLabels;
    for (qsizetype i = 0; i < n; ++i) {
        QString label;
        QString shown;
        // Only every step-th point gets a label, but both lists take an entry for each point so
        // that position and x value stay equal. With a step of 5 and 30 points the labels fall on
        // 0, 5, 10, 15, 20 and 25.
        if (i % step == 0) {
            if (sevenDays) {
                const auto [weekday, isToday] = weekdayDayLabel(texts, points.at(i).label, today);
                // label stays plain for bottomLabels() while shown carries the markup for the
                // axis. Filling shown here also makes the escaping below skip it, which would
                // otherwise turn the tags into visible text.
                if (isToday && wide) {
                    label = pickText(texts, QStringLiteral("Hôm nay"), QStringLiteral("Today"));
                    shown = QStringLiteral("<b>") + label + QStringLiteral("</b>");
                    m_boldToday = i;
                } else {
                    label = weekday;
                }
            } else {
                label = points.at(i).label;
            }
            if (shown.isEmpty())
                shown = label.toHtmlEscaped();
        }
        m_labels.append(label);
        axisLabels.append(shown);
    }

    m_line = new QLineSeries;
    auto *areaTop = new QLineSeries;
    auto *ringDots = new QScatterSeries;
    auto *lastDot = new QScatterSeries;
    for (qsizetype i = 0; i < n; ++i) {
        m_line->append(double(i), points.at(i).revenue);
        areaTop->append(double(i), points.at(i).revenue);
        // The last point is left out because lastDot draws a filled marker there. With seven
        // points the rings sit on 0 to 5.
        if (sevenDays && wide && i != n - 1) {
            ringDots->append(double(i), points.at(i).revenue);
            m_ringDots.append(i);
        }
    }
    lastDot->append(double(n - 1), points.last().revenue);
    // A reveal of 0.5 gives a radius of 2, and 1.4 is clamped to the full 4, as is no reveal at
    // all.
    m_lastDotRadius = 4 * (reveal ? std::clamp(*reveal, 0.0, 1.0) : 1.0);

    auto *baseline = new QLineSeries;
    baseline->append(0, 0);
    baseline->append(double(n - 1), 0);
    // The tint under the line has no outline of its own; the line is a
    // series of its own above it.
    auto *area = new QAreaSeries(areaTop, baseline);
    area->setPen(Qt::NoPen);
    area->setBrush(palette::withOpacity(palette::brandTeal, 0.12));
    m_line->setPen(QPen(palette::brandTeal, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    ringDots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    ringDots->setMarkerSize(7);
    ringDots->setColor(palette::white);
    ringDots->setBorderColor(palette::brandTeal);
    ringDots->setPen(QPen(palette::brandTeal, 2));
    lastDot->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    // The marker size is a diameter, hence twice the radius. The floor of 0.1 keeps it above zero
    // when the reveal is 0.
    lastDot->setMarkerSize(std::max(0.1, 2 * m_lastDotRadius));
    lastDot->setColor(palette::brandTeal);
    lastDot->setBorderColor(palette::brandTeal);

    m_chart = makeReportChart();
    m_chart->addSeries(area);
    // The area series draws from its two edge lines but does not own them.
    areaTop->setParent(area);
    baseline->setParent(area);
    m_chart->addSeries(m_line);
    m_chart->addSeries(ringDots);
    m_chart->addSeries(lastDot);
    m_chart->setAnimationDuration(animationMs());
    m_chart->setAnimationOptions(animationMs() == 0 ? QChart::NoAnimation : QChart::SeriesAnimations);

    // A little room beyond the first and last points: the axis drops a
    // label that sits on its very end, and the end labels need half their
    // width.
    const double xMax = double(n - 1) + 0.3;
    // Seven points give an axis from -0.3 to 6.3, and a single point still gets a range 0.6 wide
    // rather than an empty one.
    const double xMin = -0.3;
    QCategoryAxis *xAxis = makeIndexLabelAxis(axisLabels, xMin, xMax, appFont(10, sevenDays ? 500 : 400),
                                              palette::muted);
    // The amounts on the left, each on its grid line, so that a point's
    // height reads as money without hovering it.
    const QList<double> ticks = revenueAxisTicks(m_top);
    QCategoryAxis *yAxis = makeMoneyValueAxis(ticks, m_top, appFont(10, 400), palette::muted, palette::border, true);
    m_valueLabels = yAxis->categoriesLabels();
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    // The axes must already belong to the chart when a series is attached. A series left out would
    // not be placed by these ranges.
    for (QAbstractSeries *s : m_chart->series()) {
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
    m_view = makeReportChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);

    m_tooltip = new ChartTooltip(appFont(12, 700));
    // The chart has a scene only once a view holds it, so this follows the making of the view. The
    // scene then owns the tooltip.
    m_chart->scene()->addItem(m_tooltip);
    QPointer<RevenueWeekChart> self(this);
    const auto onHover = [self](const QPointF &point, bool state) {
        if (!self)
            return;
        // The hovered x is rounded to the nearest point, so 2.4 shows point 2 and 2.6 shows point
        // 3.
        if (state)
            self->showTooltipAt(qsizetype(std::lround(point.x())));
        else
            self->hideTooltip();
    };
    connect(area, &QAreaSeries::hovered, this, onHover);
    connect(m_line, &QLineSeries::hovered, this, onHover);
    connect(ringDots, &QScatterSeries::hovered, this, onHover);
    connect(lastDot, &QScatterSeries::hovered, this, onHover);
}

// What counts is whether a reveal was given, not its value: even a reveal of 1 returns 0 and
// switches the chart's own animation off.
int RevenueWeekChart::animationMs() const
{
    return m_reveal ? 0 : motionMs(std::chrono::milliseconds(150));
}

// An index outside the series is ignored. The position is mapped through m_line, so the tooltip
// points at the line's own height for that index.
void RevenueWeekChart::showTooltipAt(qsizetype index)
{
    if (!m_chart || index < 0 || index >= m_series.points.size())
        return;
    const SalesPoint &point = m_series.points.at(index);
    const QPointF at = m_chart->mapToPosition(QPointF(double(index), point.revenue), m_line);
    m_tooltip->show(formatMoney(point.revenue), at, m_chart->plotArea());
}

void RevenueWeekChart::hideTooltip()
{
    if (m_tooltip)
        m_tooltip->hide();
}

QString RevenueWeekChart::tooltipText() const
{
    return m_tooltip && m_tooltip->isVisible() ? m_tooltip->text() : QString();
}

namespace {

// Provided as this code loads, in the app's library or in the charts' module.
const bool weekChartProvided = [] {
    provideRevenueWeekChart([](const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                               const AppLocalizations &texts, QWidget *parent) -> QWidget * {
        return new RevenueWeekChart(series, sevenDays, wide, reveal, texts, parent);
    });
    return true;
}();

}  // namespace

}  // namespace quoven
