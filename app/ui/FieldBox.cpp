/*
 * Draws the frame of an input field and tracks the states that decide its look. Setters, hover
 * events and the focus of a watched editor each change a flag and ask for a repaint; painting then
 * derives the whole decoration afresh from those flags. The widget is larger than the visible box
 * by the halo's spread on every side, and margins, minimum height and painting all allow for it.
 */
#include "ui/FieldBox.h"

#include "ui/theme/Palette.h"

#include <QEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <cmath>

namespace quoven {

namespace {
constexpr int kHalo = int(fieldHaloSpread);
}

FieldBox::FieldBox(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    // Has Qt repaint the widget when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover, true);
    m_row->setSpacing(0);
    setInnerPadding(fieldContentPadding(false));
}

void FieldBox::setInnerPadding(const QMarginsF &p)
{
    // The top takes the lower half of an odd pair, so a 11.5/11.5 padding
    // keeps the box 23 px taller than its content.
    const int vertical = int(std::lround(p.top() + p.bottom()));
    const int top = vertical / 2;
    m_row->setContentsMargins(kHalo + int(std::lround(p.left())), kHalo + top, kHalo + int(std::lround(p.right())),
                              kHalo + vertical - top);
}

// Moves the event filter from the old editor to the new one, then takes over the new one's present
// focus, as no event will report a focus it already has.
void FieldBox::setFocusSource(QWidget *widget)
{
    if (m_focusSource)
        m_focusSource->removeEventFilter(this);
    m_focusSource = widget;
    if (widget) {
        widget->installEventFilter(this);
        setFocusedLook(widget->hasFocus());
    }
}

void FieldBox::setDisabledLook(bool disabled)
{
    // Like the error and focus setters, returns early when nothing changes, which saves a repaint.
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    update();
}

void FieldBox::setError(bool error)
{
    if (m_error == error)
        return;
    m_error = error;
    update();
}

void FieldBox::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void FieldBox::setFill(std::optional<QColor> fill)
{
    m_fill = fill;
    update();
}

void FieldBox::setMinimumBoxHeight(int height)
{
    // `height` is that of the visible box; the halo's room is added above and below.
    setMinimumHeight(height + 2 * kHalo);
}

InteractionStates FieldBox::states() const
{
    InteractionStates s;
    if (m_disabled)
        s |= InteractionState::disabled;
    // A disabled field ignores the pointer but can still report focus.
    if (m_hovered && !m_disabled)
        s |= InteractionState::hovered;
    if (m_focused)
        s |= InteractionState::focused;
    return s;
}

FieldDecoration FieldBox::decoration() const
{
    FieldDecoration d = fieldDecoration(m_disabled, m_error, states());
    d.radius = m_radius;
    // A custom fill gives way to the disabled one, so a disabled field still looks disabled.
    if (m_fill && !m_disabled)
        d.fill = *m_fill;
    return d;
}

QRectF FieldBox::boxRect() const
{
    return QRectF(rect()).adjusted(kHalo, kHalo, -kHalo, -kHalo);
}

void FieldBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFieldDecoration(painter, boxRect(), decoration());
}

void FieldBox::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void FieldBox::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void FieldBox::mousePressEvent(QMouseEvent *event)
{
    // Only a left press with an enabled, focusable editor is taken; any other goes on to the
    // default handling.
    if (event->button() == Qt::LeftButton && m_focusSource && m_focusSource->isEnabled()
        && m_focusSource->focusPolicy() != Qt::NoFocus) {
        m_focusSource->setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool FieldBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_focusSource) {
        if (event->type() == QEvent::FocusIn)
            setFocusedLook(true);
        else if (event->type() == QEvent::FocusOut)
            setFocusedLook(m_focusSource->hasFocus());
    }
    // The filter only observes: the editor still gets its focus events.
    return QWidget::eventFilter(watched, event);
}

// The one place where the focus flag changes, so focusedChanged is sent once for each real change.
void FieldBox::setFocusedLook(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
    Q_EMIT focusedChanged(focused);
}

void styleBareTextBox(QWidget *textBox, bool muted, int weight)
{
    const TextStyle style = fieldTextStyle(muted);
    // Size and colours come from the field style, the weight from the caller.
    QFont font = appFont(style.size, weight);
    textBox->setFont(font);
    QPalette pal = textBox->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, style.colour);
    // Has to follow the line above: setting Text without a group writes it for all groups, the
    // disabled one included.
    pal.setColor(QPalette::Disabled, QPalette::Text, palette::muted);
    pal.setColor(QPalette::PlaceholderText, palette::muted);
    pal.setColor(QPalette::Highlight, palette::withOpacity(palette::brandTeal, 0.3));
    // Selected text keeps its normal colour, as the highlight is only a light tint.
    pal.setColor(QPalette::HighlightedText, style.colour);
    textBox->setPalette(pal);
    textBox->setAutoFillBackground(false);
    if (auto *line = qobject_cast<QLineEdit *>(textBox)) {
        // Under a style sheet anywhere above it (a dialog's body has one) the
        // sheet's style draws the line edit, and fills a disabled one's panel
        // white over the box's fill; a sheet of its own keeps the panel clear.
        line->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        line->setFrame(false);
        line->setTextMargins(0, 0, 0, 0);
        // Rounded up, so a fractional line height does not cut the text.
        line->setMinimumHeight(int(std::ceil(style.lineHeightPx())));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox)) {
        // A plain text edit is a scroll area, so its frame and its viewport's background are
        // cleared separately. The document's own margin goes too, leaving the box's padding as the
        // only inset.
        plain->setFrameShape(QFrame::NoFrame);
        plain->viewport()->setAutoFillBackground(false);
        plain->document()->setDocumentMargin(0);
    }
}

}  // namespace quoven
