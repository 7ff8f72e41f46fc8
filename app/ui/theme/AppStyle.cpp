/*
 * Draws push buttons as pills on top of the Fusion style and hands other controls on to it.
 * drawPrimitive paints the body and the focus ring, drawControl picks the label colour, and both
 * ask isFilled(), so the text always suits the fill under it; sizeFromContents makes the room the
 * pill needs. Vertical scroll bars keep the base look and are only painted in strips. The theme is
 * copied at construction, so a changed theme needs a new style object.
 */
#include "ui/theme/AppStyle.h"

#include "ui/theme/PaintStrips.h"
#include "ui/theme/Palette.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <cmath>

namespace quoven {

namespace {

// The property is asked first, so a widget can be filled without being the default button. An
// unset property reads as false, and a null widget or an option of another type falls through to
// false as well.
bool isFilled(const QStyleOption *option, const QWidget *widget)
{
    if (widget && widget->property("accent").toBool())
        return true;
    if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
        return button->features.testFlag(QStyleOptionButton::DefaultButton);
    return false;
}

}  // namespace

// Naming Fusion keeps the base look the same on each platform instead of following the native
// style. QProxyStyle takes ownership of the created style.
AppStyle::AppStyle(AppTheme theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_theme(std::move(theme))
{
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves, which the hover fill
    // in drawPrimitive depends on.
    if (qobject_cast<QPushButton *>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}

void AppStyle::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    if (hint == SH_LineEdit_PasswordCharacter)
        return 0x2022;  // "•"
    // No delay: a typed character is masked at once instead of being readable for a moment.
    if (hint == SH_LineEdit_PasswordMaskDelay)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_PanelButtonCommand && qobject_cast<const QPushButton *>(widget)) {
        const QRectF r = QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75);
        // Capped at half the height so the ends are at most semicircles: a button 36 px tall has a
        // body of 34.5 px and a radius of 17.25 at most.
        const double radius = std::min(m_theme.buttons.radius, r.height() / 2.0);
        const bool enabled = option->state.testFlag(State_Enabled);
        const bool hovered = option->state.testFlag(State_MouseOver);
        // A checked button counts as pressed, so it keeps the darker fill after the mouse is
        // released.
        const bool down = option->state.testFlag(State_Sunken) || option->state.testFlag(State_On);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (isFilled(option, widget)) {
            QColor fill = enabled ? m_theme.accent : palette::hoverFill;
            // Black at alpha 26 (about 10 %) marks hover and 38 (about 15 %) marks down; down wins
            // when both hold. A disabled button reacts to neither.
            if (enabled && (hovered || down))
                fill = palette::blend(fill, QColor(0, 0, 0, down ? 38 : 26));
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
        } else {
            QColor fill = enabled ? palette::white : palette::hoverFill;
            if (enabled && (hovered || down))
                fill = palette::blend(fill, palette::withOpacity(palette::hoverFill, down ? 1.0 : 0.9));
            painter->setPen(QPen(m_theme.buttons.borderColour, m_theme.buttons.borderWidth));
            painter->setBrush(fill);
        }
        painter->drawRoundedRect(r, radius, radius);
        // The ring appears only when focus is shown for keyboard use, not after a mouse click. Its
        // total inset of 0.75 + 0.25 = 1 px is half of its 2 px pen, so it stays inside the
        // widget.
        if (option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange)) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(m_theme.accent, 2));
            painter->drawRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
        }
        painter->restore();
        return;
    }
    if (element == PE_FrameFocusRect && qobject_cast<const QPushButton *>(widget))
        return;  // the panel draws its own pill-shaped ring
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    if (element == CE_PushButtonLabel && isFilled(option, widget)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // The option is const, so the text colour is changed in a copy and the base style
            // still lays out the label. Without this, a filled button would carry the ordinary
            // dark text.
            QStyleOptionButton copy(*button);
            const bool enabled = option->state.testFlag(State_Enabled);
            copy.palette.setColor(QPalette::ButtonText, enabled ? palette::white : palette::muted);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // Strips need a whole-number ratio: at 1.5, a strip of 31 lines would be 46.5 device pixels
    // tall, and neighbouring pictures would not meet cleanly.
    if (!bar || bar->orientation != Qt::Vertical || ratio != std::floor(ratio)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // A vertical bar's groove and handle are gradients as tall as the bar:
    // painted 32 lines at a time (two spans a line at most), they stay on
    // this thread. The base style sets clips of its own, so a clip would
    // not hold it to a strip: each strip is painted into a picture of its
    // size, whose edges do, and drawn from there. The arrow buttons' scaled
    // pictures keep a strip each.
    const QList<QRect> strips = stripsOf(bar->rect, 32,
                                         {subControlRect(control, bar, SC_ScrollBarSubLine, widget),
                                          subControlRect(control, bar, SC_ScrollBarAddLine, widget)});
    // A single strip would gain nothing from the detour through a picture.
    if (strips.size() == 1) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QImage picture;
    for (const QRect &strip : strips) {
        // Strips of equal size reuse one picture; a new one is made only when the size changes, as
        // for a shorter strip at the end.
        if (picture.isNull() || picture.deviceIndependentSize().toSize() != strip.size()) {
            picture = QImage(strip.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
        }
        picture.fill(Qt::transparent);
        QPainter stripPainter(&picture);
        stripPainter.setRenderHints(painter->renderHints());
        // The base style paints the whole bar in its own coordinates each time; the shift brings
        // this strip to the picture's origin and the edges cut off the rest.
        stripPainter.translate(-strip.topLeft());
        QProxyStyle::drawComplexControl(control, option, &stripPainter, widget);
        stripPainter.end();
        painter->drawImage(strip.topLeft(), picture);
    }
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                 const QWidget *widget) const
{
    // The base size is only ever raised: contents of 50 by 18 end up at least 82 wide and 36 tall.
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) {
        // Pills need room for their round ends, and every button a 36 px
        // body (44 px targets are the job of the app's own buttons).
        s.setWidth(std::max(s.width(), size.width() + 32));
        s.setHeight(std::max(s.height(), 36));
    }
    return s;
}

}  // namespace quoven
