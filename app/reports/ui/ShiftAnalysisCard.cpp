/*
 * Shows sales figures per shift, with a last entry for orders outside any shift. The card supplies
 * a key, a title and a body to the shared analytics frame, and the body is a table widget made
 * from the received analysis. The table chooses one of three layouts by width: two are rows of
 * columns drawn from one column list, the third stacks lines of text for narrow widths. Cells are
 * matched to columns by position alone, so the list and the row code have to change together.
 */
#include "reports/ui/ShiftAnalysisCard.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ReportProviders.h"
#include "reports/ui/WidthModeBody.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString shiftStaffHours(const AppLocalizations &texts, double hours)
{
    return texts.formatDecimal(hours) + pickText(texts, QStringLiteral(" giờ"), QStringLiteral(" h"));
}

// The rate is optional. A dash marks a shift that has none, which keeps it apart from a rate of
// zero.
QString shiftPerHour(const ShiftAnalysisRow &row)
{
    return row.revenuePerStaffHour ? formatMoney(*row.revenuePerStaffHour) : QStringLiteral("—");
}

// Name over times.
QWidget *shiftNameCell(const ShiftAnalysisRow &row)
{
    // The cell is returned without a parent, so the caller has to place it in a row or give it
    // one.
    auto *cell = new QWidget;
    auto *lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(new StyledLabel(row.name, true, palette::ink, false, 13, cell));
    lines->addWidget(new StyledLabel(row.startTime + QStringLiteral("–") + row.endTime, false, palette::muted, false, 12, cell));
    return cell;
}

}  // namespace

ShiftAnalysisCard::ShiftAnalysisCard(ProviderContainer &container, QString from, QString to, QWidget *parent)
    : AnalyticsCardFrame<ShiftAnalysis>(container, shiftAnalysisProvider, std::move(from), std::move(to),
                                        QStringLiteral("the-theo-ca"), parent)
{
    // Called here and not left to the base constructor, since virtual calls made from there would
    // not reach this class's overrides.
    rewatch();
}

// Both dates go into the key, so moving either end of the range gives a different one.
QString ShiftAnalysisCard::buildKey() const
{
    return joinFamilyKey(from(), to());
}

QString ShiftAnalysisCard::title(const AppLocalizations &texts) const
{
    return pickText(texts, QStringLiteral("Theo ca"), QStringLiteral("By shift"));
}

// The table is handed back without a parent; it copies what it needs, so value need not outlive
// the call.
QWidget *ShiftAnalysisCard::buildBody(const AppLocalizations &texts, const ShiftAnalysis &value)
{
    return new ShiftAnalysisTable(value, texts);
}

// The widest limit is tested first, because a width of 860 would pass the 520 test too. So 859
// gives compact, 520 still compact and 519 the list.
int ShiftAnalysisTable::modeFor(int width)
{
    if (width >= 860)
        return wide;
    if (width >= 520)
        return compact;
    return list;
}

ShiftAnalysisTable::ShiftAnalysisTable(const ShiftAnalysis &analysis, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ca-bang"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The note needs both conditions. With no shifts but three outside orders, the table is still
    // drawn, holding only the outside entry.
    if (analysis.shifts.isEmpty() && analysis.outsideOrders == 0) {
        QLabel *note = emptyNote(pickText(texts, QStringLiteral("Quán chưa có ca mẫu nào."),
                                          QStringLiteral("The store has no shift templates yet.")),
                                 this);
        note->setObjectName(QStringLiteral("ca-trong"));
        column->addWidget(note);
        return;
    }
    // The layout function is kept and can run again when the mode changes, after the constructor's
    // references are gone, so it captures copies.
    const ShiftAnalysis data = analysis;
    const AppLocalizations t = texts;
    column->addWidget(new WidthModeBody(
        [](int width) { return modeFor(width); },
        [data, t](int mode) -> QWidget * {
            auto *box = new QWidget;
            // The mode number in the name tells which layout is currently built.
            box->setObjectName(QStringLiteral("ca-bo-cuc-") + QString::number(mode));
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(0);
            const QString outsideName = pickText(t, QStringLiteral("Ngoài ca"), QStringLiteral("Outside shifts"));
            if (mode != list) {
                const bool isWide = mode == wide;
                struct ShiftColumn
                {
                    QString header;
                    bool end;
                    bool compact;
                    int flex;
                };
                // The order here sets the order of cells in every row below. Wide shows all ten
                // columns; compact keeps the five whose third field is true: shift, revenue,
                // orders, staff hours and revenue per staff hour.
                const QList<ShiftColumn> columns{
                    {pickText(t, QStringLiteral("Ca"), QStringLiteral("Shift")), false, true, 4},
                    {pickText(t, QStringLiteral("Ngày"), QStringLiteral("Days")), true, false, 1},
                    {pickText(t, QStringLiteral("Doanh thu"), QStringLiteral("Revenue")), true, true, 3},
                    {pickText(t, QStringLiteral("TB/ngày"), QStringLiteral("Avg/day")), true, false, 3},
                    {pickText(t, QStringLiteral("Đơn"), QStringLiteral("Orders")), true, true, 2},
                    {pickText(t, QStringLiteral("TB đơn"), QStringLiteral("Avg order")), true, false, 2},
                    {pickText(t, QStringLiteral("Giờ công"), QStringLiteral("Staff hours")), true, true, 2},
                    {pickText(t, QStringLiteral("DT/giờ công"), QStringLiteral("Revenue/staff hour")), true, true, 3},
                    {pickText(t, QStringLiteral("Xếp / Có mặt"), QStringLiteral("Scheduled / Present")), true, false, 2},
                    {pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancelled")), true, false, 1},
                };
                QList<int> flexes;
                QList<QWidget *> header;
                for (const ShiftColumn &c : columns) {
                    // Header and flex are skipped together, so both lists stay equally long.
                    // Compact ends up with the flexes 4, 3, 2, 2, 3, which gives the name 4 parts
                    // of 14.
                    if (!isWide && !c.compact)
                        continue;
                    header << tableHeaderCell(c.header, c.end);
                    flexes << c.flex;
                }
                auto *headerRow = new TableRowBox(header, flexes, false, box);
                headerRow->setObjectName(QStringLiteral("ca-tieu-de"));
                lines->addWidget(headerRow);
                lines->addWidget(new HairlineDivider(box));
                // The header is gathered with the rows so that its cells count too when the column
                // widths are shared at the end.
                QList<TableRowBox *> rows{headerRow};
                const auto cell = [](const QString &text, bool bold = false) {
                    return new StyledLabel(text, bold, palette::ink, true, 13);
                };
                for (const ShiftAnalysisRow &row : data.shifts) {
                    // Each isWide test below stands for columns marked as not compact in the list
                    // above. A missing or extra cell would move every later figure under the wrong
                    // header.
                    QList<QWidget *> cells{shiftNameCell(row)};
                    if (isWide)
                        cells << cell(QString::number(row.days));
                    cells << cell(formatMoney(row.revenue), true);
                    if (isWide)
                        cells << cell(formatMoney(row.avgRevenuePerDay));
                    cells << cell(QString::number(row.orders));
                    if (isWide)
                        cells << cell(formatMoney(row.avgOrder));
                    cells << cell(shiftStaffHours(t, row.staffHours)) << cell(shiftPerHour(row));
                    if (isWide)
                        cells << cell(QString::number(row.scheduledStaff) + QStringLiteral(" / ")
                                      + QString::number(row.attendedStaff))
                              << cell(QString::number(row.cancelledOrders));
                    auto *line = new TableRowBox(cells, flexes, false, box);
                    line->setObjectName(QStringLiteral("ca-") + row.shiftId);
                    lines->addWidget(line);
                    rows.append(line);
                    lines->addWidget(new HairlineDivider(box));
                }
                // Outside orders have only revenue and an order count, so empty widgets stand in
                // for the other columns and keep these two under their headers.
                QList<QWidget *> outside{new StyledLabel(outsideName, true, palette::ink, false, 13)};
                if (isWide)
                    outside << new QWidget;
                outside << cell(formatMoney(data.outsideRevenue), true);
                if (isWide)
                    outside << new QWidget;
                outside << cell(QString::number(data.outsideOrders));
                // Fills the row up to the column count. Wide has five cells by now and gets five
                // more; compact has three and gets two.
                while (outside.size() < flexes.size())
                    outside << new QWidget;
                auto *outsideRow = new TableRowBox(outside, flexes, false, box);
                outsideRow->setObjectName(QStringLiteral("ca-ngoai"));
                lines->addWidget(outsideRow);
                rows.append(outsideRow);
                // This needs the finished list: a row added after it would be left out of the
                // shared widths.
                TableRowBox::shareColumnFloors(rows);
                return box;
            }
            // Only the list mode gets this far. Each shift becomes three lines: name and revenue,
            // then orders with staff hours, then revenue per staff hour.
            for (const ShiftAnalysisRow &row : data.shifts) {
                auto *entry = new QWidget(box);
                entry->setObjectName(QStringLiteral("ca-") + row.shiftId);
                auto *parts = new QVBoxLayout(entry);
                parts->setContentsMargins(0, 10, 0, 10);
                parts->setSpacing(4);
                auto *first = new QHBoxLayout;
                first->setSpacing(8);
                QWidget *name = shiftNameCell(row);
                // The row layout belongs to no widget until addLayout below, so the cell is given
                // its parent by hand.
                name->setParent(entry);
                first->addWidget(name, 1);
                first->addWidget(new StyledLabel(formatMoney(row.revenue), true, palette::ink, true, 13, entry));
                parts->addLayout(first);
                auto *second = new StyledLabel(analyticsOrdersText(t, row.orders) + QStringLiteral(" · ")
                                                   + pickText(t, QStringLiteral("Giờ công"), QStringLiteral("Staff hours"))
                                                   + QLatin1Char(' ') + shiftStaffHours(t, row.staffHours),
                                               false, palette::muted, false, 12, entry);
                second->setObjectName(QStringLiteral("ca-dong-2"));
                parts->addWidget(second);
                auto *third = new StyledLabel(pickText(t, QStringLiteral("DT/giờ công"), QStringLiteral("Revenue/staff hour"))
                                                  + QStringLiteral(": ") + shiftPerHour(row),
                                              false, palette::muted, false, 12, entry);
                third->setObjectName(QStringLiteral("ca-dong-3"));
                parts->addWidget(third);
                lines->addWidget(entry);
                // A line follows each shift, which also sets the outside entry apart from the last
                // one. That entry has none beneath it.
                lines->addWidget(new HairlineDivider(box));
            }
            // Drawn even when there are no outside orders, as in the table layouts, and under the
            // same object name, so one lookup finds it in every mode.
            auto *outside = new QWidget(box);
            outside->setObjectName(QStringLiteral("ca-ngoai"));
            auto *row = new QHBoxLayout(outside);
            row->setContentsMargins(0, 10, 0, 10);
            row->addWidget(new StyledLabel(outsideName, true, palette::ink, false, 13, outside), 1);
            auto *figures = new StyledLabel(formatMoney(data.outsideRevenue) + QStringLiteral(" · ")
                                                + analyticsOrdersText(t, data.outsideOrders),
                                            false, palette::ink, true, 13, outside);
            figures->setObjectName(QStringLiteral("ca-ngoai-so"));
            row->addWidget(figures);
            lines->addWidget(outside);
            return box;
        },
        this, true));
}

}  // namespace quoven
