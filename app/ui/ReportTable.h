#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QWidget>

namespace quoven {

// One line of a table cell: the text at `size` (700 when bold), left or
// right aligned, ending in an ellipsis.
class StyledLabel final : public QLabel
{
    Q_OBJECT
public:
    StyledLabel(const QString &text, bool bold, const QColor &colour, bool alignEnd = false, double size = 13,
                QWidget *parent = nullptr);
    // As wide as the whole text needs: the width its column keeps for it
    // where the table has the room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// Gives a table cell its column's width and makes the layout count it at
// that width. A width fixed on a cell whose policy ignores its size (a
// StyledLabel's) is not what the layout counts: it placed the next column
// over it. Returns the cell.
QWidget *holdColumnWidth(QWidget *cell, int width);

// A column heading: 11 px bold #576862.
StyledLabel *tableHeaderCell(const QString &text, bool alignEnd = false, QWidget *parent = nullptr);

// Where each column of a table `width` wide lies (its x and width): padded
// `pad` across, `gap` apart, sharing the width by `flexes`. A column is not
// made narrower than its floor (what its heading and cells need) while the
// floors fit: the room it needs comes from the columns that have more than
// they need. When the floors alone do not fit, the widest give way first:
// they are cut to one cap that makes the floors fill the width.
QList<QPair<int, int>> tableColumnSpans(int width, const QList<int> &flexes, const QList<int> &floors = {},
                                        int pad = 4, int gap = 10);

// A table row: cells sharing the width by their flexes, 10 px apart,
// padded 4 across and 10 (8 dense) down, each centred down the row.
class TableRowBox final : public QWidget
{
    Q_OBJECT
public:
    TableRowBox(QList<QWidget *> cells, QList<int> flexes, bool dense = false, QWidget *parent = nullptr);

    // Gives the rows of one table the same floors: for each column, the
    // widest that any of their cells asks. The rows' columns line up as long
    // as they share their flexes and floors.
    static void shareColumnFloors(const QList<TableRowBox *> &rows);

private:
    QList<QWidget *> m_cells;
    class TableRowLayout *m_layout;
};

// A full-width 1 px line in #EEF3F1.
class HairlineDivider final : public QWidget
{
    Q_OBJECT
public:
    explicit HairlineDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The muted note in place of an empty table or list (12 px #576862).
QLabel *emptyNote(const QString &text, QWidget *parent = nullptr);

}  // namespace quoven
