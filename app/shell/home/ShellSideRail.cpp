/*
 * Builds the navigation column: a brand on top, a scrolling list of item buttons and an account
 * tile at the bottom. The constructor creates the lasting frame, and setValues then replaces the
 * buttons and the tile with new ones made from the given values and callbacks. Role, language,
 * location and attention marks therefore change together through that one call. Presses run the
 * callbacks captured at the last rebuild, and m_onNavigated is told afterwards. The buttons and
 * the tile paint themselves from their stored values and interaction states.
 */
#include "shell/home/ShellSideRail.h"

#include "ui/Layout.h"
#include "shell/home/ShellWidgets.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Brand.h"
#include "ui/Initials.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor railBackground(0x0A, 0x3B, 0x3F);

void clearLayout(QLayout *layout)
{
    clearLayoutWidgets(layout);
}

// The rail's account tile: initials, name and role, opening the account
// menu; the sign-out button at its end.
class RailAccountTile final : public PressScaleButton
{
public:
    RailAccountTile(const QString &name, const QString &roleLabel, QWidget *parent)
        : PressScaleButton(parent)
        , m_name(name)
        , m_role(roleLabel)
    {
        setObjectName(QStringLiteral("railAccountTile"));
        setSemanticLabel(name);
        setFixedHeight(52);
        // paintEvent reads the hovered state, so each change of state must trigger a repaint; the
        // empty qOverload picks the update() without arguments.
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const bool hovered = states().testFlag(InteractionState::hovered);
        p.setBrush(QColor(255, 255, 255, hovered ? 34 : 20));
        p.drawRoundedRect(rect(), 14, 14);
        const QRectF circle(10, (height() - 34) / 2.0, 34, 34);
        p.setBrush(brandGradient(circle));
        p.drawEllipse(circle);
        p.setPen(palette::white);
        p.setFont(appFont(12, 700));
        p.drawText(circle, Qt::AlignCenter, initialsOf(m_name));
        const double x = circle.right() + 10;
        // Keeps 48 px free at the right for the sign-out button, 44 wide with a margin of 4, as
        // setValues lays it out. In a tile 226 wide the text starts at 54 and gets 226 - 54 - 48 =
        // 124; longer names are elided.
        const double w = width() - x - 48;
        p.setFont(appFont(13, 600));
        p.drawText(QRectF(x, 8, w, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_name, Qt::ElideRight, int(w)));
        p.setPen(QColor(255, 255, 255, 204));
        p.setFont(appFont(11.5, 400));
        p.drawText(QRectF(x, 27, w, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_role, Qt::ElideRight, int(w)));
    }

private:
    QString m_name;
    QString m_role;
};

}  // namespace

RailItemButton::RailItemButton(const RailItem &item, bool vietnamese, QWidget *parent)
    : PressScaleButton(parent)
    , m_item(item)
    , m_label(item.label(vietnamese))
{
    setObjectName(QStringLiteral("railItem-") + item.path);
    setSemanticLabel(m_label);
    setFixedHeight(46);
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void RailItemButton::setSelected(bool on)
{
    m_selected = on;
    update();
}

void RailItemButton::setAttention(bool on)
{
    m_attention = on;
    update();
}

void RailItemButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = rect();
    p.setPen(Qt::NoPen);
    // Selection comes before pressed and hovered, so the selected item keeps its gradient while
    // the pointer is on it.
    if (m_selected) {
        p.setBrush(brandGradient(face));
        p.drawRoundedRect(face, 12, 12);
    } else if (states().testFlag(InteractionState::pressed)) {
        p.setBrush(QColor(255, 255, 255, 26));
        p.drawRoundedRect(face, 12, 12);
    } else if (states().testFlag(InteractionState::hovered)) {
        p.setBrush(QColor(255, 255, 255, 22));
        p.drawRoundedRect(face, 12, 12);
    }
    const QColor colour = m_selected ? palette::white : QColor(255, 255, 255, 204);
    paintShellGlyph(p, m_item.icon, QRectF(20, (height() - 18) / 2.0, 18, 18), colour);
    p.setPen(colour);
    p.setFont(appFont(14, m_selected ? 700 : 500));
    const double x = 20 + 18 + 16;
    // The attention dot takes 16 px off the label: 8 for the dot and 8 for the gap. A button 226
    // wide leaves the label 158 px, or 142 with the dot.
    const double w = width() - x - 14 - (m_attention ? 16 : 0);
    p.drawText(QRectF(x, 0, w, height()), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(w)));
    if (m_attention) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::errorText);
        p.drawEllipse(QRectF(width() - 14 - 8, (height() - 8) / 2.0, 8, 8));
    }
}

ShellSideRail::ShellSideRail(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shellSideRail"));
    setFixedWidth(250);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *brand = new BrandLockup(QString(), this);
    brand->setObjectName(QStringLiteral("railBrand"));
    auto *brandBox = new QHBoxLayout;
    brandBox->setContentsMargins(20, 22, 16, 14);
    brandBox->addWidget(brand);
    column->addLayout(brandBox);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area, its viewport and the items box are all kept from filling their background,
    // so that the colour painted in the rail's paintEvent shows behind the items.
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto *itemsBox = new QWidget;
    itemsBox->setAutoFillBackground(false);
    itemsBox->setStyleSheet(QStringLiteral("background:transparent;"));
    m_itemsColumn = new QVBoxLayout(itemsBox);
    m_itemsColumn->setContentsMargins(12, 8, 12, 8);
    m_itemsColumn->setSpacing(8);
    scroll->setWidget(itemsBox);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:rgba(255,255,255,31);"));
    column->addWidget(line);
    // Only a lasting host for the tile: its row stays empty until setValues puts the first tile
    // in.
    m_accountTile = new QWidget(this);
    auto *tileRow = new QHBoxLayout(m_accountTile);
    tileRow->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_accountTile);
}

void ShellSideRail::setValues(const ShellValues &values, const ShellCallbacks &callbacks)
{
    // The brand is not kept as a member but found by its object name, which must stay the same as
    // the one set in the constructor.
    if (auto *brand = findChild<BrandLockup *>(QStringLiteral("railBrand")))
        brand->setSubtitle(values.vietnamese ? QStringLiteral("Quoven Chủ quán") : QStringLiteral("Quoven Owner"));

    // The list is rebuilt from nothing, so button pointers taken earlier from items() or itemFor()
    // must not be used after this call.
    clearLayout(m_itemsColumn);
    for (const RailItem &item : railItems()) {
        // An item without a target for this role and these permissions is left out. The target is
        // passed on separately from the item's own path, because it is what a press navigates to.
        const auto target = railItemTarget(item, values.role, values.permissions);
        if (!target)
            continue;
        auto *button = new RailItemButton(item, values.vietnamese);
        button->setTarget(*target);
        button->setSelected(isRailItemSelected(item, values.location));
        button->setAttention(railItemHasAttention(item, values.attentionRoutes));
        const QString to = *target;
        const QString here = values.location;
        auto navigate = callbacks.navigate;
        // The handler captures copies, since `values` and `callbacks` are references that may not
        // outlive this call. The rail is held by a guarded pointer and checked after navigate,
        // because that callback may lead to its removal.
        QPointer<ShellSideRail> self(this);
        button->setOnPressed([self, navigate, to, here] {
            // Pressing the item of the current location does not navigate again, but m_onNavigated
            // still runs.
            if (to != here && navigate)
                navigate(to);
            if (self && self->m_onNavigated)
                self->m_onNavigated();
        });
        m_itemsColumn->addWidget(button);
    }
    // The trailing stretch takes the spare height and keeps the buttons packed at the top.
    m_itemsColumn->addStretch(1);

    QLayout *tileRow = m_accountTile->layout();
    clearLayout(tileRow);
    const QString name = values.userName();
    auto *tile = new RailAccountTile(name, roleLabelFor(values.role, values.vietnamese), m_accountTile);
    // As a child of the tile, the button receives the presses on its own area, so signing out
    // doesn't open the account menu as well.
    auto *signOut = new GlyphButton(QStringLiteral("logout"), 44, 16, tile);
    signOut->setObjectName(QStringLiteral("railSignOut"));
    signOut->setGlyphColour(QColor(255, 255, 255, 204));
    signOut->setToolTip(values.vietnamese ? QStringLiteral("Đăng xuất") : QStringLiteral("Sign out"));
    signOut->setSemanticLabel(signOut->toolTip());
    signOut->setOnPressed(callbacks.signOut);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 4, 0);
    tileLayout->addStretch(1);
    tileLayout->addWidget(signOut);
    // The next setValues replaces this tile, so the flyout's anchor is a guarded pointer and is
    // checked before use.
    QPointer<QWidget> anchor(tile);
    QPointer<ShellSideRail> self(this);
    auto open = callbacks.openAccountFlyout;
    tile->setOnPressed([anchor, self, open] {
        if (!anchor || !open)
            return;
        open(anchor, true, Qt::AlignLeft, [self](const QString &key) {
            // Among the keys the account menu can report, only "store" counts as navigation here.
            if (key == u"store" && self && self->m_onNavigated)
                self->m_onNavigated();
        });
    });
    tileRow->addWidget(tile);
}

QList<RailItemButton *> ShellSideRail::items() const
{
    QList<RailItemButton *> out;
    for (int i = 0; i < m_itemsColumn->count(); ++i) {
        // The stretch at the end has no widget; the cast then yields null and the entry is
        // skipped.
        if (auto *b = qobject_cast<RailItemButton *>(m_itemsColumn->itemAt(i)->widget()))
            out.append(b);
    }
    return out;
}

RailItemButton *ShellSideRail::itemFor(const QString &path) const
{
    for (RailItemButton *b : items()) {
        // Compares the item's own path, not the target it navigates to. The result is null for an
        // item that setValues left out.
        if (b->item().path == path)
            return b;
    }
    return nullptr;
}

void ShellSideRail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), railBackground);
}

GlyphButton *makeRailMenuButton(bool vietnamese, QWidget *parent)
{
    auto *button = new GlyphButton(QStringLiteral("menu"), 44, 22, parent);
    button->setObjectName(QStringLiteral("railMenuButton"));
    button->setRadius(12);
    button->setBordered(true);
    button->setFill(palette::white, palette::pageBackground);
    // The texts are set by the same function that serves a later change of language, so both cases
    // give the same labels.
    retextRailMenuButton(button, vietnamese);
    return button;
}

// Changes the tooltip and the accessible label together and leaves the button itself in place, so
// its press handler survives a change of language.
void retextRailMenuButton(GlyphButton *button, bool vietnamese)
{
    const QString label = vietnamese ? QStringLiteral("Mở menu") : QStringLiteral("Open menu");
    button->setToolTip(label);
    button->setSemanticLabel(label);
}

}  // namespace quoven
