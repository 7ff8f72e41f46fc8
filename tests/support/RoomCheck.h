#pragma once

#include "ui/Buttons.h"
#include "ui/PaintedPieces.h"
#include "ui/StatusChip.h"
#include "ui/ValueMotion.h"

#include <QFontMetrics>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <QTextDocument>
#include <QWidget>

namespace quoven::test {

namespace room {

// Texts, chips and buttons side by side on one line closer than this read
// as one: "PreviousChange", "11.437.500đ86.4".
inline constexpr int minimumGap = 2;

inline QString boxText(const QRect &box)
{
    return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// The height a label needs for its lines at the width it was given.
inline int neededHeight(const QLabel *label)
{
    // A wrapped label whose size policy was set again no longer says it has
    // a height for width, yet its lines still need it.
    const bool wraps = label->hasHeightForWidth() || label->wordWrap();
    return wraps ? label->heightForWidth(label->width()) : label->sizeHint().height();
}

// A label that shows its text on one line, cut (or ended in an ellipsis)
// where the line is longer than the label is wide.
inline bool oneLine(const QLabel *label)
{
    if (label->wordWrap() || label->hasHeightForWidth() || label->text().contains(u'\n'))
        return false;
    return label->textFormat() == Qt::PlainText
           || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// A key figure drawn shrunk to its label's width: whole, only smaller.
inline bool shrunkToFit(const QLabel *label)
{
    const auto *figure = qobject_cast<const CountUpNumber *>(label);
    return figure && figure->fitScale() < 1.0;
}

// The room a label's text is laid into, in the label.
inline QRect textBox(const QLabel *label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

// Where two boxes on one line leave room between them: the columns of
// clear space, negative when they overlap; none when they share no row.
inline std::optional<int> gapAcross(const QRect &a, const QRect &b)
{
    if (a.top() > b.bottom() || b.top() > a.bottom())
        return std::nullopt;
    return std::max(b.left() - a.right() - 1, a.left() - b.right() - 1);
}

// Whether `holder` is the viewport of a scroll area: what it holds may lie
// past it, scrolled away (a page's rows below the fold, a strip of pills
// that scrolls across).
inline bool scrolls(const QWidget *holder)
{
    const auto *area = holder->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(holder->parentWidget()) : nullptr;
    return area && area->viewport() == holder;
}

// Where `held` (a box in `holder`) does not fit in it, empty when it does.
inline QString outOf(const QRect &held, const QWidget *holder)
{
    if (scrolls(holder) || holder->rect().contains(held))
        return {};
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(holder->metaObject()->className()), boxText(holder->rect()));
}

// The part of `box` (in `widget`) that shows across in `frame`, in the
// frame: what every scroll viewport between them leaves in view across. A
// pill scrolled past its strip's end lies under nothing beside the strip;
// a row below a page's fold is still on the page, and is still measured.
inline QRect shownPart(const QWidget *widget, QRect box, const QWidget *frame)
{
    for (const QWidget *w = widget; w != frame && w->parentWidget(); w = w->parentWidget()) {
        box.translate(w->pos());
        if (scrolls(w->parentWidget())) {
            const QRect view = w->parentWidget()->rect();
            box.setLeft(std::max(box.left(), view.left()));
            box.setRight(std::min(box.right(), view.right()));
        }
    }
    return box;
}

}  // namespace room

// What a frame's pieces may do by their design.
struct RoomRules
{
    // The span across (in the frame) that the frame's content keeps within:
    // the column its page gives it.
    std::optional<QRect> column;
    // Object names of cards that run the column's whole width, as the rows
    // above them do (a toolbar, the page's bar): a card that stops short
    // leaves those rows running past its edge.
    QStringList spanColumn;
    // Object names of one-line texts that end in an ellipsis when longer
    // than the room their row gives them (a summary taking what the fixed
    // columns leave).
    QStringList endInEllipsis;
};

// What is wrong with the room the visible texts, chips and buttons of
// `frame` (a table row, its header, a card) were given, and with the pieces
// a widget paints itself (PaintedPieces); empty when each has its own. A
// text is cut when it is lower than its lines need at its width, or, on one
// line, narrower than its text; a chip when it is narrower than it asks;
// any of them when a box it sits in (up to the frame) does not hold it
// whole. Two pieces overlap when their boxes meet, unless one holds the
// other (a button's own label); two on one line touch when their inks (a
// text where its alignment puts it in its box) are less than
// room::minimumGap apart. With a column in the rules, a piece reaching out
// of it is a fault too, and so is a card named to span the column whose
// edges are not the column's. Each fault found, in that order.
inline QStringList roomFaultsIn(const QWidget *frame, const RoomRules &rules = {})
{
    QStringList faults;
    struct Piece
    {
        const QWidget *widget;  // the piece, or the widget that paints it
        QRect box;              // in the frame
        QRect ink;              // in the frame
        QString name;
        bool painted = false;
    };
    QList<Piece> pieces;
    const auto shown = [frame](const QWidget *w) {
        return (w == frame || w->isVisibleTo(frame)) && w->width() > 0;
    };
    const auto inFrame = [frame](const QWidget *w, const QRect &r) { return r.translated(w->mapTo(frame, QPoint())); };
    for (const QLabel *label : frame->findChildren<QLabel *>()) {
        if (shown(label) && !label->text().isEmpty()) {
            const QRect box(label->mapTo(frame, QPoint()), label->size());
            QRect ink = box;
            if (room::oneLine(label) && !room::shrunkToFit(label) && !rules.endInEllipsis.contains(label->objectName())) {
                const PaintedPiece text = paintedTextPiece(label->font(), label->text(), room::textBox(label),
                                                           int(label->alignment()));
                ink = inFrame(label, text.ink);
            }
            pieces.append({label, box, ink, label->text()});
        }
    }
    for (const StatusChip *chip : frame->findChildren<StatusChip *>()) {
        if (shown(chip)) {
            const QRect box(chip->mapTo(frame, QPoint()), chip->size());
            pieces.append({chip, box, box, chip->text()});
        }
    }
    for (const PressScaleButton *button : frame->findChildren<PressScaleButton *>()) {
        if (shown(button)) {
            const QRect box(button->mapTo(frame, QPoint()), button->size());
            pieces.append({button, box, box, button->objectName()});
        }
    }
    QList<const QWidget *> painters{frame};
    for (const QWidget *w : frame->findChildren<QWidget *>())
        painters.append(w);
    for (const QWidget *painter : std::as_const(painters)) {
        const auto *painted = dynamic_cast<const PaintedPieces *>(painter);
        if (!painted || !shown(painter))
            continue;
        for (const PaintedPiece &piece : painted->paintedPieces()) {
            if (piece.ink.width() > 0)
                pieces.append({painter, inFrame(painter, piece.box), inFrame(painter, piece.ink), piece.name, true});
        }
    }
    for (const Piece &piece : std::as_const(pieces)) {
        const auto *label = piece.painted ? nullptr : qobject_cast<const QLabel *>(piece.widget);
        if (label && label->height() < room::neededHeight(label))
            faults << QStringLiteral("\"%1\" is %2 px high, its lines need %3 at %4 px")
                .arg(piece.name)
                .arg(label->height())
                .arg(room::neededHeight(label))
                .arg(label->width());
        if ((label && room::oneLine(label) && !room::shrunkToFit(label) && !rules.endInEllipsis.contains(label->objectName()))
            || piece.painted) {
            const int given = label ? room::textBox(label).width() : piece.box.width();
            if (piece.ink.width() > given)
                faults << QStringLiteral("\"%1\" is cut: its line needs %2 px, it is given %3")
                    .arg(piece.name)
                    .arg(piece.ink.width())
                    .arg(given);
        }
        const auto *chip = piece.painted ? nullptr : qobject_cast<const StatusChip *>(piece.widget);
        if (chip && chip->width() < chip->sizeHint().width())
            faults << QStringLiteral("chip \"%1\" is %2 px wide, it asks %3").arg(piece.name).arg(chip->width()).arg(chip->sizeHint().width());
        // A painted piece first within the widget that paints it, then as
        // that widget within the boxes above it.
        if (piece.painted) {
            const QRect own(piece.widget->mapTo(frame, QPoint()), piece.widget->size());
            if (!own.contains(piece.box))
                faults << QStringLiteral("\"%1\" at %2 sticks out of the %3 painting it (%4)")
                    .arg(piece.name, room::boxText(piece.box), QString::fromLatin1(piece.widget->metaObject()->className()),
                         room::boxText(own));
        }
        for (const QWidget *from = piece.widget; from != frame && from->parentWidget(); from = from->parentWidget()) {
            const QWidget *holder = from->parentWidget();
            const QRect held(piece.widget->mapTo(holder, QPoint()), piece.widget->size());
            if (const QString out = room::outOf(held, holder); !out.isEmpty()) {
                faults << QStringLiteral("\"%1\" at %2 sticks out of %3").arg(piece.name, room::boxText(held), out);
                break;
            }
            if (room::scrolls(holder))
                break;
        }
        if (const std::optional<QRect> &column = rules.column;
            column && (piece.box.left() < column->left() || piece.box.right() > column->right()))
            faults << QStringLiteral("\"%1\" at %2 runs out of the column %3 to %4")
                          .arg(piece.name, room::boxText(piece.box))
                          .arg(column->left())
                          .arg(column->right());
    }
    if (const std::optional<QRect> &column = rules.column) {
        for (const QString &name : rules.spanColumn) {
            bool found = false;
            for (const QWidget *card : frame->findChildren<QWidget *>(name)) {
                if (!shown(card))
                    continue;
                found = true;
                const QRect box(card->mapTo(frame, QPoint()), card->size());
                if (box.left() != column->left() || box.right() != column->right())
                    faults << QStringLiteral("\"%1\" at %2 does not span the column %3 to %4")
                                  .arg(name, room::boxText(box))
                                  .arg(column->left())
                                  .arg(column->right());
            }
            if (!found)
                faults << QStringLiteral("no \"%1\" shows to span the column").arg(name);
        }
    }
    // Side by side, each piece counts as far across as it shows.
    for (Piece &piece : pieces) {
        const QRect shown = room::shownPart(piece.widget, QRect(QPoint(), piece.widget->size()), frame);
        piece.box &= shown;
        piece.ink &= shown;
    }
    pieces.removeIf([](const Piece &piece) { return piece.box.isEmpty(); });
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            const Piece &a = pieces.at(i);
            const Piece &b = pieces.at(j);
            const bool samePainter = a.painted && b.painted && a.widget == b.widget;
            if (!samePainter && (a.widget == b.widget || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)))
                continue;
            if (a.box.intersects(b.box))
                faults << QStringLiteral("\"%1\" at %2 lies over \"%3\" at %4 in a frame %5 px wide")
                    .arg(a.name, room::boxText(a.box), b.name, room::boxText(b.box))
                    .arg(frame->width());
            else if (const std::optional<int> gap = room::gapAcross(a.ink, b.ink); gap && *gap < room::minimumGap)
                faults << QStringLiteral("\"%1\" at %2 touches \"%3\" at %4: %5 px apart in a frame %6 px wide")
                    .arg(a.name, room::boxText(a.ink), b.name, room::boxText(b.ink))
                    .arg(*gap)
                    .arg(frame->width());
        }
    }
    return faults;
}

// The first of roomFaultsIn, empty when each piece has its room.
inline QString roomFaultIn(const QWidget *frame, const RoomRules &rules = {})
{
    const QStringList faults = roomFaultsIn(frame, rules);
    return faults.isEmpty() ? QString() : faults.first();
}

}  // namespace quoven::test
