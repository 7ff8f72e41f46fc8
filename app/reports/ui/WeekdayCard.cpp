/*
 * Shows how the days of the week compare: average revenue as bars, an index, orders and guests,
 * and on request a painted hour by weekday heat map. WeekdayCard gets the analysis through its
 * frame and hands it to WeekdayHeatmapPanel, which builds a table or a list through a
 * WidthModeBody as the width changes. The heat map chooses between a plain and a scrolled
 * WeekdayHeatGrid in the same way. The panel reads the heat map flag only while it is built, so
 * the pill flips m_heatmap and then has the card watch again.
 */
#include "reports/ui/WeekdayCard.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ReportProviders.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/ChoicePill.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor weekdayAccent{0x06, 0x7A, 0x82};
const QColor weekdayEmpty{0xEE, 0xF3, 0xF1};
const QColor weekdayNoticeBlue{0x24, 0x60, 0xE5};

// Keys a cell as weekday × 100 + hour, so weekday 3 at hour 14 is 314. With hours 0 to 23 two
// slots cannot share a key. weekdayOpacityOf() must form the key the same way. When a slot comes
// twice, the later cell replaces the earlier one.
QHash<int, double> weekdayCellIndex(const QList<HeatmapCell> &cells)
{
    QHash<int, double> index;
    for (const HeatmapCell &cell : cells)
        index.insert(int(cell.weekday) * 100 + int(cell.hour), cell.avgOrders);
    return index;
}

// Starts from 0, so an empty list gives 0, which weekdayOpacityOf() takes as having no scale to
// measure against.
double weekdayCellPeak(const QList<HeatmapCell> &cells)
{
    double peak = 0;
    for (const HeatmapCell &cell : cells)
        peak = std::max(peak, cell.avgOrders);
    return peak;
}

std::optional<double> weekdayOpacityOf(const QHash<int, double> &index, double peak, int weekday, int hour)
{
    const auto it = index.constFind(weekday * 100 + hour);
    // The peak is tested before the division below, which would otherwise divide by zero when the
    // averages are all 0.
    if (it == index.constEnd() || peak <= 0)
        return std::nullopt;
    // Maps 0..peak onto 0.12..1: with a peak of 8, an average of 2 gives 2 / 8 × 0.88 + 0.12 =
    // 0.34. The floor of 0.12 keeps a recorded cell with an average of 0 faintly teal, apart from
    // the grey of a slot that has no cell.
    return *it / peak * 0.88 + 0.12;
}

// The painted grid of the heat map at one width.
class WeekdayHeatGrid final : public QWidget
{
public:
    WeekdayHeatGrid(QList<HeatmapCell> cells, AppLocalizations texts, QWidget *parent)
        : QWidget(parent)
        , m_cells(std::move(cells))
        , m_texts(std::move(texts))
    {
        setObjectName(QStringLiteral("ban-do-nhiet-luoi"));
        // The height does not depend on the width: the rows keep their 20 px and only the slots
        // stretch.
        setMinimumHeight(rowsHeight());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {420, rowsHeight()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Slots stop growing at 40 px, so on a wide card the grid ends at 36 + 24 × 40 = 996 px
        // and the space after it stays blank.
        const double s = WeekdayHourHeatmap::slotWidthFor(width());
        painter.setFont(appFont(10));
        painter.setPen(palette::muted);
        // One label for three hours, from 0 to 21, with the room of three slots: 48 px when a slot
        // is 16 px wide.
        for (int hour = 0; hour < 24; hour += 3)
            painter.drawText(QRectF(36 + hour * s, 0, s * 3, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(hour));
        const double top = 16;
        // The lookup and the peak once a paint, not once a cell.
        const QHash<int, double> index = weekdayCellIndex(m_cells);
        const double peak = weekdayCellPeak(m_cells);
        for (int day = 1; day <= 7; ++day) {
            // Weekdays count from 1, so weekday 3 starts at 16 + 2 × 20 = 56.
            const double y = top + (day - 1) * 20;
            painter.setFont(appFont(11));
            painter.setPen(palette::ink);
            painter.drawText(QRectF(0, y, 36, 20), Qt::AlignLeft | Qt::AlignVCenter, weekdayShortLabel(m_texts, day));
            painter.setPen(Qt::NoPen);
            for (int hour = 0; hour < 24; ++hour) {
                const std::optional<double> opacity = weekdayOpacityOf(index, peak, day, hour);
                QColor colour = weekdayEmpty;
                if (opacity) {
                    colour = weekdayAccent;
                    colour.setAlphaF(float(*opacity));
                }
                painter.setBrush(colour);
                // The 1 px inset on each side leaves 2 px between neighbours. With 16 px slots,
                // hour 5 starts at 36 + 80 + 1 = 117 and is 14 px wide.
                painter.drawRoundedRect(QRectF(36 + hour * s + 1, y + 1, s - 2, 18), 3, 3);
            }
        }
    }

private:
    // The strip of hour labels and seven rows, 156 px in all. The 16 and the 20 repeat `top` and
    // the row step of paintEvent(); change them together, or the rows no longer fit the widget.
    static int rowsHeight() { return 16 + 7 * 20; }

    QList<HeatmapCell> m_cells;
    AppLocalizations m_texts;
};

// The revenue bar: the empty track and its teal part from the left.
class WeekdayTrack final : public QWidget
{
public:
    // `filled` is a share of the width from 0 to 1. It is not clamped here; WeekdayIndexRow does
    // that before passing it on.
    WeekdayTrack(double filled, QWidget *parent)
        : QWidget(parent)
        , m_filled(filled)
    {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(weekdayEmpty);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        // At 0 only the empty track shows. At 0.75 a track 200 px wide gets a teal part of 150 px.
        if (m_filled > 0) {
            painter.setBrush(weekdayAccent);
            painter.drawRoundedRect(QRectF(0, 0, width() * m_filled, height()), 4, 4);
        }
    }

private:
    double m_filled;
};

// Only the English wording has a singular: 1 gives "once", while 0 gives "0 times". The Vietnamese
// word is the same for any count.
QString weekdayOccurrences(const AppLocalizations &texts, qint64 occurrences)
{
    if (texts.isVietnamese())
        return QString::number(occurrences) + QStringLiteral(" lần");
    return occurrences == 1 ? QStringLiteral("once") : QString::number(occurrences) + QStringLiteral(" times");
}

}  // namespace

WeekdayCard::WeekdayCard(ProviderContainer &container, QString from, QString to, bool heatmap, QWidget *parent)
    : AnalyticsCardFrame<WeekdayAnalysis>(container, weekdayAnalysisProvider, std::move(from), std::move(to),
                                          QStringLiteral("the-thu"), parent)
    , m_heatmap(heatmap)
{
    // Called here rather than left to the base constructor, which could not reach this class's
    // overrides and would run before m_heatmap is set.
    rewatch();
}

QString WeekdayCard::buildKey() const
{
    // The heat map flag goes into the key with the dates, so it has to hold its new value before
    // rewatch() is called.
    return weekdayCardKey(from(), to(), m_heatmap);
}

QString WeekdayCard::title(const AppLocalizations &texts) const
{
    return pickText(texts, QStringLiteral("Theo thứ trong tuần"), QStringLiteral("By day of week"));
}

std::optional<QString> WeekdayCard::subtitleFor(const AppLocalizations &texts, const WeekdayAnalysis &value) const
{
    return pickText(texts, QStringLiteral("Trung bình mỗi ngày: "), QStringLiteral("Average per day: "))
           + formatMoney(value.avgRevenueAllDays);
}

// The analysis is ignored, so the pill is built the same way with or without one.
QWidget *WeekdayCard::buildTrailing(const AppLocalizations &texts, const std::optional<WeekdayAnalysis> &)
{
    // The pill's callback holds the card weakly and does nothing once the card is gone.
    QPointer<WeekdayCard> self(this);
    auto *pill = new ChoicePill(pickText(texts, QStringLiteral("Giờ × thứ"), QStringLiteral("Hour × day")), m_heatmap,
                                [self] {
                                    if (!self)
                                        return;
                                    // The flag is flipped first, so that both the listener and the
                                    // rebuild that follows see the new state.
                                    self->m_heatmap = !self->m_heatmap;
                                    if (self->onHeatmapChanged)
                                        self->onHeatmapChanged(self->m_heatmap);
                                    self->rewatch();
                                },
                                true);
    pill->setObjectName(QStringLiteral("bat-nhiet"));
    return pill;
}

QWidget *WeekdayCard::buildBody(const AppLocalizations &texts, const WeekdayAnalysis &value)
{
    return new WeekdayHeatmapPanel(value, m_heatmap, texts);
}

// Each bound belongs to the wider layout: 720 gives wide, 719 and 520 give compact, 519 gives
// list.
int WeekdayHeatmapPanel::modeFor(int width)
{
    if (width >= 720)
        return wide;
    if (width >= 520)
        return compact;
    return list;
}

WeekdayHeatmapPanel::WeekdayHeatmapPanel(const WeekdayAnalysis &analysis, bool heatmap, const AppLocalizations &texts,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("thu-bang"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The best weekday's average is the full length of the bars. Starting from 0 leaves it at 0
    // for an empty week or one without revenue.
    qint64 best = 0;
    for (const WeekdayStats &day : analysis.weekdays)
        best = std::max(best, day.avgRevenue);
    // The notice goes above the table and does not replace it: the figures are still shown for a
    // short period.
    if (analysis.insufficientData) {
        auto *notice = new QWidget(this);
        notice->setObjectName(QStringLiteral("thu-thieu-du-lieu"));
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        QLabel *icon = makeReportLabel(QStringLiteral("ⓘ"), 16, 700, weekdayNoticeBlue, 1, notice);
        row->addWidget(icon);
        row->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Cần ít nhất 14 ngày để so các thứ với nhau — hãy chọn khoảng dài hơn."),
                                                QStringLiteral("Pick at least 14 days to compare weekdays.")),
                                       12, 400, palette::ink, 2, notice),
                       1);
        column->addWidget(notice);
        column->addSpacing(12);
    }
    // Copies for the builder below, which runs again on later resizes, when the constructor's
    // reference arguments may no longer be valid.
    const QList<WeekdayStats> days = analysis.weekdays;
    const AppLocalizations t = texts;
    // With a best of 8,000,000 a day at 6,000,000 fills 0.75 of its track. A best of 0 gives empty
    // bars instead of 0 / 0, and a negative average is held at 0.
    auto fractionOf = [best](const WeekdayStats &day) {
        return best > 0 ? std::clamp(double(day.avgRevenue) / double(best), 0.0, 1.0) : 0.0;
    };
    auto *body = new WidthModeBody(
        [](int width) { return modeFor(width); },
        [days, t, fractionOf](int mode) -> QWidget * {
            if (mode != list) {
                // One painted table rather than a widget a cell.
                QList<PaintedTableCell> heading{
                    PaintedTableCell::heading(pickText(t, QStringLiteral("Thứ"), QStringLiteral("Weekday"))),
                    PaintedTableCell::heading(pickText(t, QStringLiteral("DT TB/ngày"), QStringLiteral("Avg revenue/day"))),
                    PaintedTableCell::heading(pickText(t, QStringLiteral("Chỉ số"), QStringLiteral("Index"))),
                    PaintedTableCell::heading(pickText(t, QStringLiteral("Đơn TB"), QStringLiteral("Avg orders")), true),
                };
                // Headings, flexes and the cells of a line go by position, so a new column has to
                // be added to all three. The guests column shows this: the wide mode appends it to
                // each of them.
                QList<int> flexes{2, 6, 2, 2};
                if (mode == wide) {
                    heading.append(PaintedTableCell::heading(pickText(t, QStringLiteral("Khách TB"), QStringLiteral("Avg guests")), true));
                    flexes.append(2);
                }
                QList<QList<PaintedTableCell>> lines;
                for (const WeekdayStats &day : days) {
                    QList<PaintedTableCell> cells{
                        PaintedTableCell::label(weekdayShortLabel(t, int(day.weekday)), true, palette::ink),
                        PaintedTableCell::indexBar(fractionOf(day), formatMoney(day.avgRevenue)),
                        day.index ? PaintedTableCell::chip(t.formatDecimal(*day.index), weekdayIndexTone(*day.index))
                                  : PaintedTableCell::label(QStringLiteral("—"), false, palette::muted),
                        PaintedTableCell::label(t.formatDecimal(day.avgOrders), false, palette::ink, true),
                    };
                    if (mode == wide)
                        cells.append(PaintedTableCell::label(t.formatDecimal(day.avgGuests), false, palette::ink, true));
                    lines.append(std::move(cells));
                }
                auto *table = new PaintedReportTable(flexes, heading, std::move(lines));
                // The name ends in the mode number, 0 for wide and 1 for compact; the list below
                // ends in 2.
                table->setObjectName(QStringLiteral("thu-bo-cuc-") + QString::number(mode));
                return table;
            }
            // Made without a parent: WidthModeBody adds the result to its own layout, which takes
            // it over.
            auto *box = new QWidget;
            box->setObjectName(QStringLiteral("thu-bo-cuc-") + QString::number(mode));
            auto *rows = new QVBoxLayout(box);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (const WeekdayStats &day : days) {
                auto *entry = new QWidget(box);
                entry->setObjectName(QStringLiteral("thu-") + QString::number(day.weekday));
                auto *lines = new QVBoxLayout(entry);
                lines->setContentsMargins(0, 8, 0, 8);
                lines->setSpacing(4);
                auto *first = new QHBoxLayout;
                auto *label = new StyledLabel(weekdayShortLabel(t, int(day.weekday)), true, palette::ink, false, 13, entry);
                // The same 36 px for each day's label makes the bars start at one line down the
                // list.
                first->addWidget(holdColumnWidth(label, 36));
                first->addWidget(new WeekdayIndexRow(fractionOf(day), formatMoney(day.avgRevenue), entry), 1);
                lines->addLayout(first);
                auto *second = new QHBoxLayout;
                second->setSpacing(8);
                // The list has no headings, so the names of the figures are written into the line
                // itself. It also gives the number of days counted, which the table leaves out.
                const QString detail = pickText(t, QStringLiteral("Đơn TB"), QStringLiteral("Avg orders")) + QLatin1Char(' ')
                                       + t.formatDecimal(day.avgOrders) + QStringLiteral(" · ")
                                       + pickText(t, QStringLiteral("Khách TB"), QStringLiteral("Avg guests"))
                                       + QLatin1Char(' ') + t.formatDecimal(day.avgGuests) + QStringLiteral(" · ")
                                       + weekdayOccurrences(t, day.occurrences);
                auto *detailLabel = new StyledLabel(detail, false, palette::muted, false, 12, entry);
                detailLabel->setObjectName(QStringLiteral("thu-chi-tiet"));
                second->addWidget(detailLabel, 1);
                second->addWidget(weekdayIndexChip(day.index, t, entry));
                lines->addLayout(second);
                rows->addWidget(entry);
                rows->addWidget(new HairlineDivider(box));
            }
            return box;
        },
        this, true);
    column->addWidget(body);
    column->addSpacing(6);
    column->addWidget(makeReportLabel(pickText(texts, QStringLiteral("100 = ngày trung bình"), QStringLiteral("100 = an average day")),
                                      12, 400, palette::muted, 1, this));
    if (heatmap) {
        column->addSpacing(16);
        column->addWidget(new WeekdayHourHeatmap(analysis.heatmap, texts, this));
    }
}

// Clamps for itself, as callers other than the panel can pass a fraction that is out of range.
// fraction() returns the clamped value.
WeekdayIndexRow::WeekdayIndexRow(double fraction, const QString &money, QWidget *parent)
    : QWidget(parent)
    , m_fraction(std::clamp(fraction, 0.0, 1.0))
{
    setObjectName(QStringLiteral("thu-thanh"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The track takes all the width the amount leaves. Since the amount is held at 84 px, tracks
    // in rows of equal width have equal length and can be compared.
    row->addWidget(new WeekdayTrack(m_fraction, this), 1, Qt::AlignVCenter);
    auto *amount = new StyledLabel(money, false, palette::ink, true, 12, this);
    // Held at its width in a way the layout counts: the label ignores its
    // size, so a plain minimum on it would not count and the row would
    // place the amount past its end.
    row->addWidget(holdColumnWidth(amount, 84));
}

// Exactly 100, the average day, counts as success; 99.9 is already a warning.
ChipTone weekdayIndexTone(double index)
{
    return index >= 100 ? ChipTone::success : ChipTone::warning;
}

// Both forms carry the same object name, so the index is found in one way whether or not the day
// has one.
QWidget *weekdayIndexChip(const std::optional<double> &index, const AppLocalizations &texts, QWidget *parent)
{
    if (!index) {
        auto *dash = new StyledLabel(QStringLiteral("—"), false, palette::muted, false, 13, parent);
        dash->setObjectName(QStringLiteral("thu-chi-so"));
        return dash;
    }
    auto *chip = new StatusChip(texts.formatDecimal(*index), weekdayIndexTone(*index), std::nullopt, true, parent);
    chip->setObjectName(QStringLiteral("thu-chi-so"));
    return chip;
}

// At 420 px a slot is (420 − 36) / 24 = 16, at 900 px it is 36, and at 1200 px the 48.5 is held at
// 40. Below 420 px the slots stay at 16 and the grid needs more than the given width.
double WeekdayHourHeatmap::slotWidthFor(int width)
{
    return std::clamp((width - 36) / 24.0, 16.0, 40.0);
}

// Builds the lookup and the peak anew on each call, which suits a single question. The grid's
// paint goes to weekdayOpacityOf() directly to share them over its 168 cells.
std::optional<double> WeekdayHourHeatmap::cellOpacity(const QList<HeatmapCell> &cells, int weekday, int hour)
{
    return weekdayOpacityOf(weekdayCellIndex(cells), weekdayCellPeak(cells), weekday, hour);
}

WeekdayHourHeatmap::WeekdayHourHeatmap(const QList<HeatmapCell> &cells, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ban-do-nhiet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without cells there is nothing to shade, so the note stands alone and the line explaining
    // the shades is left out too.
    if (cells.isEmpty()) {
        column->addWidget(emptyNote(pickText(texts, QStringLiteral("Chưa có đơn trong khoảng này."),
                                             QStringLiteral("No orders in this period.")),
                                    this));
        return;
    }
    const QList<HeatmapCell> copy = cells;
    const AppLocalizations t = texts;
    // 420 is the narrowest width at which 24 slots of 16 px fit beside the 36 px labels. From
    // there on the grid stretches with the card; below it mode 1 scrolls.
    column->addWidget(new WidthModeBody(
        [](int width) { return width < 420 ? 1 : 0; },
        [copy, t](int scrolls) -> QWidget * {
            auto *grid = new WeekdayHeatGrid(copy, t, nullptr);
            if (!scrolls)
                return grid;
            auto *scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("ban-do-nhiet-cuon"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setFixedWidth(420);
            // The grid's 156 px and 12 px more, which leaves room for the sideways scroll bar
            // under the last row.
            scroll->setFixedHeight(grid->sizeHint().height() + 12);
            scroll->setWidget(grid);
            return scroll;
        },
        this, true));
    column->addSpacing(6);
    column->addWidget(emptyNote(pickText(texts, QStringLiteral("Đậm = nhiều đơn trung bình hơn"),
                                         QStringLiteral("Darker = more orders on average")),
                                this));
}

}  // namespace quoven
