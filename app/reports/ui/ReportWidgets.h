#pragma once

#include "ui/ChipTone.h"
#include "ui/PaintedPieces.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QWidget>

namespace quoven {

// Small pieces the report cards and charts share.

// A plain-text label in the app font at `px`/`weight`, in `colour`, word
// wrapped and cut to `maxLines` lines (1: one line with an ellipsis).
QLabel *makeReportLabel(const QString &text, double px, int weight, const QColor &colour, int maxLines = 1,
                        QWidget *parent = nullptr);

// A one-line QLabel that ends in an ellipsis when its text does not fit;
// text() stays the whole text.
class ReportLineLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit ReportLineLabel(const QString &text, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// White box with a 1.5 px light border and the given corner radius; the
// border colour can be changed (the compact low-stock card's accent).
class ReportCardBox : public QWidget
{
    Q_OBJECT
public:
    explicit ReportCardBox(int radius = 16, QWidget *parent = nullptr);
    void setBorderColour(const QColor &colour);
    QColor borderColour() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    QColor m_border;
};

// A pill-shaped linear bar: a track with a fill of `fraction` (kept within
// 0..1); the fill is a horizontal gradient when `fillEnd` is valid.
class PillBar final : public QWidget
{
    Q_OBJECT
public:
    PillBar(double fraction, int height, QColor fill, QColor track, QColor fillEnd = {}, QWidget *parent = nullptr);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    int m_height;
    QColor m_fill;
    QColor m_track;
    QColor m_fillEnd;
};

// One line of text at its natural size, scaled down as a whole when wider
// than the widget, kept left-aligned.
class FitTextLabel final : public QWidget
{
    Q_OBJECT
public:
    FitTextLabel(QString text, QFont font, QColor colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The scale the text is painted at (1 when it fits).
    double scale() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
};

// The face of a chart or list with nothing to draw.
class ChartPlaceholder final : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPlaceholder(bool vietnamese, QWidget *parent = nullptr);
};

// One cell of a painted table: a line of text, a dense chip, the weekly
// bars or a revenue track with its amount.
struct PaintedTableCell
{
    enum class Kind { text, chip, weeklyBars, indexBar };
    Kind kind = Kind::text;
    QString text;  // the text, the chip's or the track's amount
    QColor colour;
    double px = 13;
    bool bold = false;
    bool alignEnd = false;
    ChipTone tone = ChipTone::neutral;
    QList<qint64> weekly;
    double fraction = 0;

    // A table cell's line (the kit's table label: ends in an ellipsis).
    static PaintedTableCell label(QString text, bool bold, QColor colour, bool alignEnd = false, double px = 13);
    // A column heading: 11 px bold in the muted grey.
    static PaintedTableCell heading(QString text, bool alignEnd = false);
    // A dense chip at the cell's start.
    static PaintedTableCell chip(QString text, ChipTone tone);
    // Weekly bars 22 px high over the cell's width; none without values.
    static PaintedTableCell weeklyBars(QList<qint64> weekly);
    // An 8 px track filled to `fraction`, then `amount` in 84 px.
    static PaintedTableCell indexBar(double fraction, QString amount);
};

// A report table painted by one widget instead of a widget per cell: the
// heading row and the rows share the width by their flexes, 10 px apart
// (the kit's tableColumnSpans, none narrower than its cells need),
// padded 4 across and 10 down, each row under a 1 px hairline; a row is as
// high as its highest cell. A text cell's whole text is its tooltip, as a
// table label's is.
class PaintedReportTable final : public QWidget, public PaintedPieces
{
    Q_OBJECT
public:
    PaintedReportTable(QList<int> flexes, QList<PaintedTableCell> heading, QList<QList<PaintedTableCell>> rows,
                       QWidget *parent = nullptr);

    // Rows without the heading.
    qsizetype rowCount() const { return m_rows.size() - 1; }
    // The cell's box at the width now (row -1: the heading), where its
    // content is painted.
    QRect cellRect(int row, int column) const;
    // The text shown as the tooltip at `at`, empty where there is none.
    QString toolTipAt(QPoint at) const;
    // Every cell's text, chip, bars and track where they are painted.
    QList<PaintedPiece> paintedPieces() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The weekly bars in a `size` box: standing on its bottom edge, each at
    // least 0.06 of the height, 2 px apart unless the box is narrower than
    // 3 px a bar.
    static QList<QRectF> weeklyBarRects(const QList<qint64> &weekly, QSizeF size);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QSize cellSize(const PaintedTableCell &cell);
    // The width a cell needs to show whole.
    static int cellFloor(const PaintedTableCell &cell);
    void placeColumns(int width);

    QList<int> m_flexes;
    QList<QList<PaintedTableCell>> m_rows;  // the heading first
    QList<int> m_rowTops;
    QList<int> m_rowHeights;
    QList<int> m_floors;               // what each column's cells need
    QList<QPair<int, int>> m_columns;  // x and width of each column
    int m_height = 0;
};

}  // namespace quoven
