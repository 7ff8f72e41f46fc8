/*
 * Shows the current range on a pill button and lets the user change it. A click either calls the
 * owner's onTap or toggles a flyout holding the preset menu. A range picked there closes the
 * flyout and goes to onChanged; the bar does not store it, so the label changes only when the
 * owner calls setRange. m_open follows the life of the flyout window and drives the filled look.
 */
#include "ui/dates/DateRangeBar.h"

#include "core/state/Watch.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/dates/DateGlyphs.h"
#include "ui/dates/DateRangeLabel.h"
#include "ui/dates/DateRangePresetMenu.h"
#include "ui/dates/StoreTime.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScrollBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int barHeight = 40;
constexpr int compactSide = 38;
constexpr double iconSize = 16;
constexpr double iconGap = 11;
constexpr double sidePadding = 14;

// Used for measuring in sizeHint and for drawing in paintEvent; the two must match or the label
// would be cut short.
QFont labelFont()
{
    return appFont(13, 700);
}

// The flyout's window: closes on a click outside it (the transparent
// barrier) and deletes itself once closed.
class RangeFlyout final : public QWidget
{
public:
    RangeFlyout()
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        // A click on the bar while open only closes: it must not reach the
        // bar again and reopen the flyout.
        setAttribute(Qt::WA_NoMouseReplay);
    }
};

}  // namespace

DateRangeBar::DateRangeBar(ProviderContainer &container, Settings settings, QWidget *parent)
    : PressScaleButton(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setClickCursor(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        // Kept because the label is built anew in sizeHint and paintEvent, and the menu gets a
        // copy when it opens.
        m_texts = texts;
        refreshTexts();
    });
    setOnPressed([this] { tapped(); });
}

DateRangeBar::~DateRangeBar()
{
    // The flyout has no parent, so nothing else deletes it with the bar. Doing it here, while the
    // members still exist, matters because its destroyed signal writes m_open.
    if (m_flyout)
        delete m_flyout.data();
}

void DateRangeBar::setRange(const QString &from, const QString &to)
{
    m_settings.from = from;
    m_settings.to = to;
    refreshTexts();
}

void DateRangeBar::setCompact(bool compact)
{
    if (m_settings.compact == compact)
        return;
    // The two forms differ in size, so the parent layout has to ask for the hint again.
    m_settings.compact = compact;
    updateGeometry();
    update();
}

void DateRangeBar::setActive(std::optional<bool> active)
{
    m_settings.active = active;
    update();
}

QString DateRangeBar::rangeLabel() const
{
    return dateRangeLabel(m_settings.from, m_settings.to, storeToday(), m_texts);
}

bool DateRangeBar::isActive() const
{
    // With onTap the bar cannot know whether the owner's panel is open, so the owner says so
    // through setActive; until then it counts as inactive. Without onTap, setActive has no effect
    // on the look.
    if (m_settings.onTap)
        return m_settings.active.value_or(false);
    return m_open;
}

DateRangePresetMenu *DateRangeBar::flyoutMenu() const
{
    return m_flyout ? m_menu.data() : nullptr;
}

void DateRangeBar::refreshTexts()
{
    const QString label = rangeLabel();
    // The tooltip repeats the range because the compact form draws only the icon.
    setToolTip(pickText(m_texts, QStringLiteral("Chọn khoảng ngày"), QStringLiteral("Pick a date range"))
               + QStringLiteral(" · ") + label);
    setSemanticLabel(toolTip());
    updateGeometry();
    update();
}

void DateRangeBar::tapped()
{
    if (m_settings.onTap) {
        // The local copy keeps the function alive if the call ends up destroying the bar, and no
        // member is touched afterwards.
        auto onTap = m_settings.onTap;
        onTap();
        return;
    }
    if (m_flyout)
        closeFlyout();
    else
        openFlyout();
}

void DateRangeBar::closeFlyout()
{
    // Closing only schedules the deletion; m_open is reset later, when the window is really
    // destroyed.
    if (m_flyout)
        m_flyout->close();
}

void DateRangeBar::openFlyout()
{
    m_open = true;
    update();

    auto *flyout = new RangeFlyout;
    m_flyout = flyout;
    // However it closes, the bar stops looking active.
    connect(flyout, &QObject::destroyed, this, [this] {
        m_open = false;
        update();
    });

    const int windowWidth = window() ? window()->width() : 800;
    const int panelWidth = DateRangePresetMenu::panelWidthFor(windowWidth);

    DateRangePresetMenu::Settings menu;
    menu.from = m_settings.from;
    menu.to = m_settings.to;
    menu.showPresets = true;
    menu.maxSpanDays = m_settings.maxSpanDays;
    menu.texts = m_texts;
    QPointer<DateRangeBar> self(this);
    menu.onChanged = [self](const DateRange &range) {
        if (!self)
            return;
        // The flyout goes first, so it is already hidden when the owner reacts. The menu whose
        // callback is running survives this, as its deletion is deferred. onChanged is copied
        // since the owner may destroy the bar in it.
        self->closeFlyout();
        auto onChanged = self->m_settings.onChanged;
        if (onChanged)
            onChanged(range);
    };
    auto *panel = new DateRangePresetMenu(std::move(menu));
    m_menu = panel;
    panel->setFixedWidth(panelWidth);

    auto *scroll = new QScrollArea(flyout);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel is not fitted to the viewport: it keeps the width fixed above and gets its full
    // height below, and the area scrolls when less of it is shown.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setWidget(panel);
    const int panelHeight = panel->heightForWidth(panelWidth);
    panel->resize(panelWidth, panelHeight);
    auto *box = new QVBoxLayout(flyout);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll);

    // Below the bar, its right edge on the bar's right edge, kept on screen.
    const QPoint anchor = mapToGlobal(QPoint(width(), height() + 6));
    QRect available(0, 0, 1 << 15, 1 << 15);
    if (const QScreen *screen = this->screen())
        available = screen->availableGeometry();
    // The space down to 8 px above the screen's lower edge, but at least 200. With the edge at
    // 1039 and the flyout starting at 700 this is 331, so a 420 px panel is shown 331 high and
    // scrolls.
    const int room = std::max(200, available.bottom() - anchor.y() - 8);
    const int shownHeight = std::min(panelHeight, room);
    // A panel that scrolls gets extra width for the scroll bar, which would otherwise cover its
    // right side.
    flyout->resize(panelWidth + (shownHeight < panelHeight ? scroll->verticalScrollBar()->sizeHint().width() : 0),
                   shownHeight);
    int x = anchor.x() - flyout->width();
    // A bar ending at 300 with a 360 px flyout gives -60, which moves to the screen's left edge.
    // The inner max keeps the upper limit from falling below the lower one when the flyout is
    // wider than the screen, which std::clamp does not allow.
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() - flyout->width()));
    flyout->move(x, anchor.y());
    flyout->show();
}

QSize DateRangeBar::sizeHint() const
{
    if (m_settings.compact)
        return QSize(compactSide, compactSide);
    const double text = QFontMetricsF(labelFont()).horizontalAdvance(rangeLabel());
    // A label 120 px wide gives 28 + 16 + 11 + 120 = 175; rounding up keeps a fraction of a pixel
    // from eliding the text.
    return QSize(int(std::ceil(sidePadding * 2 + iconSize + iconGap + text)), barHeight);
}

QSize DateRangeBar::minimumSizeHint() const
{
    // At 80 px wide, 25 px remain for the label, which paintEvent then elides.
    return m_settings.compact ? QSize(compactSide, compactSide) : QSize(barHeight * 2, barHeight);
}

void DateRangeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 1.5 px pen, so the outline stays inside the widget instead of being clipped at its
    // edges.
    const QRectF body = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const bool filled = isActive() || states().testFlag(InteractionState::hovered);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(filled ? palette::hoverFill : palette::white);
    // A radius of half the height makes round ends, and a full circle in the square compact form.
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    if (m_settings.compact) {
        paintCalendarGlyph(painter, QRectF(body.center() - QPointF(iconSize / 2, iconSize / 2), QSizeF(iconSize, iconSize)),
                           palette::muted);
        return;
    }
    const QRectF iconRect(sidePadding, height() / 2.0 - iconSize / 2, iconSize, iconSize);
    paintCalendarGlyph(painter, iconRect, palette::muted);
    const double textLeft = iconRect.right() + iconGap;
    const QRectF textRect(textLeft, 0, std::max(0.0, width() - textLeft - sidePadding), height());
    painter.setFont(labelFont());
    painter.setPen(palette::ink);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(labelFont()).elidedText(rangeLabel(), Qt::ElideRight, textRect.width()));
}

}  // namespace quoven
