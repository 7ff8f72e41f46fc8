#pragma once

#include "ui/Icons.h"

#include <QFont>
#include <QString>
#include <optional>

class QPainter;
class QRectF;

namespace quoven {

// What a button shows: a text, an icon, or an icon followed by a text.
struct ButtonContent
{
    QString text;
    std::optional<AppIcon> icon;
    // The icon's room is kept but nothing is painted there (a progress ring
    // stands in it while the button works): the button keeps its width.
    bool iconHidden = false;
    double iconSize = 16;
    double gap = 6;
    QFont font;

    // Width and height of the content itself.
    double contentWidth() const;
    double contentHeight() const;
    // Where the icon is painted when the content is centred in `rect`
    // (empty without an icon): a progress ring put in its place.
    QRectF iconRect(const QRectF &rect) const;
    // The width the text has when the content is painted in `rect`: a text
    // wider than this is elided.
    double textRoom(const QRectF &rect) const;
    // Paints it centred in `rect` in `colour`, eliding a text that does not fit.
    void paint(QPainter &painter, const QRectF &rect, const QColor &colour) const;
};

}  // namespace quoven
