/*
 * Draws a rounded navigation bar with up to four tabs, a sliding pill behind the active one, and a
 * sheet for the destinations that do not fit. setValues stores the values and callbacks, splits
 * the permitted entries into tabs and overflow, rebuilds the tab widgets and moves the pill. The
 * pill is painted by the bar from an animated position and opacity, so it depends on the tabs
 * having equal widths. Presses end in the stored callbacks, either directly from a tab or through
 * the result string with which the sheet closes.
 */
#include "shell/home/CompactNavBar.h"

#include "ui/Layout.h"
#include "ui/theme/Motion.h"

#include "shell/home/RailItems.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellWidgets.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/FieldFrame.h"
#include "ui/Initials.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVariantAnimation>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

// Up to four entries all become tabs. From five on there are three tabs, and the fourth place is
// left for the "more" tab.
CompactNavTabs compactNavTabs(const QList<NavEntry> &entries, const QString &location)
{
    CompactNavTabs tabs;
    tabs.overflowMode = entries.size() > 4;
    if (tabs.overflowMode) {
        // The outer loop runs over the preferred paths, so these tabs appear in this order
        // whatever the order of the entries. A path the user lacks is skipped.
        for (const char *p : {"/dashboard", "/orders", "/menu"}) {
            for (const NavEntry &e : entries) {
                if (e.path == QLatin1String(p))
                    tabs.mainTabs.append(e);
            }
        }
        // Free places are filled from the front of the entries. With /orders, /tickets,
        // /inventory, /support and /hr/leave, the first loop takes /orders, this one adds /tickets
        // and /inventory, and the last two go to the overflow.
        for (const NavEntry &e : entries) {
            if (tabs.mainTabs.size() >= 3)
                break;
            const bool taken = std::any_of(tabs.mainTabs.begin(), tabs.mainTabs.end(),
                                           [&](const NavEntry &m) { return m.path == e.path; });
            if (!taken)
                tabs.mainTabs.append(e);
        }
        // Main tabs keep the order in which they were taken.
        for (const NavEntry &e : entries) {
            const bool main = std::any_of(tabs.mainTabs.begin(), tabs.mainTabs.end(),
                                          [&](const NavEntry &m) { return m.path == e.path; });
            if (!main)
                tabs.overflow.append(e);
        }
    } else {
        tabs.mainTabs = entries;
    }
    for (const NavEntry &e : tabs.overflow) {
        if (pathMatches(location, e.path))
            tabs.moreActive = true;
    }
    // The first matching tab wins, so the pill has a single target even if the location matches
    // several paths.
    for (int i = 0; i < tabs.mainTabs.size(); ++i) {
        if (pathMatches(location, tabs.mainTabs[i].path)) {
            tabs.activeIndex = i;
            break;
        }
    }
    // The "more" tab sits right after the main tabs, so its index is their count, here 3. A match
    // among the main tabs keeps priority, and an index below zero means that no tab is active.
    if (tabs.activeIndex < 0 && tabs.overflowMode && tabs.moreActive)
        tabs.activeIndex = int(tabs.mainTabs.size());
    return tabs;
}

// Three paths get a short label of their own to fit a narrow tab; other entries use their normal
// label.
QString compactTabLabel(const NavEntry &entry, bool vietnamese)
{
    if (entry.path == u"/dashboard")
        return vietnamese ? QStringLiteral("Tổng quan") : QStringLiteral("Overview");
    if (entry.path == u"/orders")
        return vietnamese ? QStringLiteral("Đơn") : QStringLiteral("Orders");
    if (entry.path == u"/menu")
        return QStringLiteral("Menu");
    return entry.label(vietnamese);
}

// Groups the permitted pages under the rail items, giving one tile per item. It works from the
// full permitted list, not from the overflow of compactNavTabs.
QList<NavMoreEntry> buildNavMoreEntries(const QList<NavEntry> &permitted, const QString &location,
                                        const QStringList &attentionRoutes, bool vietnamese)
{
    QList<NavMoreEntry> out;
    const QList<RailItem> &items = railItems();
    // The first three rail items are passed over, so their position in railItems() matters:
    // reordering that list changes what the sheet offers.
    for (int i = 3; i < items.size(); ++i) {
        const RailItem &item = items[i];
        QList<NavEntry> mine;
        for (const NavEntry &e : permitted) {
            // The selection test doubles as a membership test: a page belongs to an item if being
            // on that page would select the item.
            if (isRailItemSelected(item, e.path))
                mine.append(e);
        }
        // An item without a permitted page gets no tile, which also makes the first() below valid.
        if (mine.isEmpty())
            continue;
        QString target;
        // The tile opens the item's own path if permitted, else the first permitted alternative,
        // else the first page of the group. The user thus never lands on a target outside the
        // permitted entries.
        QStringList candidates{item.path};
        candidates += item.alternativeTargets;
        for (const QString &c : candidates) {
            if (std::any_of(mine.begin(), mine.end(), [&](const NavEntry &e) { return e.path == c; })) {
                target = c;
                break;
            }
        }
        if (target.isEmpty())
            target = mine.first().path;
        // A tile stands for its whole group, so pending work on a permitted page other than the
        // target marks it too.
        const bool attention = std::any_of(mine.begin(), mine.end(),
                                           [&](const NavEntry &e) { return attentionRoutes.contains(e.path); });
        out.append(NavMoreEntry{item.icon, item.label(vietnamese), target, isRailItemSelected(item, location), attention});
    }
    return out;
}

CompactNavTab::CompactNavTab(const QString &icon, const QString &label, bool active, bool attention, QWidget *parent)
    : PressScaleButton(parent)
    , m_icon(icon)
    , m_label(label)
    , m_active(active)
    , m_attention(attention)
{
    setSemanticLabel(attention ? label + QStringLiteral(" — có việc cần xử lý") : label);
    setFixedHeight(56);
    // Hover and press change only what paintEvent draws, so a repaint is requested by hand when
    // the states change.
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void CompactNavTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 on each side and the radius of 26 match the pill in
    // CompactNavBar::paintEvent. Change them together, or the hover shape and the pill will differ
    // in size.
    const QRectF face = QRectF(rect()).adjusted(2, 0, -2, 0);
    p.setPen(Qt::NoPen);
    // The active fill is the bar's sliding pill, drawn beneath the tabs.
    if (!m_active && states() & (InteractionState::hovered | InteractionState::pressed)) {
        p.setBrush(palette::hoverFill);
        p.drawRoundedRect(face, 26, 26);
    }
    const QColor colour = m_active ? palette::white : palette::ink;
    const QRectF icon(face.center().x() - 11, 7, 22, 22);
    paintShellGlyph(p, m_icon, icon, colour);
    if (m_attention) {
        // The ring around the dot sets it off from its surroundings: ink on the active pill, white
        // elsewhere.
        p.setPen(QPen(m_active ? palette::ink : palette::white, 1.5));
        p.setBrush(palette::errorText);
        // The dot overlaps the icon's upper right corner, running from 6.5 inside its right edge
        // to 3 beyond it and starting 2 above its top.
        p.drawEllipse(QRectF(icon.right() + 3 - 9.5, icon.top() - 2, 9.5, 9.5));
    }
    p.setPen(colour);
    p.setFont(appFont(11.5, m_active ? 600 : 500));
    p.drawText(QRectF(face.left(), 33, face.width(), 16), Qt::AlignCenter,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(face.width())));
}

CompactNavBar::CompactNavBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compactNavBar"));
    // The bar itself is 72 high with a gap of 12 below it. The row margins take 8 at the top and
    // 20 at the bottom, so 84 - 28 leaves 56, the fixed height of a tab and of the pill.
    setFixedHeight(72 + 12);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12 + 8, 8, 12 + 8, 12 + 8);
    m_row->setSpacing(0);
}

// Each call builds the tabs anew, so widgets obtained from tabs() earlier no longer belong to the
// row. The values and callbacks are stored as well because openMoreSheet reads them later, when
// the user opens the sheet.
void CompactNavBar::setValues(const ShellValues &values, const ShellCallbacks &callbacks)
{
    m_values = values;
    m_callbacks = callbacks;
    const QList<NavEntry> entries = values.allowedEntries();
    m_tabs = compactNavTabs(entries, values.location);
    clearLayoutWidgets(m_row);
    setVisible(!entries.isEmpty());
    // The callback and the path are copied into each press handler, so a press depends neither on
    // the loop's reference nor on the bar's members.
    const auto navigate = callbacks.navigate;
    for (int i = 0; i < m_tabs.mainTabs.size(); ++i) {
        const NavEntry &e = m_tabs.mainTabs[i];
        auto *tab = new CompactNavTab(e.icon, compactTabLabel(e, values.vietnamese), i == m_tabs.activeIndex,
                                      values.attentionRoutes.contains(e.path), this);
        tab->setObjectName(QStringLiteral("navTab-") + e.path);
        const QString path = e.path;
        tab->setOnPressed([navigate, path] {
            if (navigate)
                navigate(path);
        });
        m_row->addWidget(tab, 1);
    }
    if (m_tabs.overflowMode) {
        // The "more" tab shows the dot for its overflow entries, whose own tabs are absent from
        // the bar.
        const bool attention = std::any_of(m_tabs.overflow.begin(), m_tabs.overflow.end(), [&](const NavEntry &e) {
            return values.attentionRoutes.contains(e.path);
        });
        auto *more = new CompactNavTab(QStringLiteral("more"), values.vietnamese ? QStringLiteral("Thêm") : QStringLiteral("More"),
                                       m_tabs.moreActive, attention, this);
        more->setObjectName(QStringLiteral("navTabMore"));
        // The handler reaches the bar through a guarded pointer and does nothing once the bar is
        // gone.
        QPointer<CompactNavBar> self(this);
        more->setOnPressed([self] {
            if (self)
                self->openMoreSheet();
        });
        m_row->addWidget(more, 1);
    }
    // This comes after the tabs are in place, since the index refers to their order in the row.
    movePill(m_tabs.activeIndex);
}

// Animates the pill to a tab, or fades it out for a negative index. Position and opacity run as
// two independent animations, so either can be skipped when its value is already right.
void CompactNavBar::movePill(int activeIndex)
{
    // With no active tab the pill heads for the first place while its opacity goes to zero.
    const double targetPosition = activeIndex >= 0 ? activeIndex : 0;
    const double targetOpacity = activeIndex >= 0 ? 1.0 : 0.0;
    // Old animations are stopped first, or they would go on writing the same fields as the new
    // ones. They delete themselves on stopping, so the null test relies on the member being
    // cleared along with the object.
    if (m_pillMove)
        m_pillMove->stop();
    if (m_pillFade)
        m_pillFade->stop();
    const auto slide = motionDuration(std::chrono::milliseconds(260));
    const auto fade = motionDuration(std::chrono::milliseconds(220));
    // A position below zero means the pill was never placed. In that case, or while the bar is
    // hidden, it is set at once instead of sliding in from a place the user never saw.
    const bool jump = m_pillPosition < 0 || !isVisible();
    // A duration of zero also sets the final value directly.
    if (jump || slide.count() == 0 || m_pillPosition == targetPosition) {
        m_pillPosition = targetPosition;
    } else {
        auto *move = new QVariantAnimation(this);
        // The start is the current position, which can lie between tabs. A slide stopped at 0.4 on
        // its way to 1 goes on from 0.4 towards a new target without a jump.
        move->setStartValue(m_pillPosition);
        move->setEndValue(targetPosition);
        move->setDuration(int(slide.count()));
        QEasingCurve outCubic(QEasingCurve::BezierSpline);
        // The curve starts fast and slows towards the end. A spline easing curve has to end at (1,
        // 1), as this single segment does.
        outCubic.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
        move->setEasingCurve(outCubic);
        connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_pillPosition = v.toDouble();
            update();
        });
        m_pillMove = move;
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (jump || fade.count() == 0 || m_pillOpacity == targetOpacity) {
        m_pillOpacity = targetOpacity;
    } else {
        auto *opacity = new QVariantAnimation(this);
        opacity->setStartValue(m_pillOpacity);
        opacity->setEndValue(targetOpacity);
        opacity->setDuration(int(fade.count()));
        QEasingCurve inCubic(QEasingCurve::BezierSpline);
        // The opposite shape to the slide: the opacity changes slowly at first and faster towards
        // the end.
        inCubic.addCubicBezierSegment(QPointF(0.55, 0.055), QPointF(0.675, 0.19), QPointF(1.0, 1.0));
        opacity->setEasingCurve(inCubic);
        connect(opacity, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_pillOpacity = v.toDouble();
            update();
        });
        m_pillFade = opacity;
        opacity->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

// Reads the tabs from the layout, so they come in display order, with the "more" tab last when
// there is one.
QList<CompactNavTab *> CompactNavBar::tabs() const
{
    QList<CompactNavTab *> out;
    for (int i = 0; i < m_row->count(); ++i) {
        if (auto *t = qobject_cast<CompactNavTab *>(m_row->itemAt(i)->widget()))
            out.append(t);
    }
    return out;
}

void CompactNavBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins left out here are the transparent gap around the bar; the shadow below uses the
    // same shape moved down by 2.
    const QRectF bar = QRectF(rect()).adjusted(12, 0, -12, -12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0F, 0x17, 0x2A, 0x0F));
    p.drawRoundedRect(bar.translated(0, 2), 40, 40);
    p.setBrush(palette::white);
    p.drawRoundedRect(bar, 40, 40);
    // The count includes the "more" tab, so an active index equal to the number of main tabs falls
    // on it.
    const int count = m_row->count();
    if (count > 0 && m_pillOpacity > 0 && m_pillPosition >= 0) {
        const QRectF row = QRectF(m_row->contentsRect());
        // Zero spacing and equal stretch let the tab width be computed by division. At a bar width
        // of 400 the row is 360 wide and starts at 20; with four tabs w is 90, so position 1 puts
        // the pill at 20 + 90 + 2 = 112 with a width of 86. Fractional positions land in between.
        const double w = row.width() / count;
        const QRectF pill(row.left() + m_pillPosition * w + 2, row.top(), w - 4, 56);
        p.setOpacity(m_pillOpacity);
        p.setBrush(brandGradient(pill));
        p.drawRoundedRect(pill, 26, 26);
        p.setOpacity(1.0);
    }
}

namespace {

class NavMoreTile final : public PressScaleButton
{
public:
    NavMoreTile(const NavMoreEntry &entry, QWidget *parent)
        : PressScaleButton(parent)
        , m_entry(entry)
    {
        setObjectName(QStringLiteral("moreTile-") + entry.path);
        setSemanticLabel(entry.attention ? entry.label + QStringLiteral(" — có việc cần xử lý") : entry.label);
        setFixedHeight(92);
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = states() & (InteractionState::hovered | InteractionState::pressed);
        p.setPen(m_entry.active ? QPen(palette::brandTeal, 1.5) : Qt::NoPen);
        p.setBrush(hot ? palette::hoverFill : palette::pageBackground);
        // The inset is half the 1.5 pen, so the border of an active tile is not cut off at the
        // widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
        const QColor colour = m_entry.active ? palette::ink : palette::deepTeal;
        paintShellGlyph(p, m_entry.icon, QRectF(width() / 2.0 - 12, 22, 24, 24), colour);
        p.setPen(colour);
        p.setFont(appFont(12, 600));
        p.drawText(QRectF(6, 54, width() - 12, 18), Qt::AlignCenter,
                   p.fontMetrics().elidedText(m_entry.label, Qt::ElideRight, width() - 12));
        if (m_entry.attention) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::errorText);
            p.drawEllipse(QRectF(width() - 18, 10, 8, 8));
        }
    }

private:
    NavMoreEntry m_entry;
};

}  // namespace

// Builds the sheet with the tiles and an account row, then opens it as a popup. The buttons only
// close the popup with a string; the action itself is chosen in the result handler at the end.
void CompactNavBar::openMoreSheet()
{
    const bool vi = m_values.vietnamese;
    const QList<NavMoreEntry> entries =
        buildNavMoreEntries(m_values.allowedEntries(), m_values.location, m_values.attentionRoutes, vi);
    // The press handlers are made before the popup exists, so they share this holder, which is
    // filled by the open call below. Until then, and after the popup is destroyed, the pointer is
    // null and close does nothing.
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    const auto close = [holder](const QString &result) {
        if (*holder)
            (*holder)->finish(result);
    };
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("navMoreSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QStringLiteral("#navMoreSheet{background:white;border-top-left-radius:24px;"
                                        "border-top-right-radius:24px;}"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(0);
    auto *grab = new QFrame(sheet);
    grab->setFixedSize(36, 4);
    grab->setStyleSheet(QStringLiteral("background:#E4ECEA;border-radius:2px;"));
    column->addWidget(grab, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(plainLabel(vi ? QStringLiteral("Thêm") : QStringLiteral("More"), 18, 700, palette::ink, sheet));
    column->addSpacing(16);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    for (int i = 0; i < entries.size(); ++i) {
        auto *tile = new NavMoreTile(entries[i], sheet);
        const QString path = entries[i].path;
        tile->setOnPressed([close, path] { close(path); });
        // Tiles fill rows of three: the fifth one, i = 4, goes to row 1, column 1.
        grid->addWidget(tile, i / 3, i % 3);
    }
    // Equal stretch on three columns keeps the tile width the same even when there are fewer than
    // three entries.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    column->addSpacing(16);
    auto *line = new QFrame(sheet);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#E4ECEA;"));
    column->addWidget(line);
    column->addSpacing(16);
    auto *accountRow = new QHBoxLayout;
    // Trimming makes a name of blanks count as empty, which leaves the initials blank and puts the
    // generic account label in place of the name.
    const QString name = m_values.userName().trimmed();
    const QString roleLabel = roleLabelFor(m_values.role, vi);
    auto *account = new PressScaleButton(sheet);
    account->setObjectName(QStringLiteral("moreAccountRow"));
    account->setFixedHeight(48);
    auto *accountLayout = new QHBoxLayout(account);
    accountLayout->setContentsMargins(8, 0, 8, 0);
    accountLayout->setSpacing(12);
    auto *initials = plainLabel(name.isEmpty() ? QString() : initialsOf(name), 12, 700, palette::deepTeal, account);
    initials->setFixedSize(32, 32);
    initials->setAlignment(Qt::AlignCenter);
    initials->setStyleSheet(QStringLiteral("background:rgba(6,122,130,31);border-radius:16px;"));
    accountLayout->addWidget(initials);
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    auto *nameLabel = plainLabel(name.isEmpty() ? (vi ? QStringLiteral("Tài khoản") : QStringLiteral("Account")) : name, 13,
                                 600, palette::ink, account);
    nameLabel->setObjectName(QStringLiteral("moreAccountName"));
    who->addWidget(nameLabel);
    who->addWidget(plainLabel(roleLabel, 11, 400, palette::muted, account));
    accountLayout->addLayout(who, 1);
    // Results share one string channel with the tile paths. The leading space keeps this one and "
    // logout" apart from a path such as "/orders"; the handler below compares the exact strings,
    // space included.
    account->setOnPressed([close] { close(QStringLiteral(" account")); });
    accountRow->addWidget(account, 1);
    auto *signOut = new GlyphButton(QStringLiteral("logout"), 44, 20, sheet);
    signOut->setObjectName(QStringLiteral("moreSignOut"));
    signOut->setGlyphColour(palette::muted);
    signOut->setFill(Qt::transparent, palette::hoverFill);
    signOut->setSemanticLabel(vi ? QStringLiteral("Đăng xuất") : QStringLiteral("Sign out"));
    signOut->setOnPressed([close] { close(QStringLiteral(" logout")); });
    accountRow->addWidget(signOut);
    column->addLayout(accountRow);

    ShellPopup::Options options;
    options.placement = ShellPopup::Placement::bottom;
    options.slideIn = std::chrono::milliseconds(220);
    options.barrierLabel = vi ? QStringLiteral("Đóng") : QStringLiteral("Close");
    // A copy is taken so that the handler works without the bar and runs the callbacks that were
    // set when the sheet was opened, even if setValues has replaced them since.
    const ShellCallbacks callbacks = m_callbacks;
    *holder = ShellPopup::open(this, sheet, options, [callbacks](const std::optional<QString> &result) {
        // No result means that nothing was chosen, so no callback runs.
        if (!result)
            return;
        if (*result == u" account") {
            if (callbacks.openAccountSheet)
                callbacks.openAccountSheet();
        } else if (*result == u" logout") {
            // Each callback may be empty and is tested before the call; the choice then has no
            // effect beyond closing the sheet.
            if (callbacks.signOut)
                callbacks.signOut();
        } else if (callbacks.navigate) {
            // What remains is the path of a tile, already limited to permitted pages by
            // buildNavMoreEntries.
            callbacks.navigate(*result);
        }
    });
}

}  // namespace quoven
