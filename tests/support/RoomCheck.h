#pragma once

#include "ui/Buttons.h"
#include "ui/StatusChip.h"

#include <QLabel>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace quoven::test {

namespace room {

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

}  // namespace room

// What is wrong with the room the visible texts, chips and buttons of
// `frame` (a table row, its header, a card) were given; empty when each has
// its own. A text is cut when it is lower than its lines need at its width;
// a chip when it is narrower than it asks; any of them when a box it sits
// in (up to the frame) does not hold it whole. Two pieces overlap when
// their boxes meet, unless one holds the other (a button's own label).
inline QString roomFaultIn(const QWidget *frame)
{
    struct Piece
    {
        const QWidget *widget;
        QRect box;
        QString name;
    };
    QList<Piece> pieces;
    const auto shown = [frame](const QWidget *w) { return w->isVisibleTo(frame) && w->width() > 0; };
    for (const QLabel *label : frame->findChildren<QLabel *>()) {
        if (shown(label) && !label->text().isEmpty())
            pieces.append({label, {}, label->text()});
    }
    for (const StatusChip *chip : frame->findChildren<StatusChip *>()) {
        if (shown(chip))
            pieces.append({chip, {}, chip->text()});
    }
    for (const PressScaleButton *button : frame->findChildren<PressScaleButton *>()) {
        if (shown(button))
            pieces.append({button, {}, button->objectName()});
    }
    for (Piece &piece : pieces) {
        piece.box = QRect(piece.widget->mapTo(frame, QPoint()), piece.widget->size());
        if (const auto *label = qobject_cast<const QLabel *>(piece.widget); label && label->height() < room::neededHeight(label))
            return QStringLiteral("\"%1\" is %2 px high, its lines need %3 at %4 px")
                .arg(piece.name)
                .arg(label->height())
                .arg(room::neededHeight(label))
                .arg(label->width());
        if (const auto *chip = qobject_cast<const StatusChip *>(piece.widget); chip && chip->width() < chip->sizeHint().width())
            return QStringLiteral("chip \"%1\" is %2 px wide, it asks %3").arg(piece.name).arg(chip->width()).arg(chip->sizeHint().width());
        for (const QWidget *holder = piece.widget->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect held(piece.widget->mapTo(holder, QPoint()), piece.widget->size());
            if (!holder->rect().contains(held))
                return QStringLiteral("\"%1\" at %2 sticks out of %3 (%4)")
                    .arg(piece.name, room::boxText(held), QString::fromLatin1(holder->metaObject()->className()),
                         room::boxText(holder->rect()));
            if (holder == frame)
                break;
        }
    }
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            const Piece &a = pieces.at(i);
            const Piece &b = pieces.at(j);
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                continue;
            if (a.box.intersects(b.box))
                return QStringLiteral("\"%1\" at %2 lies over \"%3\" at %4 in a frame %5 px wide")
                    .arg(a.name, room::boxText(a.box), b.name, room::boxText(b.box))
                    .arg(frame->width());
        }
    }
    return {};
}

}  // namespace quoven::test
