/*
 * Draws one line of plain text that gives up font size before it loses characters: paintEvent
 * paints at the size shownPixelSize works out for the current width, while text() and font() keep
 * their full values.
 */
#include "support/ui/ZnsTextViews.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quoven {

namespace {

void setColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

ZnsShrinkLabel::ZnsShrinkLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    setColour(this, colour);
    setMinimumHeight(int(std::ceil(QFontMetricsF(font).height())));
}

double ZnsShrinkLabel::shownPixelSize() const
{
    const double full = font().pixelSize() > 0 ? font().pixelSize() : font().pointSizeF();
    const double natural = QFontMetricsF(font()).horizontalAdvance(text());
    if (natural <= width() || natural <= 0)
        return full;
    // Text width grows with font size, so text 300 px wide at size 15 gets size 10 in a 200 px
    // label. Below a third, here 5, it stops shrinking and the rest is cut off.
    return std::max(full / 3, full * width() / natural);
}

QSize ZnsShrinkLabel::minimumSizeHint() const
{
    // A zero minimum width lets a layout make the label narrower than its text.
    return {0, minimumHeight()};
}

void ZnsShrinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::floor(shownPixelSize()))));
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text());
}

}  // namespace quoven
