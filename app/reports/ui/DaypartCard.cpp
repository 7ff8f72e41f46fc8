/*
 * Shows revenue by part of the day for a date range and a choice of weekdays, with filter pills, a
 * grid of tiles and an hourly bar chart. The weekdays are part of the card's key, so a pill
 * changes the selection, reports it through onSelectionChanged and then calls rewatch(). The panel
 * in the body copies what it needs from the analysis into builders that make a layout for a given
 * width mode. A tile measures its lines once, in its constructor, and both its size hints and its
 * painting work from those measurements.
 */
#include "reports/ui/DaypartCard.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ReportProviders.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/RevenueCharts.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/ChoicePill.h"
#include "ui/Format.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

DaypartCard::DaypartCard(ProviderContainer &container, QString from, QString to, QList<int> weekdays, QWidget *parent)
    : AnalyticsCardFrame<DaypartAnalysis>(container, daypartAnalysisProvider, std::move(from), std::move(to),
                                          QStringLiteral("the-khung-gio"), parent)
    , m_weekdays(std::move(weekdays))
{
    // The key depends on m_weekdays through the buildKey() override. Neither is usable while the
    // base constructor runs, so this call has to wait until the member is set.
    rewatch();
}

QString DaypartCard::buildKey() const
{
    return daypartCardKey(from(), to(), m_weekdays);
}

QString DaypartCard::title(const AppLocalizations &texts) const
{
    return pickText(texts, QStringLiteral("Theo khung giờ"), QStringLiteral("By time of day"));
}

std::optional<QString> DaypartCard::subtitleFor(const AppLocalizations &texts, const DaypartAnalysis &value) const
{
    const qint64 days = value.daysInRange;
    if (texts.isVietnamese())
        return QStringLiteral("Tổng trên ") + QString::number(days) + QStringLiteral(" ngày thuộc các thứ đã chọn");
    // English needs a singular, "1 day" against "3 days"; the Vietnamese sentence above has one
    // form for both.
    return QStringLiteral("Totals over ") + (days == 1 ? QStringLiteral("1 day") : QString::number(days) + QStringLiteral(" days"))
           + QStringLiteral(" on the selected weekdays");
}

QWidget *DaypartCard::buildTrailing(const AppLocalizations &texts, const std::optional<DaypartAnalysis> &)
{
    auto *pills = new QWidget;
    pills->setObjectName(QStringLiteral("loc-thu"));
    auto *wrap = new WrapLayout(6, pills);
    // The pill callbacks hold the card through a QPointer and test it, so a click that arrives
    // after the card is gone does nothing.
    QPointer<DaypartCard> self(this);
    // Stays empty while no weekday is picked: an empty selection already means every day, so there
    // is nothing to clear.
    std::function<void()> everyDay;
    if (!m_weekdays.isEmpty())
        everyDay = [self] {
            if (!self)
                return;
            self->m_weekdays.clear();
            if (self->onSelectionChanged)
                self->onSelectionChanged(self->m_weekdays);
            self->rewatch();
        };
    auto *all = new ChoicePill(pickText(texts, QStringLiteral("Mọi thứ"), QStringLiteral("Every day")), m_weekdays.isEmpty(),
                               everyDay, true, pills);
    all->setObjectName(QStringLiteral("loc-thu-tat-ca"));
    wrap->addWidget(all);
    for (int day = 1; day <= 7; ++day) {
        auto *pill = new ChoicePill(weekdayShortLabel(texts, day), m_weekdays.contains(day),
                                    [self, day] {
                                        if (self)
                                            self->toggle(day);
                                    },
                                    true, pills);
        pill->setObjectName(QStringLiteral("loc-thu-") + QString::number(day));
        wrap->addWidget(pill);
    }
    return pills;
}

// The selection keeps the order of the clicks: picking 5 and then 2 gives {5, 2}, and picking 5
// again leaves {2}. A day is never added twice. Removing the last one leaves an empty list, which
// buildTrailing() shows as every day.
void DaypartCard::toggle(int weekday)
{
    if (m_weekdays.contains(weekday))
        m_weekdays.removeAll(weekday);
    else
        m_weekdays.append(weekday);
    if (onSelectionChanged)
        onSelectionChanged(m_weekdays);
    rewatch();
}

QWidget *DaypartCard::buildBody(const AppLocalizations &texts, const DaypartAnalysis &value)
{
    return new WeekdayTotalsPanel(value, texts);
}

// The limits are inclusive: 860 gives 5 columns, 859 gives 3 and 519 gives 1. The result must
// never be 0, because the tile grid divides by it.
int WeekdayTotalsPanel::tileColumnsFor(int width)
{
    if (width >= 860)
        return 5;
    if (width >= 520)
        return 3;
    return 1;
}

WeekdayTotalsPanel::WeekdayTotalsPanel(const DaypartAnalysis &analysis, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("khung-gio-bang"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Copied, as is the texts object below, because the builders may run again after this
    // constructor has returned and its reference parameters are gone.
    const QList<DaypartStats> parts = analysis.dayparts;
    const AppLocalizations t = texts;
    auto *tiles = new WidthModeBody(
        [](int width) { return tileColumnsFor(width); },
        [parts, t](int columns) -> QWidget * {
            auto *grid = new QWidget;
            grid->setObjectName(QStringLiteral("khung-gio-luoi-") + QString::number(columns));
            auto *layout = new QGridLayout(grid);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(10);
            // Equal stretch gives the columns equal shares of the spare width, also when there are
            // too few tiles to fill a row.
            for (int c = 0; c < columns; ++c)
                layout->setColumnStretch(c, 1);
            // Fills row by row: with 3 columns, the tile at index 4 lands in row 1, column 1.
            for (int i = 0; i < parts.size(); ++i)
                layout->addWidget(new DaypartTile(parts.at(i), t, grid), i / columns, i % columns);
            return grid;
        },
        this, true);
    column->addWidget(tiles);
    column->addSpacing(18);
    column->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Doanh thu trung bình mỗi ngày theo giờ"),
                                               QStringLiteral("Average daily revenue by hour")),
                                      13, 700, palette::ink, 1, this));
    column->addSpacing(8);
    SalesSeries series;
    series.granularity = QStringLiteral("hour");
    // The bars show an average per day while the tiles show totals for the range, so the two do
    // not add up to each other.
    for (const HourlySales &hour : analysis.hours)
        series.points.append({QString::number(hour.hour) + QLatin1Char('h'), double(hour.avgRevenuePerDay)});
    // The mode is only a yes or no: 559 px scrolls, 560 does not. The chart inside the scroll area
    // is fixed at that same 560, so its bars are not squeezed below the width at which scrolling
    // starts. Change both numbers together.
    auto *chartBox = new WidthModeBody(
        [](int width) { return width < 560 ? 1 : 0; },
        [series, t](int scrolls) -> QWidget * {
            auto *chart = makeRevenueBarChart(series, t);
            chart->setObjectName(QStringLiteral("bieu-do-gio"));
            chart->setFixedHeight(220);
            if (!scrolls)
                return chart;
            auto *scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("bieu-do-gio-cuon"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The extra 12 px leave room for the horizontal scroll bar below the chart; with the
            // vertical bar off, anything the bar covered could not be scrolled into view.
            scroll->setFixedHeight(220 + 12);
            chart->setFixedWidth(560);
            scroll->setWidget(chart);
            return scroll;
        },
        this, true);
    column->addWidget(chartBox);
}

namespace {

constexpr int daypartTilePadX = 16;
constexpr int daypartTilePadY = 14;
constexpr int daypartHeaderGap = 6;

}  // namespace

// Nothing measures a line again later, so a changed text or font needs a new Line, or the size
// hints and the painting would use an outdated size.
DaypartTile::Line DaypartTile::line(const QString &text, double px, int weight, const QColor &colour, int gapBefore)
{
    Line l{text, appFont(px, weight), colour, gapBefore, {}};
    // What a one-line plain label of the text asks for, so that the tiles'
    // grid shares its width as it did with a label a line.
    l.hint = QFontMetrics(l.font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
    return l;
}

DaypartTile::DaypartTile(const DaypartStats &stats, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("khung-") + stats.key);
    // The name and the hours share the header row. Their gapBefore is not read; only the entries
    // of m_lines use theirs.
    m_name = line(daypartName(texts, stats.key), 13, 700, palette::ink, 0);
    const QString from = QString::number(stats.fromHour);
    const QString to = QString::number(stats.toHour);
    // Hours 6 to 11 read "6h–11h" in Vietnamese and "6:00–11:00" in English.
    m_hours = line(texts.isVietnamese() ? from + QStringLiteral("h–") + to + QStringLiteral("h")
                                        : from + QStringLiteral(":00–") + to + QStringLiteral(":00"),
                   12, 400, palette::muted, 0);
    m_lines.append(line(formatMoney(stats.revenue), 16, 700, palette::ink, 6));
    // The share is printed as it comes with a percent sign after it, so it has to be a percentage
    // already, not a fraction of 1.
    m_lines.append(line(texts.formatDecimal(stats.share)
                            + pickText(texts, QStringLiteral("% doanh thu"), QStringLiteral("% of revenue"))
                            + QStringLiteral(" · ") + analyticsOrdersText(texts, stats.orders),
                        12, 400, palette::muted, 2));
    if (stats.topItems.isEmpty())
        m_lines.append(line(pickText(texts, QStringLiteral("Chưa bán món nào"), QStringLiteral("No items sold")), 12, 400,
                            palette::muted, 8));
    // Only the first item finds exactly two lines, revenue and share, in the list, so it alone
    // gets the 8 px gap. Another line added before this loop means changing that count.
    for (const DaypartTopItem &item : stats.topItems)
        m_lines.append(line(item.name + QStringLiteral(" ×") + QString::number(item.quantity), 12, 400, palette::ink,
                            m_lines.size() == 2 ? 8 : 0));
    // The text is painted rather than held in labels, so without this name a screen reader would
    // have nothing to read.
    setAccessibleName(lines().join(QLatin1Char('\n')));
}

QStringList DaypartTile::lines() const
{
    QStringList all{m_name.text, m_hours.text};
    for (const Line &l : m_lines)
        all << l.text;
    return all;
}

int DaypartTile::headerHeight() const
{
    return std::max(m_name.hint.height(), m_hours.hint.height());
}

// The widest of the header row and the lines sets the width; heights and gaps add up. A header of
// 16 and lines of 20, 15 and 15 with gaps of 6, 2 and 8 make 82, and the padding brings it to 110.
QSize DaypartTile::sizeHint() const
{
    int width = m_name.hint.width() + daypartHeaderGap + m_hours.hint.width();
    int height = headerHeight();
    for (const Line &l : m_lines) {
        width = std::max(width, l.hint.width());
        height += l.gapBefore + l.hint.height();
    }
    return {width + 2 * daypartTilePadX, height + 2 * daypartTilePadY};
}

QSize DaypartTile::minimumSizeHint() const
{
    // Every line may shrink to nothing but its ellipsis; none gives up height.
    return {daypartHeaderGap + 2 * daypartTilePadX, sizeHint().height()};
}

void DaypartTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(palette::white);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the whole border inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto paintLine = [&painter](const Line &l, const QRect &box) {
        painter.setFont(l.font);
        painter.setPen(l.colour);
        // TextSingleLine turns a line break inside an item's name into a space, so the text cannot
        // spill into the row below.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(l.font).elidedText(l.text, Qt::ElideRight, box.width()));
    };
    const int inner = std::max(0, width() - 2 * daypartTilePadX);
    int y = daypartTilePadY;
    const int header = headerHeight();
    // The hours take their width first and the name gets the rest, so the name is shortened before
    // the hours are. In a 200 px tile the inner width is 168; hours of 60 leave 168 - 6 - 60 = 102
    // for the name.
    const int hours = std::min(m_hours.hint.width(), std::max(0, inner - daypartHeaderGap));
    paintLine(m_name, QRect(daypartTilePadX, y, std::max(0, inner - daypartHeaderGap - hours), header));
    paintLine(m_hours, QRect(daypartTilePadX + inner - hours, y, hours, header));
    y += header;
    for (const Line &l : m_lines) {
        y += l.gapBefore;
        paintLine(l, QRect(daypartTilePadX, y, inner, l.hint.height()));
        y += l.hint.height();
    }
}

}  // namespace quoven
