/*
 * Replaces the label's own measuring and painting with a line-limited version. linesFor breaks the
 * text for a given width, and both heightForWidth and paintEvent build on it, so the height asked
 * for matches the lines drawn. Nothing is cached: each call lays the text out again from the
 * current text and font.
 */
#include "ui/ClampedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace quoven {

ClampedLabel::ClampedLabel(const QString &text, const QFont &font, const QColor &colour, int maxLines,
                           QWidget *parent)
    : QLabel(parent)
    , m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ClampedLabel::linesFor(int width) const
{
    QStringList lines;
    if (text().isEmpty() || width <= 0)
        return lines;
    const QFontMetricsF metrics(font());
    QTextLayout layout(text(), font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 2 and text that needs 3 lines, the first passes through below and the
        // second takes everything from its start onwards. Text that already fits is left without
        // an ellipsis.
        if (lines.size() + 1 == m_maxLines) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = text().mid(line.textStart()).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ClampedLabel::heightForWidth(int width) const
{
    // Empty text still takes the height of one line.
    const qsizetype count = std::max<qsizetype>(1, linesFor(width).size());
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * count));
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The spare pixel keeps rounding from wrapping a text that fits on one line. Text wider than
    // 320 is measured as wrapped at 320.
    const int natural = int(std::ceil(metrics.horizontalAdvance(text()))) + 1;
    const int w = std::min(natural, 320);
    return {w, heightForWidth(w)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(QFontMetricsF(font()).lineSpacing()))};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    // Only right alignment is honoured; any other horizontal alignment is drawn from the left, and
    // lines always start at the top.
    const bool right = alignment() & Qt::AlignRight;
    double y = 0;
    for (const QString &line : linesFor(width())) {
        p.drawText(QRectF(0, y, width(), metrics.lineSpacing()),
                   int(right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace quoven
