/*
 * Draws a pressable tile whose background and contents take separate paths. The constructor puts
 * the labels and the glyph on a face handed to PressScaleButton, while paintEvent fills the
 * rounded tile from the current scale and hover state. Both leave the same 8 px free at the
 * bottom, so a change to that margin has to be made in both places.
 */
#include "ui/AddItemButton.h"

#include "ui/FieldFrame.h"
#include "ui/KitGlyphs.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

class AddGlyph final : public QWidget
{
public:
    AddGlyph() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintKitGlyph(p, KitGlyph::add, QRectF(rect()), palette::brandTeal);
    }
};

}  // namespace

AddItemButton::AddItemButton(const QString &title, const QString &subtitle, QWidget *leading,
                             std::function<void()> onTap, QWidget *parent)
    : PressScaleButton(parent)
{
    setSemanticLabel(title);
    setOnPressed(std::move(onTap));
    auto *face = new QWidget;
    // The face covers the button, so mouse events have to pass through it for the button itself to
    // get the hover and the press.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    if (leading)
        row->addWidget(leading);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = plainLabel(title, 14, 600, palette::ink);
    m_title->setObjectName(QStringLiteral("addItemTitle"));
    column->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = plainLabel(subtitle, 12, 400, palette::muted);
        m_subtitle->setObjectName(QStringLiteral("addItemSubtitle"));
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);
    row->addWidget(new AddGlyph);
    // The 8 px below the tile belong to the control.
    setContent(face, QMargins(0, 0, 0, 8));
    // The hover fill is chosen only while painting, so a state change has to ask for a repaint.
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void AddItemButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -8);
    const double s = currentScale();
    // Scales about the tile's centre rather than its top-left corner: at 0.9 a 200 px wide tile
    // would span 10 to 190.
    p.translate(box.center());
    p.scale(s, s);
    p.translate(-box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    p.drawRoundedRect(box, 14, 14);
}

}  // namespace quoven
