#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace quoven {

// The icons the kit draws (open icon set, bundled under assets/icons).
enum class AppIcon {
    check,
    chevronDown,
    error,
    eye,
    eyeOff,
    info,
    inventory,
    language,
    location,
    person,
    phone,
    plus,
    search,
    warning,
    list,  // the bulleted list of the navigation set
    history,  // a clock with a turning-back arrow: logs of past actions
    send,  // a paper plane pointing right: sends what was written
    sync,  // two arrows turning round: kept here, sent on later
    cart,  // a shopping cart: orders
    print,  // a printer
    download,  // an arrow down onto a line: saves a file
    qrCode,  // a QR code's three finder squares
    group,  // three people: a team, a list of staff
    ticket,  // a ticket stub: staff requests
    refresh,  // a turning arrow: loads again
};

// The icon at `size` logical px in one colour, for the device pixel ratio.
QPixmap appIconPixmap(AppIcon icon, double size, const QColor &colour, qreal devicePixelRatio = 1.0);
QIcon appIconIcon(AppIcon icon, double size, const QColor &colour);
// Paints the icon into `rect` in `colour`.
void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &rect, const QColor &colour);

}  // namespace quoven
