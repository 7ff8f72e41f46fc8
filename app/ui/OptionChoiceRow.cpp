/*
 * Measures and paints one option row: a mark on the left, the label after it and an optional price
 * at the right edge. sizeHint and paintEvent share the same fonts and spacing constants, so a
 * change to the layout has to reach both. The selection is plain state set from outside through
 * setSelected.
 */
#include "ui/OptionChoiceRow.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Format.h"
#include "ui/KitGlyphs.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quoven {

namespace {

constexpr double iconSize = 20;
constexpr double padX = 4;
constexpr double padY = 8;
constexpr double gap = 10;

QFont labelFont() { return appFont(14, 500); }
QFont priceFont() { return appFont(12, 500); }

}  // namespace

QString priceDeltaText(qint64 priceDelta)
{
    // The plus is added by hand; a negative amount brings its own sign.
    if (priceDelta > 0)
        return u'+' + formatMoney(priceDelta);
    if (priceDelta < 0)
        return formatMoney(priceDelta);
    return {};
}

OptionChoiceRow::OptionChoiceRow(Settings settings, QWidget *parent)
    : PressScaleButton(parent)
    , m_settings(std::move(settings))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSemanticLabel(m_settings.label);
    setClickCursor(true);
    setOnPressed(m_settings.onTap);
}

void OptionChoiceRow::setSelected(bool selected)
{
    // Changes only the drawn mark; onTap is not called.
    m_settings.selected = selected;
    update();
}

QSize OptionChoiceRow::sizeHint() const
{
    const QFontMetricsF label(labelFont());
    const QFontMetricsF price(priceFont());
    const QString priceShown = priceText();
    double w = 2 * padX + iconSize + gap + label.horizontalAdvance(m_settings.label);
    if (!priceShown.isEmpty())
        w += gap + price.horizontalAdvance(priceShown);
    const double h = std::max(iconSize, label.height()) + 2 * padY;
    // The icon and padding need 20 + 2 * 8 = 36, so 44 applies until the label's font is taller
    // than 28.
    return {int(std::ceil(w)), std::max(44, int(std::ceil(h)))};
}

QSize OptionChoiceRow::minimumSizeHint() const
{
    // 8 + 20 + 10 + 40 = 78: room for the mark and 40 of label, without the price; paintEvent
    // elides the rest.
    return {int(2 * padX + iconSize + gap + 40), sizeHint().height()};
}

void OptionChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (states().testFlag(InteractionState::hovered))
        p.fillRect(rect(), palette::hoverFill);
    const QColor markColour = m_settings.selected ? palette::brandTeal : palette::muted;
    const KitGlyph mark = m_settings.single
                              ? (m_settings.selected ? KitGlyph::radioOn : KitGlyph::radioOff)
                              : (m_settings.selected ? KitGlyph::checkboxOn : KitGlyph::checkboxOff);
    const double cy = height() / 2.0;
    paintKitGlyph(p, mark, QRectF(padX, cy - iconSize / 2, iconSize, iconSize), markColour);

    double right = width() - padX;
    const QString priceShown = priceText();
    if (!priceShown.isEmpty()) {
        p.setFont(priceFont());
        p.setPen(palette::muted);
        const double w = QFontMetricsF(priceFont()).horizontalAdvance(priceShown);
        p.drawText(QRectF(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, priceShown);
        // The label ends one gap before the price, so the price is kept whole and the label gives
        // way.
        right -= w + gap;
    }
    const double left = padX + iconSize + gap;
    p.setFont(labelFont());
    p.setPen(palette::ink);
    // In a very narrow row the price can leave less than nothing; the width then stops at zero.
    const QRectF labelBox(left, 0, std::max(0.0, right - left), height());
    const QString shown = QFontMetricsF(labelFont()).elidedText(m_settings.label, Qt::ElideRight, labelBox.width());
    p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace quoven
