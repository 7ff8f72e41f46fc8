/*
 * Draws small controls for the menu's user interface and swaps a button's label for a progress
 * ring while its action runs. The pressable classes leave press handling to PressScaleButton,
 * repaint when its interaction states change, and paint their own shapes. The row and the chip
 * measure their size hints with the same fonts they paint with, and elide the text when they get
 * less room. The busy toggle keeps no state of its own: it finds its ring again among the button's
 * children by object name.
 */
#include "menu/ui/MenuWidgets.h"

#include "ui/Buttons.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

void setButtonBusy(ContentButton *button, bool busy, const QString &label)
{
    if (!button)
        return;
    // Looked up on every call, so repeated busy calls reuse one ring, and a call that ends the
    // busy state without a ring has nothing to delete.
    auto *ring = button->findChild<ProgressRing *>(QStringLiteral("button-busy-ring"));
    if (!busy) {
        delete ring;
        button->setText(label);
        return;
    }
    button->setText(QString());
    if (!ring) {
        ring = new ProgressRing(18, 2.5, palette::white, 1400, button);
        ring->setObjectName(QStringLiteral("button-busy-ring"));
        // The ring lies on top of the button, so mouse events have to pass through it to reach the
        // button.
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ring->resize(18, 18);
    // Centred from the button's size at this moment: on a 120 by 44 button the ring lands at (51,
    // 13). Calling again while busy centres it anew.
    ring->move((button->width() - 18) / 2, (button->height() - 18) / 2);
    ring->show();
}

PickerRow::PickerRow(QString text, std::function<void()> onPressed, QWidget *parent)
    : PressScaleButton(parent)
    , m_text(std::move(text))
{
    setClickCursor(true);
    setSemanticLabel(m_text);
    setOnPressed(std::move(onPressed));
    setFixedHeight(44);
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

QSize PickerRow::sizeHint() const
{
    // The 24 px are the 12 px insets on both sides that paintEvent leaves around the text.
    return QSize(QFontMetrics(appFont(14, 500)).horizontalAdvance(m_text) + 24, 44);
}

void PickerRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (states().testFlag(InteractionState::hovered)) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::hoverFill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    p.setFont(appFont(14, 500));
    p.setPen(palette::ink);
    p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(m_text, Qt::ElideRight, width() - 24));
}

namespace {

// The small "×" of a group chip.
class ChipCloseButton final : public PressScaleButton
{
public:
    ChipCloseButton(std::function<void()> onPressed, const QString &tooltip, QWidget *parent)
        : PressScaleButton(parent)
    {
        setObjectName(QStringLiteral("group-chip-remove"));
        setClickCursor(true);
        setToolTip(tooltip);
        setSemanticLabel(tooltip);
        setOnPressed(std::move(onPressed));
        setFixedSize(20, 20);
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = states().testFlag(InteractionState::hovered) && isPressEnabled();
        QPen pen(!isPressEnabled() ? palette::border : (hot ? palette::errorText : palette::muted), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
    }
};

}  // namespace

GroupChip::GroupChip(QString label, std::function<void()> onRemove, QString removeLabel, std::function<void()> onTap,
                     QWidget *parent)
    : PressScaleButton(parent)
    , m_label(std::move(label))
{
    setFixedHeight(28);
    setSemanticLabel(m_label);
    if (onTap) {
        setClickCursor(true);
        setOnPressed(std::move(onTap));
    }
    // The remove label decides whether there is a close button; with an empty one `onRemove` is
    // dropped.
    if (!removeLabel.isEmpty())
        m_remove = new ChipCloseButton(std::move(onRemove), removeLabel, this);
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

QSize GroupChip::sizeHint() const
{
    // A label 50 px wide gives 12 + 50 + 6 + 24 = 92 px with the close button and 80 px without
    // it.
    const int text = QFontMetrics(appFont(12, 600)).horizontalAdvance(m_label);
    // A little slack: the painted text is measured on the screen's metrics.
    return QSize(12 + text + 6 + (m_remove ? 24 : 12), 28);
}

void GroupChip::resizeEvent(QResizeEvent *event)
{
    PressScaleButton::resizeEvent(event);
    // The 20 px button sits 4 px from the right edge and, in the 28 px high pill, 4 px from top
    // and bottom. The 24 px reserved in sizeHint and paintEvent must match this.
    if (m_remove)
        m_remove->move(width() - 24, 4);
}

void GroupChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = states().testFlag(InteractionState::hovered) && isPressEnabled();
    p.setPen(QPen(palette::border, 1.2));
    p.setBrush(hovered ? palette::hoverFill : palette::white);
    // Inset by half the 1.2 px pen, so the outline is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(appFont(12, 600));
    const bool isAdd = !m_remove;
    p.setPen(isAdd ? (isPressEnabled() ? palette::deepTeal : palette::muted) : palette::ink);
    p.drawText(QRectF(12, 0, width() - 12 - (m_remove ? 24 : 12), height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(m_label, Qt::ElideRight, width() - 12 - (m_remove ? 24 : 12)));
}

}  // namespace quoven
