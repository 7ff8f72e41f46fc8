#include "reports/ui/DaypartCard.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ReportProviders.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/RevenueBarChart.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/ChoicePill.h"
#include "ui/Format.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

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
    return QStringLiteral("Totals over ") + (days == 1 ? QStringLiteral("1 day") : QString::number(days) + QStringLiteral(" days"))
           + QStringLiteral(" on the selected weekdays");
}

QWidget *DaypartCard::buildTrailing(const AppLocalizations &texts, const std::optional<DaypartAnalysis> &)
{
    auto *pills = new QWidget;
    pills->setObjectName(QStringLiteral("loc-thu"));
    auto *wrap = new WrapLayout(6, pills);
    QPointer<DaypartCard> self(this);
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
            for (int c = 0; c < columns; ++c)
                layout->setColumnStretch(c, 1);
            for (int i = 0; i < parts.size(); ++i)
                layout->addWidget(new DaypartTile(parts.at(i), t, grid), i / columns, i % columns);
            return grid;
        },
        this);
    column->addWidget(tiles);
    column->addSpacing(18);
    column->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Doanh thu trung bình mỗi ngày theo giờ"),
                                               QStringLiteral("Average daily revenue by hour")),
                                      13, 700, palette::ink, 1, this));
    column->addSpacing(8);
    SalesSeries series;
    series.granularity = QStringLiteral("hour");
    for (const HourlySales &hour : analysis.hours)
        series.points.append({QString::number(hour.hour) + QLatin1Char('h'), double(hour.avgRevenuePerDay)});
    auto *chartBox = new WidthModeBody(
        [](int width) { return width < 560 ? 1 : 0; },
        [series, t](int scrolls) -> QWidget * {
            auto *chart = new RevenueBarChart(series, t);
            chart->setObjectName(QStringLiteral("bieu-do-gio"));
            chart->setFixedHeight(220);
            if (!scrolls)
                return chart;
            auto *scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("bieu-do-gio-cuon"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setFixedHeight(220 + 12);
            chart->setFixedWidth(560);
            scroll->setWidget(chart);
            return scroll;
        },
        this);
    column->addWidget(chartBox);
}

DaypartTile::DaypartTile(const DaypartStats &stats, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("khung-") + stats.key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(makeReportLabel(daypartName(texts, stats.key), 13, 700, palette::ink, 1, this), 1);
    const QString from = QString::number(stats.fromHour);
    const QString to = QString::number(stats.toHour);
    header->addWidget(makeReportLabel(texts.isVietnamese() ? from + QStringLiteral("h–") + to + QStringLiteral("h")
                                                           : from + QStringLiteral(":00–") + to + QStringLiteral(":00"),
                                      12, 400, palette::muted, 1, this));
    column->addLayout(header);
    column->addSpacing(6);
    QLabel *revenue = makeReportLabel(formatMoney(stats.revenue), 16, 700, palette::ink, 1, this);
    revenue->setObjectName(QStringLiteral("khung-doanh-thu"));
    column->addWidget(revenue);
    column->addSpacing(2);
    QLabel *share = makeReportLabel(texts.formatDecimal(stats.share)
                                        + pickText(texts, QStringLiteral("% doanh thu"), QStringLiteral("% of revenue"))
                                        + QStringLiteral(" · ") + analyticsOrdersText(texts, stats.orders),
                                    12, 400, palette::muted, 1, this);
    share->setObjectName(QStringLiteral("khung-ti-le"));
    column->addWidget(share);
    column->addSpacing(8);
    if (stats.topItems.isEmpty()) {
        column->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Chưa bán món nào"), QStringLiteral("No items sold")),
                                          12, 400, palette::muted, 1, this));
    }
    for (const DaypartTopItem &item : stats.topItems)
        column->addWidget(makeReportLabel(item.name + QStringLiteral(" ×") + QString::number(item.quantity), 12, 400,
                                          palette::ink, 1, this));
    column->addStretch(1);
}

void DaypartTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(palette::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

}  // namespace quoven
