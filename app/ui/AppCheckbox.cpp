/*
 * Paints a box beside a label widget and leaves the value to its owner. A press passes the negated
 * value to the callback, and the tick changes only when setValue is called. The callback also
 * decides whether the control is enabled, which applyLabelOpacity shows by fading the label; the
 * box's colours follow value and error alone.
 */
#include "ui/AppCheckbox.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"
#include "ui/Painters.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quoven {

namespace {
constexpr int kBox = 20;
// The box hangs from the top, not the centre: 12 plus half of 20 puts its middle at 22, half of a
// 44 px control, and it stays there when the label wraps.
constexpr int kBoxTop = 12;
constexpr int kBoxGap = 10;
constexpr int kLabelPad = 10;
}  // namespace

AppCheckbox::AppCheckbox(QWidget *parent)
    : PressScaleButton(parent)
{
    auto *row = new QHBoxLayout(this);
    // The box is painted and not part of the layout, so the left margin of 30 is what keeps the
    // label clear of it.
    row->setContentsMargins(kBox + kBoxGap, kLabelPad, 0, kLabelPad);
    row->setSpacing(0);
    setMinimumHeight(minTouchTarget);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &PressScaleButton::statesChanged, this, [this] { applyLabelOpacity(); });
}

void AppCheckbox::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    update();
    // `checked` here names the state that changed, not its new value, so it is true for an untick
    // as well.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void AppCheckbox::setOnChanged(std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    if (m_onChanged) {
        // The box does not tick itself: the owner decides and sets the value.
        setOnPressed([this] {
            if (m_onChanged)
                m_onChanged(!m_value);
        });
    } else {
        setOnPressed({});
    }
    // Comes after setOnPressed because the fade is decided from isPressEnabled.
    applyLabelOpacity();
}

void AppCheckbox::setError(bool error)
{
    m_error = error;
    update();
}

void AppCheckbox::setLabel(QWidget *label)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (m_label) {
        row->removeWidget(m_label);
        // Replacing a label destroys the old one once control is back in the event loop, so
        // callers must not keep using it.
        m_label->deleteLater();
    }
    m_label = label;
    if (label)
        row->addWidget(label, 1);
    // The fade sits on the label widget itself, so a new label of a disabled box has to be given
    // it again.
    applyLabelOpacity();
    updateGeometry();
}

void AppCheckbox::setLabelText(const QString &text)
{
    auto *label = plainLabel(text, 14, 500, palette::ink);
    label->setWordWrap(true);
    setLabel(label);
    if (semanticLabel().isEmpty())
        setAccessibleName(text);
}

void AppCheckbox::applyLabelOpacity()
{
    if (!m_label)
        return;
    const bool enabled = isPressEnabled();
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_label->graphicsEffect());
    if (enabled) {
        if (effect)
            m_label->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_label);
        m_label->setGraphicsEffect(effect);
    }
    effect->setOpacity(0.5);
}

QColor AppCheckbox::boxFill() const
{
    return m_value ? palette::brandTeal : palette::white;
}

std::optional<QColor> AppCheckbox::boxBorder() const
{
    // Ticked wins over error: a ticked box has no border, so an error shows only while it is
    // unticked.
    if (m_value)
        return std::nullopt;
    return m_error ? palette::errorText : palette::muted;
}

QRectF AppCheckbox::boxRect() const
{
    return QRectF(0, kBoxTop, kBox, kBox);
}

int AppCheckbox::accessibleRole() const
{
    return QAccessible::CheckBox;
}

QSize AppCheckbox::sizeHint() const
{
    QSize label = m_label ? m_label->sizeHint() : QSize(0, 0);
    return QSize(kBox + kBoxGap + label.width(), std::max(minTouchTarget, label.height() + 2 * kLabelPad));
}

bool AppCheckbox::hasHeightForWidth() const
{
    return m_label && m_label->hasHeightForWidth();
}

int AppCheckbox::heightForWidth(int width) const
{
    if (!m_label)
        return minTouchTarget;
    // The label gets the width left after the box and its gap: at a width of 230 it is asked about
    // 200, and an answer of 60 makes the control 80 tall.
    const int labelHeight = m_label->hasHeightForWidth() ? m_label->heightForWidth(width - kBox - kBoxGap)
                                                         : m_label->sizeHint().height();
    return std::max(minTouchTarget, labelHeight + 2 * kLabelPad);
}

void AppCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (const auto border = boxBorder()) {
        painter.setPen(QPen(*border, 1.6));
        painter.setBrush(boxFill());
        // The 0.8 inset is half the pen, and the radius of 4.2 is 5 less that inset, so the outer
        // edge matches the borderless box.
        painter.drawRoundedRect(box.adjusted(0.8, 0.8, -0.8, -0.8), 4.2, 4.2);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(boxFill());
        painter.drawRoundedRect(box, 5, 5);
        painter.save();
        painter.translate(box.topLeft());
        paintCheckMark(painter, box.size());
        painter.restore();
    }
    if (states().testFlag(InteractionState::focused)) {
        // The brush still holds the box fill, which would cover the box and its tick.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette::brandTeal, 2));
        painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 7, 7);
    }
}

}  // namespace quoven
