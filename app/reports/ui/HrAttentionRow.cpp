/*
 * Assembles a pressable row from an icon, an elided label, a count chip and a chevron, and hands
 * that content to the base button. Assembly happens once, in the constructor; after that each
 * state change reported by the button asks for a repaint, and paintEvent reads the hover state
 * afresh. Pressing and running the action are left to PressScaleButton.
 */
#include "reports/ui/HrAttentionRow.h"

#include "ui/Brand.h"
#include "ui/InteractionState.h"
#include "ui/NamedIcons.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quoven {

namespace {

QLabel *hrAttentionIcon(const QString &name, double size, const QColor &colour, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setFixedSize(int(size), int(size));
    // The pixmap is rendered for the parent's pixel ratio so that it stays sharp on a high-density
    // screen.
    icon->setPixmap(namedIconPixmap(name, size, colour, parent->devicePixelRatioF()));
    return icon;
}

}  // namespace

HrAttentionRow::HrAttentionRow(const QString &iconName, ChipTone tone, const QString &label, int count,
                               std::function<void()> action, QWidget *parent)
    : PressScaleButton(parent)
    , m_iconName(iconName)
    , m_tone(tone)
{
    setPressedScale(0.97);
    setClickCursor(true);
    setSemanticLabel(label);
    auto *content = new QWidget(this);
    // Mouse events pass through the content to the button beneath; otherwise the labels and icons
    // would take the hover and the click themselves.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(4, 10, 4, 10);
    line->setSpacing(0);
    QLabel *icon = hrAttentionIcon(iconName, 18, chipToneBase(tone), this);
    icon->setObjectName(QStringLiteral("hrRowIcon"));
    line->addWidget(icon, 0, Qt::AlignVCenter);
    line->addSpacing(10);
    auto *text = new ElidedLabel(label, appFont(14, 600), palette::ink);
    text->setObjectName(QStringLiteral("hrRowLabel"));
    // The label alone stretches, which pushes the chip and the chevron to the right edge.
    line->addWidget(text, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    auto *chip = new StatusChip(QString::number(count), tone);
    chip->setObjectName(QStringLiteral("hrRowCount"));
    line->addWidget(chip, 0, Qt::AlignVCenter);
    line->addSpacing(4);
    line->addWidget(hrAttentionIcon(QStringLiteral("chevron_right"), 12, palette::muted, this), 0, Qt::AlignVCenter);
    setContent(content);
    setOnPressed(std::move(action));
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

bool HrAttentionRow::isTinted() const
{
    return states().testFlag(InteractionState::hovered);
}

void HrAttentionRow::paintEvent(QPaintEvent *)
{
    if (!isTinted())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::hoverFill);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace quoven
