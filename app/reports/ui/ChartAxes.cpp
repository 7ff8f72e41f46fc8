/*
 * Builds the axes, chart and view that report charts are put together from. Both axes use
 * QCategoryAxis with its labels on the values, and work around its rules: it refuses a label it
 * already has, and a value not above the one before. The view comes with an event filter that
 * hides any ChartTooltip in its scene once the pointer and the chart may no longer match.
 */
#include "reports/ui/ChartAxes.h"

#include "reports/ReportFormat.h"
#include "reports/ui/ChartTooltip.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsScene>
#include <QPen>
#include <QSet>
#include <algorithm>

namespace quoven {

QCategoryAxis *makeIndexLabelAxis(const QStringList &labels, double min, double max, const QFont &font,
                                  const QColor &colour)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(min, max);
    // Below the first index, so that a label on index 0 is a category of its own.
    axis->setStartValue(min - 1);
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    axis->setLabelsFont(font);
    axis->setLabelsColor(colour);
    QSet<QString> used;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels.at(i).isEmpty())
            continue;
        QString label = labels.at(i);
        // A zero-width space is added until the label is new. With "Mon", "", "Mon" the axis gets
        // "Mon" at 0 and "Mon" plus one such space at 2; a third "Mon" would get two.
        while (used.contains(label))
            label += QChar(0x200B);
        used.insert(label);
        axis->append(label, double(i));
    }
    return axis;
}

QCategoryAxis *makeMoneyValueAxis(const QList<double> &ticks, double top, const QFont &font, const QColor &colour,
                                  const QColor &gridColour, bool gridLines)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A thousandth of the top: for 500000 the range starts at -500 and the first category at
    // -1000. The floor of 1 keeps the range from being empty when top is 0.
    const double below = std::max(top, 1.0) * 1e-3;
    axis->setRange(-below, top);
    axis->setStartValue(-2 * below);
    axis->setLineVisible(false);
    axis->setGridLineVisible(gridLines);
    axis->setGridLinePen(QPen(gridColour, 1));
    axis->setLabelsFont(font);
    axis->setLabelsColor(colour);
    QSet<QString> used;
    // Ticks must come in ascending order, or append() drops those that do not rise. Different
    // amounts can shorten to the same text, hence the same padding as above.
    for (const double tick : ticks) {
        QString label = moneyShort(tick);
        while (used.contains(label))
            label += QChar(0x200B);
        used.insert(label);
        axis->append(label, tick);
    }
    return axis;
}

QChart *makeReportChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 4, 0, 0));
    return chart;
}

namespace {

// A tooltip belongs to the point under the pointer: a wheel turn that
// scrolls the page (the chart moves, the pointer does not), the pointer
// leaving and the chart hiding all put it away.
class ChartTooltipDismisser final : public QObject
{
public:
    ChartTooltipDismisser(QChartView *view)
        : QObject(view)
        , m_view(view)
    {
        // Both are watched because the pointer's events arrive at the viewport, while hiding can
        // concern the view itself.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Wheel || type == QEvent::Leave || type == QEvent::Hide) && m_view->scene()) {
            for (QGraphicsItem *item : m_view->scene()->items()) {
                if (dynamic_cast<ChartTooltip *>(item))
                    item->hide();
            }
        }
        // The event is passed on, so a wheel turn still scrolls the page.
        return QObject::eventFilter(watched, event);
    }

private:
    QChartView *m_view;
};

}  // namespace

QChartView *makeReportChartView(QChart *chart, QWidget *parent)
{
    auto *view = new QChartView(chart, parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    // Owned by the view as its child, so no pointer to it is kept.
    new ChartTooltipDismisser(view);
    return view;
}

}  // namespace quoven
