#pragma once

#include "reports/ActivityLogRules.h"
#include "ui/ChipTone.h"
#include "ui/PaintedPieces.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace quoven {

// The chip tone and the dot colour of each kind.
ChipTone activityKindTone(ActCat kind);
QColor activityKindDotColour(ActCat kind);

// The rows of the activity log in one white card, painted rather than made of
// a widget per row: a range can hold thousands of activities, and a keystroke
// in the search must not rebuild them. Each row has the kind's dot, the line
// text (at most 3 lines on a narrow list, 2 otherwise, then an ellipsis) and
// the kind's chip; it is at least 60 px high, tinted while hovered, shrinks
// a little while pressed and opens its activity when released over it.
class ActivityLogList final : public QAbstractScrollArea, public PaintedPieces
{
    Q_OBJECT
public:
    struct Row
    {
        int source = 0;  // index in the log's activities
        ActCat kind = ActCat::order;
    };
    // Makes the line text of the activity at a source index. A long log's
    // lines are made only when a row is measured or painted: while every row
    // has the same height whatever its line count (a wide list), only the
    // rows in view are ever made.
    using LineMaker = std::function<QString(int source)>;

    // `chipLabel` gives the kind's label for its chip; `onOpen` gets the
    // source index of a released row.
    ActivityLogList(std::function<QString(ActCat)> chipLabel, std::function<void(int source)> onOpen,
                    QWidget *parent = nullptr);

    // Every row the log may show, in the reply's order; `shown` the indices
    // into `rows` that pass the filters now.
    void setRows(std::shared_ptr<const std::vector<Row>> rows, LineMaker lineOf);
    void setShown(QList<int> shown);
    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    int rowCount() const { return int(m_shown.size()); }
    const Row &rowAt(int index) const;
    // The line text of row `index` (shown now).
    const QString &lineAt(int index) const;
    // Where row `index` sits in the viewport now.
    QRect rowRect(int index) const;
    // Scrolls so that row `index` is in view.
    void scrollToRow(int index);
    // The scroll offset now, and one to take once the rows are placed (a
    // reload that brings a new list keeps the reader where they were).
    int scrollOffset() const;
    void restoreScrollOffset(int offset);
    int contentHeight() const
    {
        ensureLayout();
        return m_contentHeight;
    }

    // Runs `work` once, from the event loop, after the rows are next painted
    // (work that can wait for the first sight of the log).
    void afterNextPaint(std::function<void()> work);

    QSize sizeHint() const override { return {600, 400}; }
    // The line and the chip of each row wholly in view, where they are
    // painted (in this widget).
    QList<PaintedPiece> paintedPieces() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int sideMargin() const;
    int textWidth() const;
    int lineCountOf(int rowIndex);
    const QString &lineOfRow(int rowIndex) const;
    double estimatedAdvance(const QString &text);
    int rowHeightFor(int lines) const;
    // Marks the rows' places stale; they are worked out when next needed
    // (painting, hit tests), so a burst of changes measures once.
    void relayout();
    void ensureLayout() const;
    void doLayout();
    int rowIndexAt(const QPoint &viewportPos) const;
    void setHovered(int index);
    const QPixmap &chipPixmap(ActCat kind);
    // Where a row's dot, line text (all its lines) and chip go in `rect`.
    struct RowParts
    {
        QRect dot;
        QRect text;
        QRectF chip;
    };
    RowParts rowParts(int index, const QRect &rect);
    void paintRow(QPainter &painter, int index, const QRect &rect);

    std::function<QString(ActCat)> m_chipLabel;
    std::function<void(int)> m_onOpen;
    std::shared_ptr<const std::vector<Row>> m_rows;
    LineMaker m_lineOf;
    mutable std::vector<QString> m_lines;  // per row of m_rows, made when first needed
    mutable std::vector<bool> m_linesMade;
    QList<int> m_shown;
    std::vector<int> m_lineCounts;  // per row of m_rows, -1 until measured at m_measuredWidth
    int m_measuredWidth = -1;
    std::vector<int> m_tops;  // per shown row, from the card's first row
    int m_contentHeight = 0;
    bool m_narrow = false;
    int m_hovered = -1;
    int m_pressed = -1;
    QHash<int, QPixmap> m_chips;
    std::vector<float> m_charAdvances;  // below U+2000 (Latin and Vietnamese), -1 until measured
    QHash<char16_t, double> m_otherAdvances;
    int m_lineSpacing = 0;
    int m_chipHeight = 0;
    bool m_layoutDirty = true;
    int m_pendingScroll = -1;
    std::function<void()> m_afterPaint;
};

}  // namespace quoven
