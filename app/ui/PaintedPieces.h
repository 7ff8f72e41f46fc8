#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QFont;

namespace quoven {

// One text, chip or mark a widget paints itself: the box the widget gives it
// and the part of that box it covers (its ink). A text's ink is its whole
// text laid into the box by its alignment, so a text wider than its box has
// ink past the box: the part the ellipsis cuts off.
struct PaintedPiece
{
    QString name;  // the text, or what the mark is
    QRect box;
    QRect ink;
};

// A widget that paints its texts and chips instead of holding a widget for
// each tells where each one lies, in its own coordinates, so that its pieces
// are measured for room as a widget's children are.
class PaintedPieces
{
public:
    virtual ~PaintedPieces() = default;
    virtual QList<PaintedPiece> paintedPieces() const = 0;
};

// The piece of a one-line `text` in `font` laid into `box` by `alignment`
// (left, right or centred across; the box's height down). Its ink is the
// text's advance rounded up: a box a fraction narrower already ends the
// text in an ellipsis.
PaintedPiece paintedTextPiece(const QFont &font, const QString &text, const QRect &box, int alignment);

// The whole pixels a one-line text needs so as not to end in an ellipsis.
int wholeTextWidth(const QFont &font, const QString &text);

}  // namespace quoven
