/*
 * Builds the rows of a settings list and the card that stacks them. A row is a pressable button
 * whose icon, title and chevron are laid out inside it, and the title doubles as its accessible
 * label.
 */
#include "store/ui/SettingsMenuRow.h"

#include "ui/AppCard.h"
#include "ui/Brand.h"
#include "ui/NamedIcons.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

QLabel *iconLabel(const QString &name, double size, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Rendered at the parent's pixel ratio so that the icon stays sharp on high-density screens.
    label->setPixmap(namedIconPixmap(name, size, colour, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

SettingsMenuRow::SettingsMenuRow(const QString &iconName, const QString &title, std::function<void()> onPressed,
                                 QWidget *parent)
    : PressScaleButton(parent)
{
    setPressedScale(0.99);
    setSemanticLabel(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    QLabel *icon = iconLabel(iconName, 18, palette::brandTeal, this);
    // The 18-pixel icon is centred in a fixed square of 34, which leaves 8 pixels of tint on each
    // side.
    icon->setFixedSize(34, 34);
    icon->setStyleSheet(QStringLiteral("background: rgba(6, 122, 130, 0.10); border-radius: 9px;"));
    row->addWidget(icon);
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    m_title = new ElidedLabel(title, font, palette::ink, this);
    row->addWidget(m_title, 1);
    row->addWidget(iconLabel(QStringLiteral("chevron_right"), 18, palette::muted, this));
    setOnPressed(std::move(onPressed));
}

QString SettingsMenuRow::title() const
{
    // The row keeps no title string of its own, so changing the semantic label also changes what
    // this returns.
    return semanticLabel();
}

void SettingsMenuRow::paintEvent(QPaintEvent *event)
{
    // The hover fill is painted before the base class paints, so it lies beneath whatever that
    // draws.
    if (states().testFlag(InteractionState::hovered)) {
        QPainter painter(this);
        painter.fillRect(rect(), palette::hoverFill);
    }
    PressScaleButton::paintEvent(event);
}

QWidget *settingsMenuCard(const QList<QWidget *> &rows, QWidget *parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        // The line goes before each row except the first: three rows get two lines, and a single
        // row or an empty list gets none.
        if (i > 0) {
            auto *line = new QFrame(body);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: #E4ECEA;"));
            column->addWidget(line);
        }
        column->addWidget(rows[i]);
    }
    return new AppCard(body, QMargins(0, 4, 0, 4), parent);
}

}  // namespace quoven
