/*
 * Turns a window's width into a form factor and a page padding, works out heights for scaled text
 * and padding for icons, and fills or empties layouts. The widget overloads measure the whole
 * window, not the widget, and pass that width to the numeric ones. A null widget counts as width
 * 0, so it gets mobile and 16 px.
 */
#include "ui/Layout.h"

#include "ui/theme/TextScale.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace quoven {

int screenWidthOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    return widget->window()->width();
}

FormFactor formFactorOf(double windowWidth)
{
    if (windowWidth >= 1024)
        return FormFactor::desktop;
    if (windowWidth >= 600)
        return FormFactor::tablet;
    return FormFactor::mobile;
}

FormFactor formFactorOf(const QWidget *widget)
{
    return formFactorOf(double(screenWidthOf(widget)));
}

bool isMobileLayout(const QWidget *widget)
{
    return formFactorOf(widget) == FormFactor::mobile;
}

int pagePadding(double windowWidth)
{
    double w = windowWidth;
    // 248, not the rail's drawn 250: the padding was tuned against this.
    if (w >= 900)
        w -= 248;
    // Tested on what the rail leaves: 1100 has become 852 and gets 24, so 32 starts at a window of
    // 1148.
    if (w >= 900)
        return 32;
    if (w >= 600)
        return 24;
    return 16;
}

int pagePadding(const QWidget *widget)
{
    return pagePadding(double(screenWidthOf(widget)));
}

double textLinesHeight(const QList<QFont> &fonts, double baseHeight, double textScale)
{
    double extra = 0;
    const QString sample = QStringLiteral("Ag");
    for (const QFont &font : fonts) {
        // Pixel sizes become points at 96 dpi (16 px is 12 pt), so both kinds of font scale the
        // same way.
        const double points = font.pixelSize() > 0 ? font.pixelSize() * 0.75 : font.pointSizeF();
        QFont plain = font;
        plain.setPointSizeF(points);
        QFont scaled = font;
        scaled.setPointSizeF(points * textScale);
        extra += QFontMetricsF(scaled).height() - QFontMetricsF(plain).height();
    }
    return extra > 0 ? baseHeight + extra : baseHeight;
}

double textLinesHeight(const QList<QFont> &fonts, double baseHeight)
{
    return textLinesHeight(fonts, baseHeight, textScale());
}

double touchTargetPadding(double iconSize)
{
    // A 24 px icon gets 10 on each side; from 28 px up the floor of 8 applies and the target grows
    // past 44.
    return std::max(8.0, (minTouchTarget - iconSize) / 2.0);
}

void fillWithChild(QWidget *self, QWidget *child)
{
    // `self` must not have a layout yet: Qt keeps the first one and would not install this.
    auto *box = new QVBoxLayout(self);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (child)
        box->addWidget(child);
}

void clearLayoutWidgets(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace quoven
