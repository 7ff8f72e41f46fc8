/*
 * Draws table cells and works out where the columns of a report table lie. A StyledLabel hints the
 * width of its whole text; TableRowBox::shareColumnFloors takes the widest hint of each column and
 * hands the same floors to the rows' layouts. On each setGeometry a TableRowLayout passes its
 * flexes and floors to tableColumnSpans and places its cells in the spans it gets back. Each row
 * computes its columns alone, so they line up only while the rows also have the same width.
 */
#include "ui/ReportTable.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/FieldFrame.h"
#include "ui/PaintedPieces.h"

#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace quoven {

StyledLabel::StyledLabel(const QString &text, bool bold, const QColor &colour, bool alignEnd, double size,
                         QWidget *parent)
    : QLabel(parent)
{
    // Keeps QLabel from measuring a text with tags as rich text; paintEvent draws its characters
    // as they are.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(appFont(size, bold ? 700 : 400));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    setAlignment((alignEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Ignored lets a layout make the label narrower than its hint, which then serves only as the
    // column's floor.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(text);
}

QSize StyledLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {wholeTextWidth(font(), text()) + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

// A minimum width of 0 lets the column shrink below the text, which paintEvent then shortens.
QSize StyledLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

// Shortens the text only while painting: text() stays whole, so the hinted width does not depend
// on the present one.
void StyledLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    p.drawText(contentsRect(), int(alignment()), shown);
}

void StyledLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    update();
}

QWidget *holdColumnWidth(QWidget *cell, int width)
{
    cell->setFixedWidth(width);
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    cell->setSizePolicy(policy);
    return cell;
}

StyledLabel *tableHeaderCell(const QString &text, bool alignEnd, QWidget *parent)
{
    return new StyledLabel(text, true, QColor(0x576862), alignEnd, 11, parent);
}

// Takes padding and gaps off the width, then shares the remaining room in one of two ways,
// depending on whether the floors fit in it. No flexes means no columns.
QList<QPair<int, int>> tableColumnSpans(int width, const QList<int> &flexes, const QList<int> &floors, int pad, int gap)
{
    const qsizetype n = flexes.size();
    QList<QPair<int, int>> spans;
    if (n == 0)
        return spans;
    // Stays at 0 when the padding and gaps alone exceed the width; the columns then all come out 0
    // wide.
    const int room = std::max(0, width - 2 * pad - gap * int(n - 1));
    QList<int> floor(n);
    QList<int> flex(n);
    int floorSum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A missing or negative floor counts as 0 and a flex below 1 as 1, so flexSum is above 0
        // as long as one column is not held.
        floor[i] = std::max(0, floors.value(i, 0));
        flex[i] = std::max(1, flexes.at(i));
        floorSum += floor[i];
    }
    QList<double> widths(n, 0.0);
    if (floorSum > room) {
        // The widest needs give way first: every floor above one cap is cut
        // to it, the cap chosen so that the floors fill the room. A long
        // name ends in an ellipsis; the headings and figures keep theirs.
        QList<int> sorted = floor;
        std::sort(sorted.begin(), sorted.end(), std::greater<int>());
        double cap = 0;
        int below = floorSum;
        // Tries the cap on the widest floor, then the two widest and so on, until it no longer
        // lies below the next floor. With room 100 and floors 80, 40, 30: one column gives 100 -
        // 70 = 30, below 40; two give (100 - 30) / 2 = 35, at least 30. The widths become 35, 35,
        // 30.
        for (qsizetype k = 0; k < n; ++k) {
            below -= sorted.at(k);
            cap = double(room - below) / double(k + 1);
            if (k + 1 == n || cap >= sorted.at(k + 1))
                break;
        }
        for (qsizetype i = 0; i < n; ++i)
            widths[i] = std::max(0.0, std::min(double(floor.at(i)), cap));
    } else {
        // Columns whose share falls below their floor keep the floor; the
        // others share what is left, until no share falls below its floor.
        QList<bool> held(n, false);
        // Holding one column shrinks the others' shares, so they are tested again. With room 300,
        // equal flexes and floors 150, 80, 0, the share is 100 and the first is held; then 150 / 2
        // = 75 holds the second; the third gets the 70 left. Each repeat holds at least one more
        // column, so the loop ends.
        for (;;) {
            double free = room;
            int flexSum = 0;
            for (qsizetype i = 0; i < n; ++i) {
                if (held.at(i))
                    free -= floor.at(i);
                else
                    flexSum += flex.at(i);
            }
            bool more = false;
            for (qsizetype i = 0; i < n; ++i) {
                if (!held.at(i) && flexSum > 0 && free * flex.at(i) / flexSum < floor.at(i)) {
                    held[i] = true;
                    more = true;
                }
            }
            if (more)
                continue;
            for (qsizetype i = 0; i < n; ++i)
                widths[i] = held.at(i) ? floor.at(i) : (flexSum > 0 ? free * flex.at(i) / flexSum : 0);
            break;
        }
    }
    // Rounded edge by edge, so that the columns fill the room exactly and a
    // column held at its floor keeps it whole.
    double edge = 0;
    int last = 0;
    int x = pad;
    for (qsizetype i = 0; i < n; ++i) {
        // Summing before rounding keeps errors from adding up. At width 128 with pad 4, gap 10 and
        // three equal columns the room is 100: the edges 33.3, 66.7 and 100 round to 33, 67 and
        // 100, giving widths 33, 34, 33 at x 4, 47, 91.
        edge += widths.at(i);
        const int right = qRound(edge);
        spans.append({x, right - last});
        x += right - last + gap;
        last = right;
    }
    return spans;
}

// Lays a row's cells into the columns tableColumnSpans gives them.
class TableRowLayout final : public QLayout
{
public:
    TableRowLayout(QList<int> flexes, int down, QWidget *parent)
        : QLayout(parent)
        , m_flexes(std::move(flexes))
        , m_down(down)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // A QLayout subclass must delete its own items. The cell widgets are not deleted here; they
    // belong to the row widget.
    ~TableRowLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // invalidate() makes Qt lay the row out again, so new floors take effect on a row already
    // shown.
    void setFloors(QList<int> floors)
    {
        m_floors = std::move(floors);
        invalidate();
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    // The null for an index out of range is what ends the destructor's loop.
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // Counts the columns as 0 wide, so a row can shrink to its padding and gaps: 2 * 4 + 10 * 2 =
    // 28 for three cells.
    QSize minimumSize() const override
    {
        return {2 * pad + gap * std::max(0, count() - 1), cellsHeight() + 2 * m_down};
    }
    // Adds the floors to the minimum: at this width tableColumnSpans has just the room the floors
    // need.
    QSize sizeHint() const override
    {
        int width = minimumSize().width();
        for (int floor : m_floors)
            width += floor;
        return {width, cellsHeight() + 2 * m_down};
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const QList<QPair<int, int>> spans = tableColumnSpans(rect.width(), m_flexes, m_floors, pad, gap);
        for (int i = 0; i < count() && i < spans.size(); ++i) {
            QLayoutItem *item = m_items.at(i);
            const int width = spans.at(i).second;
            // A cell taller than the row is cut to the row's height, so the centring below never
            // starts above the row.
            const int height = std::clamp(heightOf(item, width), 0, rect.height());
            item->setGeometry(QRect(rect.x() + spans.at(i).first, rect.y() + (rect.height() - height) / 2, width, height));
        }
    }

private:
    static constexpr int pad = 4;
    static constexpr int gap = 10;

    static int heightOf(const QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }
    int cellsHeight() const
    {
        int tallest = 0;
        // A hidden cell adds no height, yet setGeometry still counts its column, so the cells
        // after it stay in place.
        for (const QLayoutItem *item : m_items)
            if (!item->isEmpty())
                tallest = std::max(tallest, item->sizeHint().height());
        return tallest;
    }

    QList<QLayoutItem *> m_items;
    QList<int> m_flexes;
    QList<int> m_floors;
    int m_down;
};

TableRowBox::TableRowBox(QList<QWidget *> cells, QList<int> flexes, bool dense, QWidget *parent)
    : QWidget(parent)
    , m_cells(std::move(cells))
    , m_layout(new TableRowLayout(std::move(flexes), dense ? 8 : 10, this))
{
    // Adding a cell to the layout also makes it a child of this row. The Ignored policy leaves the
    // widget's own sizeHint() untouched, which is what shareColumnFloors reads.
    for (QWidget *cell : std::as_const(m_cells)) {
        QSizePolicy policy = cell->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
        m_layout->addWidget(cell);
    }
}

// Hints of 60, 40 in one row and 50, 90 in another give both the floors 60, 90. Rows may differ in
// length; the list grows to the longest. The hints are read once, so after a cell's text changes
// the floors stay as they were until the next call.
void TableRowBox::shareColumnFloors(const QList<TableRowBox *> &rows)
{
    QList<int> floors;
    for (const TableRowBox *row : rows) {
        for (qsizetype i = 0; i < row->m_cells.size(); ++i) {
            if (floors.size() <= i)
                floors.append(0);
            floors[i] = std::max(floors.at(i), row->m_cells.at(i)->sizeHint().width());
        }
    }
    for (TableRowBox *row : rows)
        row->m_layout->setFloors(floors);
}

HairlineDivider::HairlineDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairlineDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette::hoverFill);
}

QLabel *emptyNote(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, 12, 400, QColor(0x576862), parent);
    label->setObjectName(QStringLiteral("emptyNote"));
    // A long note breaks into lines instead of asking for the width of its whole text.
    label->setWordWrap(true);
    return label;
}

}  // namespace quoven
