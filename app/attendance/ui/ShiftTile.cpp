/*
 * Draws one selectable shift template and turns a click or key press into its tap callback. The
 * constructor copies the texts it needs, so the tile doesn't depend on the template afterwards. A
 * tap doesn't select the tile by itself: the owner reacts in the callback and calls setChosen,
 * which repaints. sizeHint and paintEvent both take their fonts from tileFont, so the measured and
 * drawn texts agree.
 */
#include "attendance/ui/ShiftTile.h"

#include "ui/theme/Palette.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quoven {

namespace {

QFont tileFont(const QFont &base, int px, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

}  // namespace

ShiftTile::ShiftTile(const ShiftTemplate &shift, bool chosen, QWidget *parent)
    : QWidget(parent)
    , m_id(shift.id)
    , m_name(shift.name)
    , m_times(shift.startTime + u'–' + shift.endTime)
    , m_chosen(chosen)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("chosen", chosen);
}

void ShiftTile::setChosen(bool chosen)
{
    m_chosen = chosen;
    setProperty("chosen", chosen);
    update();
}

QSize ShiftTile::sizeHint() const
{
    const QFontMetrics name(tileFont(font(), 14, QFont::DemiBold));
    const QFontMetrics times(tileFont(font(), 12, QFont::Normal));
    // The 28 covers the insets in paintEvent (1 for the box and 12 for the text on each side) plus
    // 2 spare. A widest text of 100 px gives 128, one of 40 px is raised to 96, and one of 300 px
    // is held at 220 and elided when painted.
    const int w = std::min(220, std::max(name.horizontalAdvance(m_name), times.horizontalAdvance(m_times)) + 28);
    return {std::max(96, w), name.height() + times.height() + 20};
}

void ShiftTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile doesn't count, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        // The copy keeps the closure alive while it runs, even if the tap replaces m_onTap or
        // deletes this tile; no member may be touched after the call.
        const std::function<void()> tap = m_onTap;
        tap();
    }
}

void ShiftTile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onTap) {
        const std::function<void()> tap = m_onTap;
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShiftTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so without this inset the outer half of the 2 px border
    // would be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = m_chosen ? palette::brandTeal : palette::white;
    if (m_chosen)
        fill.setAlphaF(0.08);
    painter.setBrush(fill);
    painter.setPen(QPen(m_chosen || hasFocus() ? palette::brandTeal : palette::border, m_chosen ? 2 : 1.5));
    painter.drawRoundedRect(box, 10, 10);
    const QFont nameFont = tileFont(font(), 14, QFont::DemiBold);
    const QFont timeFont = tileFont(font(), 12, QFont::Normal);
    const QRectF inner = box.adjusted(12, 8, -12, -8);
    const int nameHeight = QFontMetrics(nameFont).height();
    painter.setFont(nameFont);
    painter.setPen(palette::ink);
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, int(inner.width())));
    painter.setFont(timeFont);
    painter.setPen(palette::muted);
    painter.drawText(QRectF(inner.left(), inner.top() + nameHeight, inner.width(), inner.height() - nameHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(timeFont).elidedText(m_times, Qt::ElideRight, int(inner.width())));
}

}  // namespace quoven
