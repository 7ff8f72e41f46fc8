/*
 * Shows a stock forecast as a table or as cards, whichever fits the widget's width. The
 * constructor builds a first body, and resizeEvent asks for another when the width falls in a
 * different band. build replaces the whole body and then has addTable or addCards fill it from the
 * stored report, so both rely on m_body and its column layout being in place. The report and texts
 * are kept for the widget's life because each rebuild reads them again.
 */
#include "menu/ui/StockRunwayTable.h"

#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString runwayAmount(const AppLocalizations &texts, double value, const QString &unit)
{
    return texts.formatDecimal(value) + QLatin1Char(' ') + unit;
}

// Text and tone both come from the same status code, so they cannot disagree about the row. The
// true asks for the dense chip.
StatusChip *runwayChip(const AppLocalizations &texts, const QString &code, QWidget *parent)
{
    return new StatusChip(stockLevelLabel(texts, code), stockLevelTone(code), std::nullopt, true, parent);
}

// A cell holding one widget at its left, so a chip keeps its own width.
QWidget *runwayLeftCell(QWidget *inner, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    inner->setParent(cell);
    row->addWidget(inner);
    row->addStretch(1);
    return cell;
}

}  // namespace

// Codes are matched exactly, case included, so "ok" would be neutral where "OK" is success. "OUT"
// and "CRITICAL" share one tone and differ only in their label.
ChipTone stockLevelTone(const QString &code)
{
    if (code == u"OUT" || code == u"CRITICAL")
        return ChipTone::destructive;
    if (code == u"LOW")
        return ChipTone::warning;
    if (code == u"OK")
        return ChipTone::success;
    return ChipTone::neutral;
}

StockRunwayTable::StockRunwayTable(StockRunwayReport report, AppLocalizations texts, QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_texts(std::move(texts))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("bang-du-bao-kho"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // A parent layout has not sized the widget yet, so this choice is provisional; the first
    // resize event rebuilds the body if the real width calls for another layout.
    build(layoutFor(width()));
}

// Both limits are inclusive: 760 is wide, 759 and 520 are compact, 519 is cards.
StockRunwayTable::Layout StockRunwayTable::layoutFor(int width)
{
    if (width >= 760)
        return Layout::wide;
    if (width >= 520)
        return Layout::compact;
    return Layout::cards;
}

void StockRunwayTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a change of band rebuilds: going from 800 to 900 keeps the rows as they are, while
    // going from 800 to 700 replaces them with the compact table.
    const Layout wanted = layoutFor(event->size().width());
    if (wanted != m_layout)
        build(wanted);
}

void StockRunwayTable::build(Layout layout)
{
    // m_layout starts as wide, so without m_built a first build at 760 or more would return here
    // and leave the widget empty.
    if (m_built && layout == m_layout)
        return;
    m_built = true;
    m_layout = layout;
    // The old body is deleted later because build can run inside a resize event. Hiding it first
    // takes it out of the column at once, so it does not share the space with the new body until
    // the event loop removes it.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_body);
    // An empty report gives the same note in each layout. m_layout is already recorded by now, so
    // the early return does not upset later resizes.
    if (m_report.items.isEmpty()) {
        QLabel *note = emptyNote(pickText(m_texts, QStringLiteral("Không có nguyên liệu nào ở mục này."),
                                          QStringLiteral("No ingredients here.")),
                                 m_body);
        note->setObjectName(QStringLiteral("kho-trong"));
        column->addWidget(note);
        return;
    }
    if (layout == Layout::cards)
        addCards();
    else
        addTable(layout == Layout::wide);
}

void StockRunwayTable::addTable(bool wide)
{
    // The cast holds because build has just given m_body a QVBoxLayout; another layout type there
    // has to be changed here and in addCards too.
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    const AppLocalizations &t = m_texts;
    QList<QWidget *> header{
        tableHeaderCell(pickText(t, QStringLiteral("Nguyên liệu"), QStringLiteral("Ingredient"))),
        tableHeaderCell(pickText(t, QStringLiteral("Tồn kho"), QStringLiteral("In stock")), true),
        tableHeaderCell(pickText(t, QStringLiteral("Tốc độ/ngày"), QStringLiteral("Use/day")), true),
        tableHeaderCell(pickText(t, QStringLiteral("Còn khoảng"), QStringLiteral("Lasts about"))),
        tableHeaderCell(pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status"))),
        tableHeaderCell(pickText(t, QStringLiteral("Gợi ý nhập"), QStringLiteral("Suggested reorder")), true),
    };
    if (wide)
        header.append(tableHeaderCell(pickText(t, QStringLiteral("Xuất khác 28 ngày"), QStringLiteral("Other out, 28 days")), true));
    // One share per column, in the order of the header and cells. A column added or removed must
    // change in all three places, for wide and compact alike. The rate column has 3 shares instead
    // of 2 when wide, where it also carries the 7 and 28 day rates.
    const QList<int> flexes = wide ? QList<int>{4, 2, 3, 3, 3, 2, 2} : QList<int>{4, 2, 2, 3, 3, 2};
    auto *headerRow = new TableRowBox(header, flexes, false, m_body);
    headerRow->setObjectName(QStringLiteral("kho-tieu-de"));
    column->addWidget(headerRow);
    column->addWidget(new HairlineDivider(m_body));
    // The header is put in the list with the rows, so its cells count in the column floors as
    // well.
    QList<TableRowBox *> lines{headerRow};
    for (const StockRunwayRow &row : std::as_const(m_report.items)) {
        QWidget *rate = new QWidget;
        auto *rateLines = new QVBoxLayout(rate);
        rateLines->setContentsMargins(0, 0, 0, 0);
        rateLines->setSpacing(2);
        rateLines->addWidget(new StyledLabel(t.formatDecimal(row.dailyRate), false, palette::ink, true, 13, rate));
        if (wide) {
            const QString detail = pickText(t, QStringLiteral("7 ngày "), QStringLiteral("7 days ")) + t.formatDecimal(row.rate7d)
                                   + pickText(t, QStringLiteral(" · 28 ngày "), QStringLiteral(" · 28 days "))
                                   + t.formatDecimal(row.rate28d);
            rateLines->addWidget(new StyledLabel(detail, false, palette::muted, true, 12, rate));
        }
        // The days text is shown here as it comes, the "—" included, which the cards leave out.
        auto *days = new StyledLabel(stockDaysLeftText(t, row), false, palette::ink, false, 13);
        days->setObjectName(QStringLiteral("kho-ngay-") + row.inventoryItemId);
        QList<QWidget *> cells{
            new StyledLabel(row.name, true, palette::ink, false, 13),
            new StyledLabel(runwayAmount(t, row.currentQuantity, row.unit), false, palette::ink, true, 13),
            rate,
            days,
            runwayLeftCell(runwayChip(t, row.status, nullptr), nullptr),
            new StyledLabel(runwayAmount(t, row.reorderSuggestion, row.unit), false, palette::ink, true, 13),
        };
        // Appended last to line up with the seventh header cell and the seventh share, both
        // present only when wide.
        if (wide)
            cells.append(new StyledLabel(runwayAmount(t, row.otherOut28d, row.unit), false, palette::ink, true, 13));
        auto *line = new TableRowBox(cells, flexes, false, m_body);
        line->setObjectName(QStringLiteral("kho-") + row.inventoryItemId);
        column->addWidget(line);
        column->addWidget(new HairlineDivider(m_body));
        lines.append(line);
    }
    // Runs after the loop because it needs the header and all rows together.
    TableRowBox::shareColumnFloors(lines);
}

// Cards carry the compact table's figures in three lines; the 7 and 28 day rates and the other-out
// amount appear only in the wide table.
void StockRunwayTable::addCards()
{
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    const AppLocalizations &t = m_texts;
    for (const StockRunwayRow &row : std::as_const(m_report.items)) {
        auto *card = new QWidget(m_body);
        // The same name as the table's line for this item, so a row is found by its item id in
        // either layout.
        card->setObjectName(QStringLiteral("kho-") + row.inventoryItemId);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(4, 10, 4, 10);
        lines->setSpacing(4);
        auto *first = new QHBoxLayout;
        first->setSpacing(8);
        // The stretch of 1 gives the name the spare width and pushes the chip to the right edge.
        first->addWidget(new StyledLabel(row.name, true, palette::ink, false, 13, card), 1);
        first->addWidget(runwayChip(t, row.status, card));
        lines->addLayout(first);
        const QString second = pickText(t, QStringLiteral("Tồn kho"), QStringLiteral("In stock")) + QLatin1Char(' ')
                               + runwayAmount(t, row.currentQuantity, row.unit) + QStringLiteral(" · ")
                               + pickText(t, QStringLiteral("Tốc độ/ngày"), QStringLiteral("Use/day")) + QLatin1Char(' ')
                               + t.formatDecimal(row.dailyRate);
        lines->addWidget(new StyledLabel(second, false, palette::muted, false, 12, card));
        QStringList third;
        const QString days = stockDaysLeftText(t, row);
        // "—" is the text for no days figure; the line then holds the reorder suggestion alone,
        // without a leading separator. The comparison is with the displayed text, so a new
        // placeholder in stockDaysLeftText has to be changed here too.
        if (days != u"—")
            third << days;
        third << pickText(t, QStringLiteral("Gợi ý nhập"), QStringLiteral("Suggested reorder")) + QLatin1Char(' ')
                     + runwayAmount(t, row.reorderSuggestion, row.unit);
        auto *thirdLine = new StyledLabel(third.join(QStringLiteral(" · ")), false, palette::ink, false, 13, card);
        thirdLine->setObjectName(QStringLiteral("kho-the-dong-3"));
        lines->addWidget(thirdLine);
        column->addWidget(card);
        column->addWidget(new HairlineDivider(m_body));
    }
}

}  // namespace quoven
