/*
 * Draws a revenue series as bars over a Qt Charts plot and shows a tooltip for the hovered one.
 * The widget builds the chart, its axes and an unseen line series that defines the coordinate
 * mapping, then puts one graphics item holding all the bars into the chart's scene. Each change of
 * the plot area runs placeBars, which turns point indexes and revenues into scene geometry for
 * that item. A growth factor from 0 to 1 scales the bar heights while the opening animation runs.
 * Hover events go the other way, from the item back to the widget, which owns the tooltip text.
 */
#include "reports/ui/RevenueBarChart.h"
#include "reports/ui/RevenueCharts.h"

#include "reports/ReportFormat.h"
#include "reports/ui/ChartAxes.h"
#include "reports/ui/ChartTooltip.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSceneHoverEvent>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace quoven {

// Every bar of the chart in one item laid over the plot area: rounded tops
// (radius 4), the peak in a gradient from teal at its foot to teal mixed
// 30 % towards white at its top, the others teal at 16 %.
class RevenueBarsItem final : public QGraphicsItem
{
public:
    // `revenues` holds one value per point, in the same order as the centres given to place(), so
    // one index serves both lists. `chart` is a plain back pointer to the widget, used only to
    // show and hide the tooltip.
    RevenueBarsItem(RevenueBarChart *chart, QList<double> revenues, std::optional<qsizetype> peak)
        : m_chart(chart)
        , m_revenues(std::move(revenues))
        , m_peak(peak)
    {
        setAcceptHoverEvents(true);
        setZValue(5);
    }

    // The plot area, each bar's centre x, the foot's y, pixels per unit of
    // revenue and the bar width, in scene coordinates.
    void place(const QRectF &plot, QList<double> centres, double footY, double pxPerUnit, double barWidth)
    {
        // The scene has to hear of the change while boundingRect() still returns the old plot, so
        // this comes before m_plot is assigned.
        prepareGeometryChange();
        // The cache is matched by size and growth alone. A plot that moved, or bars with new
        // centres in a plot of equal size, would otherwise be drawn from the old image.
        m_thinCache = QImage();
        m_plot = plot;
        m_centres = std::move(centres);
        m_footY = footY;
        m_pxPerUnit = pxPerUnit;
        m_barWidth = barWidth;
    }
    void setGrowth(double growth)
    {
        // Growth changes only what lies inside the plot, never boundingRect(), so a repaint is
        // enough.
        m_growth = growth;
        update();
    }

    QRectF barRect(qsizetype i) const
    {
        // Negative revenue counts as zero height. At 0.2 px per unit, a revenue of 500 at growth
        // 0.5 gives 500 * 0.2 * 0.5 = 50 px, measured upwards from the foot. place() must have run
        // first, since the centre is read by index.
        const double h = std::max(0.0, m_revenues.at(i)) * m_pxPerUnit * m_growth;
        return QRectF(m_centres.at(i) - m_barWidth / 2, m_footY - h, m_barWidth, h);
    }
    // The bar whose column holds `x`, if any.
    std::optional<qsizetype> indexAt(double x) const
    {
        if (m_centres.isEmpty())
            return std::nullopt;
        // The column width is the mean distance between centres; a single bar has no neighbour, so
        // its column is the whole plot. With centres 50, 150 and 250 the slot is 100, and x = 190
        // gives 1.4, rounded to bar 1, whose centre is 40 away and within the 50 allowed.
        const double slot = m_centres.size() > 1 ? (m_centres.last() - m_centres.first()) / double(m_centres.size() - 1)
                                                 : m_plot.width();
        const double first = m_centres.first();
        const qsizetype i = qsizetype(std::lround((x - first) / (slot > 0 ? slot : 1)));
        if (i < 0 || i >= m_centres.size())
            return std::nullopt;
        if (std::abs(x - m_centres.at(i)) > std::max(m_barWidth, slot) / 2)
            return std::nullopt;
        return i;
    }

    // Covering the whole plot, not just the bars, means hover moves also arrive in the gaps
    // between bars, where the tooltip has to be hidden.
    QRectF boundingRect() const override { return m_plot; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setPen(Qt::NoPen);
        const QColor pale = palette::withOpacity(palette::brandTeal, 0.16);
        if (m_barWidth >= 6) {
            // Few, wide bars: each with its rounded top.
            painter->setRenderHint(QPainter::Antialiasing);
            for (qsizetype i = 0; i < m_revenues.size(); ++i) {
                const QRectF bar = barRect(i);
                // The peak is left for the end, so its gradient lies over neither a pale copy of
                // itself nor under a neighbour.
                if ((m_peak && *m_peak == i) || bar.height() <= 0)
                    continue;
                painter->fillPath(roundedTop(bar), pale);
            }
        } else {
            // Many thin bars (a long series): written into one image and
            // drawn at once. A fill per bar costs the raster engine a round
            // of its worker threads each, which made most of the paint.
            painter->drawImage(m_plot.topLeft(), thinBarsImage(pale));
        }
        if (m_peak) {
            const QRectF bar = barRect(*m_peak);
            if (bar.height() > 0) {
                painter->setRenderHint(QPainter::Antialiasing);
                QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
                gradient.setColorAt(0, palette::brandTeal);
                gradient.setColorAt(1, palette::blend(palette::brandTeal, palette::withOpacity(palette::white, 0.3)));
                painter->fillPath(roundedTop(bar), gradient);
            }
        }
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        const std::optional<qsizetype> i = indexAt(event->pos().x());
        // The target is 1 px wider on each side and 6 px taller than the bar, so a bar of zero
        // height still answers in a 6 px strip above the foot. The current growth applies here
        // too.
        if (i && barRect(*i).adjusted(-1, -6, 1, 0).contains(event->pos()))
            m_chart->showTooltipAt(*i);
        else
            m_chart->hideTooltip();
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override { m_chart->hideTooltip(); }

private:
    QImage thinBarsImage(const QColor &colour)
    {
        const QSize size(int(std::ceil(m_plot.width())), int(std::ceil(m_plot.height())));
        // Growth is compared exactly because the cached value is a copy of m_growth. While the
        // bars grow the image is rebuilt for each new value; afterwards repaints reuse it.
        if (m_thinCache.size() == size && m_thinCacheGrowth == m_growth)
            return m_thinCache;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The image format stores colour already multiplied by alpha: a channel of 200 at alpha 41
        // is kept as 32.
        const QRgb pixel = qPremultiply(colour.rgba());
        for (qsizetype i = 0; i < m_revenues.size(); ++i) {
            if (m_peak && *m_peak == i)
                continue;
            // Moves the bar from scene coordinates to the image's own, whose origin is the plot's
            // top left corner; paint() draws the image back at that corner.
            const QRectF bar = barRect(i).translated(-m_plot.topLeft());
            // The sides round outwards, so even a bar narrower than a pixel fills a column: 10.3
            // to 11.1 covers columns 10 and 11. Clamping keeps the writes below inside the image.
            const int x0 = std::clamp(int(std::floor(bar.left())), 0, size.width());
            const int x1 = std::clamp(int(std::ceil(bar.right())), 0, size.width());
            const int y0 = std::clamp(int(std::round(bar.top())), 0, size.height());
            const int y1 = std::clamp(int(std::round(bar.bottom())), 0, size.height());
            for (int y = y0; y < y1; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                // Pixels are set, not blended, so bars that share a column do not add up to a
                // darker tint.
                for (int x = x0; x < x1; ++x)
                    line[x] = pixel;
            }
        }
        m_thinCache = image;
        m_thinCacheGrowth = m_growth;
        return image;
    }

    static QPainterPath roundedTop(const QRectF &bar)
    {
        // The radius shrinks with the bar so that the two corners never cross or reach below the
        // foot: a bar 7 px wide and 2 px high gets min(4, 3.5, 2) = 2.
        const double r = std::min({4.0, bar.width() / 2, bar.height()});
        QPainterPath path;
        path.moveTo(bar.bottomLeft());
        path.lineTo(bar.left(), bar.top() + r);
        path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
        path.lineTo(bar.right() - r, bar.top());
        path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
        path.lineTo(bar.bottomRight());
        path.closeSubpath();
        return path;
    }

    RevenueBarChart *m_chart;
    QList<double> m_revenues;
    std::optional<qsizetype> m_peak;
    QRectF m_plot;
    QList<double> m_centres;
    double m_footY = 0;
    double m_pxPerUnit = 0;
    double m_barWidth = 0;
    double m_growth = 1;
    QImage m_thinCache;
    // Growth runs from 0 to 1, so -1 matches no real value and the first call has to paint the
    // image.
    double m_thinCacheGrowth = -1;
};

RevenueBarChart::RevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_series(series)
{
    setObjectName(QStringLiteral("revenueBarChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<SalesPoint> &points = series.points;
    // With no points the chart, bars item and tooltip pointers stay null, which is why the methods
    // below test them.
    if (points.isEmpty()) {
        layout->addWidget(new ChartPlaceholder(texts.isVietnamese(), this), 1);
        return;
    }
    const qsizetype n = points.size();
    const int step = chartLabelStep(n);
    m_top = barChartTop(points);
    m_peak = peakIndex(points);
    m_barPx = n < 17 ? 13 : 7;
    QList<double> revenues;
    revenues.reserve(n);
    m_labels.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        revenues.append(points.at(i).revenue);
        // Points without a drawn label get an empty string, so the list stays as long as the
        // series and is indexed like it. With a step of 5, points 0, 5 and 10 keep theirs.
        m_labels.append(i % step == 0 ? points.at(i).label : QString());
    }

    m_chart = makeReportChart();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // An invisible line spans the domain, so the axes and the position
    // mapping work as for any series.
    m_domain = new QLineSeries;
    // Half a unit of room on each side gives every point a full column centred on its index: 7
    // points span -0.5 to 6.5, so in a 700 px plot each column is 100 px and point 0 sits at 50.
    m_domain->append(-0.5, 0);
    m_domain->append(double(n) - 0.5, 0);
    m_domain->setPen(Qt::NoPen);
    m_chart->addSeries(m_domain);
    QCategoryAxis *xAxis = makeIndexLabelAxis(m_labels, -0.5, double(n) - 0.5, appFont(9, 400), palette::muted);
    // The amounts on the left, each on a faint line across, so that a bar's
    // height reads as money without hovering it.
    QCategoryAxis *yAxis = makeMoneyValueAxis(revenueAxisTicks(m_top), m_top, appFont(9, 400), palette::muted,
                                              palette::border, true);
    m_valueLabels = yAxis->categoriesLabels();
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    // A series can attach only to axes its chart already has, so both the series and the axes are
    // added before this.
    m_domain->attachAxis(xAxis);
    m_domain->attachAxis(yAxis);

    m_view = makeReportChartView(m_chart, this);
    layout->addWidget(m_view, 1);

    m_barsItem = new RevenueBarsItem(this, revenues, m_peak);
    // The chart has a scene only once it is in a view, so the view is made first. The scene takes
    // ownership of both items.
    m_chart->scene()->addItem(m_barsItem);
    m_tooltip = new ChartTooltip(appFont(11, 400));
    m_chart->scene()->addItem(m_tooltip);
    QPointer<RevenueBarChart> self(this);
    // Bar geometry depends on the laid-out plot, so it is set from this signal and refreshed on
    // every resize. The guarded pointer turns null as the widget is destroyed, which stops a late
    // signal from reaching placeBars.
    connect(m_chart, &QChart::plotAreaChanged, this, [self](const QRectF &) {
        if (self)
            self->placeBars();
    });

    const int ms = animationMs();
    if (ms > 0) {
        m_growth = new QVariantAnimation(this);
        m_growth->setDuration(ms);
        m_growth->setStartValue(0.0);
        m_growth->setEndValue(1.0);
        m_growth->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_growth, &QVariantAnimation::valueChanged, this, [self](const QVariant &v) {
            if (self && self->m_barsItem)
                self->m_barsItem->setGrowth(v.toDouble());
        });
        // The item starts at full growth, which is what remains when there is no animation.
        // Setting 0 before the start keeps full-height bars from flashing up first.
        m_barsItem->setGrowth(0);
        m_growth->start();
    }
}

RevenueBarChart::~RevenueBarChart() = default;

int RevenueBarChart::animationMs() const
{
    return motionMs(std::chrono::milliseconds(150));
}

void RevenueBarChart::placeBars()
{
    if (!m_chart || !m_barsItem)
        return;
    const qsizetype n = m_series.points.size();
    const QRectF plot = m_chart->plotArea();
    const double slot = plot.width() / double(n);
    QList<double> centres;
    centres.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        centres.append(m_chart->mapToPosition(QPointF(double(i), 0), m_domain).x());
    // The scale comes from two mapped points, zero and the axis top: a foot at 220 and a top at 20
    // with m_top 1000 give 0.2 px per unit, matching the amounts on the axis.
    const double footY = m_chart->mapToPosition(QPointF(0, 0), m_domain).y();
    const double topY = m_chart->mapToPosition(QPointF(0, m_top), m_domain).y();
    const double pxPerUnit = m_top > 0 ? (footY - topY) / m_top : 0;
    // The bar keeps its width unless the columns are narrower.
    const double width = std::min(double(m_barPx), std::max(1.0, slot));
    m_barsItem->place(plot, centres, footY, pxPerUnit, width);
}

void RevenueBarChart::showTooltipAt(qsizetype index)
{
    if (!m_chart || index < 0 || index >= m_series.points.size())
        return;
    const SalesPoint &point = m_series.points.at(index);
    // The tooltip is anchored at the revenue's own position on the axis, so it does not move with
    // a bar that is still growing.
    const QPointF top = m_chart->mapToPosition(QPointF(double(index), point.revenue), m_domain);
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

namespace {

// Provided as this code loads, in the app's library or in the charts' module.
const bool barChartProvided = [] {
    // The lambda captures nothing, so it converts to the plain function pointer the slot takes.
    // The slot is constinit and therefore ready before this initialiser runs, whatever the order
    // in which the files are initialised.
    provideRevenueBarChart([](const SalesSeries &series, const AppLocalizations &texts, QWidget *parent) -> QWidget * {
        return new RevenueBarChart(series, texts, parent);
    });
    return true;
}();

}  // namespace

}  // namespace quoven
