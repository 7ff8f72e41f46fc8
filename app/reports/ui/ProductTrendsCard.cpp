/*
 * Turns one product trends reply into a card with group pills on top and a panel of items below.
 * The card keeps only the chosen group; a pill calls selectGroup, which stores it and renders
 * again, and the pills and the body then read their rows through trendGroupRows. The panel copies
 * those rows and rebuilds its content for the width it has, as a painted table or as a list of
 * small widgets. Text and tone of a change come from one pair of functions, so table chips and
 * list chips agree.
 */
#include "reports/ui/ProductTrendsCard.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ReportFormat.h"
#include "reports/ReportProviders.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/ChoicePill.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Bar colour of the list's sparkline; the painted table has its own constant with the same
// components, so change both together.
const QColor trendAccent{0x06, 0x7A, 0x82};

StatusChip *trendChip(const AppLocalizations &texts, const ProductTrendRow &row, QWidget *parent)
{
    auto *chip = new StatusChip(trendChangeText(texts, row), trendChangeTone(row), std::nullopt, true, parent);
    chip->setObjectName(QStringLiteral("xu-huong-thay-doi"));
    return chip;
}

}  // namespace

// Returns a reference into `trends`, so the result lives no longer than the reply it came from. A
// caller that needs the rows later has to copy them, as ItemTrendPanel does.
const QList<ProductTrendRow> &trendGroupRows(const ProductTrends &trends, NhomXuHuong group)
{
    switch (group) {
    case NhomXuHuong::giam: return trends.falling;
    case NhomXuHuong::moi: return trends.added;
    case NhomXuHuong::ngung: return trends.gone;
    // The rising group leaves the switch and is answered by the last return, which also gives a
    // value outside the enum a valid list.
    case NhomXuHuong::tang: break;
    }
    return trends.rising;
}

QString trendGroupLabel(const AppLocalizations &texts, NhomXuHuong group)
{
    switch (group) {
    case NhomXuHuong::giam: return pickText(texts, QStringLiteral("Giảm"), QStringLiteral("Falling"));
    case NhomXuHuong::moi: return pickText(texts, QStringLiteral("Mới"), QStringLiteral("New"));
    case NhomXuHuong::ngung: return pickText(texts, QStringLiteral("Ngừng bán"), QStringLiteral("Stopped selling"));
    case NhomXuHuong::tang: break;
    }
    return pickText(texts, QStringLiteral("Tăng"), QStringLiteral("Rising"));
}

// A missing change is tested before the value is read, as dereferencing an empty optional is
// undefined. An unchanged item (0) counts as success, -0.1 as destructive.
ChipTone trendChangeTone(const ProductTrendRow &row)
{
    if (!row.changePct)
        return ChipTone::info;
    return *row.changePct >= 0 ? ChipTone::success : ChipTone::destructive;
}

QString trendChangeText(const AppLocalizations &texts, const ProductTrendRow &row)
{
    if (!row.changePct)
        return pickText(texts, QStringLiteral("Mới"), QStringLiteral("New"));
    return signedPercent(texts, *row.changePct);
}

ProductTrendsCard::ProductTrendsCard(ProviderContainer &container, QString from, QString to, QWidget *parent)
    : AnalyticsCardFrame<ProductTrends>(container, productTrendsProvider, std::move(from), std::move(to),
                                        QStringLiteral("the-xu-huong"), parent)
{
    // Called from this body and not left to the base constructor: while the base is being built,
    // virtual calls do not reach this class's buildKey and the other overrides.
    rewatch();
}

void ProductTrendsCard::selectGroup(NhomXuHuong group)
{
    // Choosing the current group again ends here, so nothing is rebuilt for it.
    if (group == m_group)
        return;
    m_group = group;
    render();
}

QString ProductTrendsCard::buildKey() const
{
    // Only the range makes up the key. The group stays out of it because a switch of group shows
    // other rows of the same reply.
    return joinFamilyKey(from(), to());
}

QString ProductTrendsCard::title(const AppLocalizations &texts) const
{
    return pickText(texts, QStringLiteral("Xu hướng món"), QStringLiteral("Item trends"));
}

std::optional<QString> ProductTrendsCard::subtitleFor(const AppLocalizations &texts, const ProductTrends &value) const
{
    // Both ranges are read from the reply and not from the card's own from() and to(), so the line
    // names the dates the figures belong to.
    const QString dash = QStringLiteral(" – ");
    return dayMonthLabel(value.period.from) + dash + dayMonthLabel(value.period.to)
           + pickText(texts, QStringLiteral(" so với "), QStringLiteral(" vs ")) + dayMonthLabel(value.previous.from) + dash
           + dayMonthLabel(value.previous.to);
}

// Runs with and without a value: until there is one, the pills show bare names and can still be
// chosen. The returned widget has no parent, so the receiver has to take it over.
QWidget *ProductTrendsCard::buildTrailing(const AppLocalizations &texts, const std::optional<ProductTrends> &value)
{
    auto *pills = new QWidget;
    pills->setObjectName(QStringLiteral("nhom-xu-huong"));
    auto *wrap = new WrapLayout(6, pills);
    // The pills' callbacks hold the card weakly, so a callback that outlives the card does nothing
    // instead of calling into a deleted object.
    QPointer<ProductTrendsCard> self(this);
    for (NhomXuHuong group : {NhomXuHuong::tang, NhomXuHuong::giam, NhomXuHuong::moi, NhomXuHuong::ngung}) {
        QString label = trendGroupLabel(texts, group);
        if (value) {
            const qsizetype count = trendGroupRows(*value, group).size();
            // A group of 49 shows "49"; from 50 rows on the pill shows "50+", as the list may have
            // been cut at that length.
            label += QStringLiteral(" · ") + (count < 50 ? QString::number(count) : QStringLiteral("50+"));
        }
        // Stays empty for the selected group, so its pill gets no action; the other three each
        // capture their own group by value.
        std::function<void()> pick;
        if (group != m_group)
            pick = [self, group] {
                if (self)
                    self->selectGroup(group);
            };
        auto *pill = new ChoicePill(label, group == m_group, pick, true, pills);
        pill->setObjectName(QStringLiteral("nhom-") + enumName(group));
        wrap->addWidget(pill);
    }
    return pills;
}

QWidget *ProductTrendsCard::buildBody(const AppLocalizations &texts, const ProductTrends &value)
{
    return new ItemTrendPanel(value, m_group, texts);
}

// The lower bounds are inclusive and tested from the widest down: 760 gives wide, 759 compact, 519
// list.
int ItemTrendPanel::modeFor(int width)
{
    if (width >= 760)
        return wide;
    if (width >= 520)
        return compact;
    return list;
}

ItemTrendPanel::ItemTrendPanel(const ProductTrends &trends, NhomXuHuong group, const AppLocalizations &texts,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("xu-huong-bang"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Copied, together with the texts below, because the builder lambda runs again on later width
    // changes, when the constructor's references may no longer be valid.
    const QList<ProductTrendRow> rows = trendGroupRows(trends, group);
    const AppLocalizations t = texts;
    if (rows.isEmpty()) {
        column->addSpacing(16);
        QLabel *note = emptyNote(pickText(texts, QStringLiteral("Không có món nào trong nhóm này."),
                                          QStringLiteral("No items in this group.")),
                                 this);
        note->setObjectName(QStringLiteral("xu-huong-trong"));
        column->addWidget(note);
        column->addSpacing(16);
    } else {
        // The first function maps a width to a mode and the second builds the content for that
        // mode. The builder must depend on nothing but its copies and the mode.
        column->addWidget(new WidthModeBody(
            [](int width) { return modeFor(width); },
            [rows, t](int mode) -> QWidget * {
                if (mode != list) {
                    // One painted table: fifty rows of seven cells would be
                    // some five hundred widgets to build and lay out.
                    const bool isWide = mode == wide;
                    // Heading, flexes and the cells of each row are three parallel lists, so a
                    // column has to be added at the same place and under the same condition in all
                    // of them. Wide ends with flexes 4, 2, 2, 2, 3, 2, 3 and compact with 4, 2, 2,
                    // 3, 3.
                    QList<PaintedTableCell> heading{
                        PaintedTableCell::heading(pickText(t, QStringLiteral("Món"), QStringLiteral("Item"))),
                        PaintedTableCell::heading(pickText(t, QStringLiteral("Kỳ này"), QStringLiteral("This period")), true)};
                    QList<int> flexes{4, 2};
                    if (isWide) {
                        heading << PaintedTableCell::heading(pickText(t, QStringLiteral("Kỳ trước"), QStringLiteral("Previous")), true);
                        flexes << 2;
                    }
                    heading << PaintedTableCell::heading(pickText(t, QStringLiteral("Thay đổi"), QStringLiteral("Change")))
                            << PaintedTableCell::heading(pickText(t, QStringLiteral("Doanh thu"), QStringLiteral("Revenue")), true);
                    flexes << 2 << 3;
                    if (isWide) {
                        heading << PaintedTableCell::heading(pickText(t, QStringLiteral("% đơn có món"), QStringLiteral("% of orders")), true);
                        flexes << 2;
                    }
                    heading << PaintedTableCell::heading(pickText(t, QStringLiteral("Theo tuần"), QStringLiteral("Weekly")));
                    flexes << 3;
                    QList<QList<PaintedTableCell>> lines;
                    lines.reserve(rows.size());
                    for (const ProductTrendRow &row : rows) {
                        QList<PaintedTableCell> cells{PaintedTableCell::label(row.name, true, palette::ink),
                                                      PaintedTableCell::label(QString::number(row.qtyNow), false, palette::ink, true)};
                        // The same isWide tests as in the heading; a cell added without its
                        // heading would shift the ones after it into the wrong columns.
                        if (isWide)
                            cells << PaintedTableCell::label(QString::number(row.qtyPrev), false, palette::muted, true);
                        cells << PaintedTableCell::chip(trendChangeText(t, row), trendChangeTone(row))
                              << PaintedTableCell::label(formatMoney(row.revenueNow), false, palette::ink, true);
                        if (isWide)
                            cells << PaintedTableCell::label(t.formatDecimal(row.orderPenetration) + QLatin1Char('%'), false,
                                                             palette::ink, true);
                        cells << PaintedTableCell::weeklyBars(row.weekly);
                        lines.append(std::move(cells));
                    }
                    auto *table = new PaintedReportTable(flexes, heading, std::move(lines));
                    // The name ends in the mode's number: 0 for wide, 1 for compact, and 2 for the
                    // list below.
                    table->setObjectName(QStringLiteral("xu-huong-bo-cuc-") + QString::number(mode));
                    return table;
                }
                auto *box = new QWidget;
                box->setObjectName(QStringLiteral("xu-huong-bo-cuc-") + QString::number(mode));
                auto *lines = new QVBoxLayout(box);
                lines->setContentsMargins(0, 0, 0, 0);
                lines->setSpacing(0);
                for (const ProductTrendRow &row : rows) {
                    auto *entry = new QWidget(box);
                    entry->setObjectName(QStringLiteral("xu-huong-") + row.menuItemId);
                    auto *parts = new QVBoxLayout(entry);
                    parts->setContentsMargins(0, 10, 0, 10);
                    parts->setSpacing(0);
                    auto *first = new QHBoxLayout;
                    first->setSpacing(8);
                    // The name takes the spare width through its stretch of 1, which keeps the
                    // chip at the right edge.
                    first->addWidget(new StyledLabel(row.name, true, palette::ink, false, 13, entry), 1);
                    first->addWidget(trendChip(t, row, entry));
                    parts->addLayout(first);
                    parts->addSpacing(4);
                    const QString qty = t.isVietnamese()
                                            ? QString::number(row.qtyNow) + QStringLiteral(" phần · kỳ trước ")
                                                  + QString::number(row.qtyPrev)
                                            : QString::number(row.qtyNow) + QStringLiteral(" sold · previously ")
                                                  + QString::number(row.qtyPrev);
                    auto *qtyLine = new StyledLabel(qty, false, palette::muted, false, 12, entry);
                    qtyLine->setObjectName(QStringLiteral("xu-huong-so-luong"));
                    parts->addWidget(qtyLine);
                    parts->addSpacing(2);
                    auto *third = new QHBoxLayout;
                    third->setSpacing(8);
                    third->addWidget(new StyledLabel(formatMoney(row.revenueNow), false, palette::ink, false, 12, entry), 1);
                    auto *spark = new WeeklyTrendSparkline(row.weekly, entry);
                    // Pins the sparkline to its hinted size so that the layout cannot stretch it.
                    // An item without weekly values gets 0 by 0, and the money label takes the
                    // rest of the line.
                    spark->setFixedSize(row.weekly.isEmpty() ? QSize(0, 0) : QSize(96, 22));
                    third->addWidget(spark);
                    parts->addLayout(third);
                    lines->addWidget(entry);
                    lines->addWidget(new HairlineDivider(box));
                }
                return box;
            },
            this, true));
    }
    column->addSpacing(10);
    // Compares two date strings, so the reply's end date has to be written exactly as
    // formatQueryDate writes it. Today is the store's day, which can differ from the day on this
    // computer.
    if (trends.period.to == formatQueryDate(storeToday())) {
        QLabel *note = emptyNote(pickText(texts,
                                          QStringLiteral("Khoảng gồm hôm nay: kỳ trước chỉ tính đúng thời lượng đã trôi của kỳ này."),
                                          QStringLiteral("The range includes today: the previous period covers only the "
                                                         "same elapsed time.")),
                                 this);
        note->setObjectName(QStringLiteral("xu-huong-hom-nay"));
        note->setWordWrap(true);
        column->addWidget(note);
        column->addSpacing(2);
    }
    // Stands outside both branches above, so the stable and low-volume counts are shown for an
    // empty group too.
    QLabel *summary = emptyNote(trendSummaryText(texts, trends.stableCount, trends.lowVolumeCount), this);
    summary->setObjectName(QStringLiteral("xu-huong-tom-tat"));
    column->addWidget(summary);
}

WeeklyTrendSparkline::WeeklyTrendSparkline(QList<qint64> weekly, QWidget *parent)
    : QWidget(parent)
    , m_weekly(std::move(weekly))
{
    setObjectName(QStringLiteral("xu-huong-tuan"));
    // A fixed size of zero removes the widget's own extent whatever the layout offers; with values
    // the size is left to the hint or to the owner.
    if (m_weekly.isEmpty())
        setFixedSize(0, 0);
}

QSize WeeklyTrendSparkline::sizeHint() const
{
    return m_weekly.isEmpty() ? QSize(0, 0) : QSize(96, 22);
}

QList<QRectF> WeeklyTrendSparkline::barRects() const
{
    // Uses the painted table's bar geometry, so both forms of the trend have the same gaps,
    // scaling and minimum height.
    return PaintedReportTable::weeklyBarRects(m_weekly, QSizeF(size()));
}

void WeeklyTrendSparkline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the bars keep the exact width worked out for them; an outline would eat into
    // the gaps of 2 px.
    painter.setPen(Qt::NoPen);
    painter.setBrush(trendAccent);
    for (const QRectF &bar : barRects())
        painter.drawRoundedRect(bar, 2, 2);
}

}  // namespace quoven
