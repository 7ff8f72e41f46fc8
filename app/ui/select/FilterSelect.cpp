/*
 * Shows the label of the current option in a pill and, on each press, builds a fresh QMenu from
 * the value, options and note held in m_settings. A triggered entry passes its value to onChanged
 * and leaves m_settings.value alone, so the pill changes only once the owner calls setValue.
 * setValue and setOptions refresh the semantic label, the geometry and the painting together,
 * because all three depend on shownLabel().
 */
#include "ui/select/FilterSelect.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Icons.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace quoven {

namespace {

constexpr int pillHeight = 40;
constexpr double selectSidePadding = 14;
constexpr double arrowSize = 16;
constexpr double arrowGap = 6;

QFont selectLabelFont()
{
    return appFont(13, 700);
}

}  // namespace

FilterSelect::FilterSelect(Settings settings, QWidget *parent)
    : PressScaleButton(parent)
    , m_settings(std::move(settings))
{
    setClickCursor(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSemanticLabel(shownLabel());
    setOnPressed([this] { openMenu(); });
}

// Deletes a menu that still exists while the members are alive. Left to the QWidget base as a
// child, it would be destroyed after m_settings.
FilterSelect::~FilterSelect()
{
    if (m_menu)
        delete m_menu.data();
}

void FilterSelect::setValue(const QString &value)
{
    m_settings.value = value;
    setSemanticLabel(shownLabel());
    updateGeometry();
    update();
}

void FilterSelect::setOptions(const QList<FilterSelectOption> &options)
{
    m_settings.options = options;
    setSemanticLabel(shownLabel());
    updateGeometry();
    update();
}

void FilterSelect::setNote(const std::optional<QString> &note)
{
    // The pill does not show the note, so nothing is repainted. A menu that is already open keeps
    // its old line until the next openMenu().
    m_settings.note = note;
}

QString FilterSelect::shownLabel() const
{
    for (const FilterSelectOption &option : m_settings.options) {
        if (option.value == m_settings.value)
            return option.label;
    }
    return m_settings.options.isEmpty() ? QString() : m_settings.options.first().label;
}

void FilterSelect::openMenu()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    // The menu deletes itself after closing, and the QPointer in m_menu then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    const QIcon check = appIconIcon(AppIcon::check, 14, palette::ink);
    for (const FilterSelectOption &option : std::as_const(m_settings.options)) {
        QAction *action = menu->addAction(option.label);
        const bool selected = option.value == m_settings.value;
        action->setCheckable(true);
        action->setChecked(selected);
        if (selected)
            action->setIcon(check);
        const QString value = option.value;
        connect(action, &QAction::triggered, this, [this, value] {
            // The local copy keeps the callable alive for the whole call, even if the owner
            // deletes this widget from inside it.
            auto onChanged = m_settings.onChanged;
            if (onChanged)
                onChanged(value);
        });
    }
    if (m_settings.note) {
        QAction *note = menu->addAction(*m_settings.note);
        note->setEnabled(false);
    }
    // Shown without waiting: the choice arrives through the actions.
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

QSize FilterSelect::sizeHint() const
{
    const double text = QFontMetricsF(selectLabelFont()).horizontalAdvance(shownLabel());
    // Rounded up so the label is not elided at its own hint: a 60.3 px text gives 110.3, so 111,
    // which leaves 61 px for the text in paintEvent.
    return QSize(int(std::ceil(selectSidePadding * 2 + text + arrowGap + arrowSize)), pillHeight);
}

QSize FilterSelect::minimumSizeHint() const
{
    return QSize(int(selectSidePadding * 2 + arrowSize), pillHeight);
}

void FilterSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 px pen, so the whole stroke stays inside the widget.
    const QRectF body = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);

    const QRectF arrow(width() - selectSidePadding - arrowSize, height() / 2.0 - arrowSize / 2, arrowSize, arrowSize);
    paintAppIcon(painter, AppIcon::chevronDown, arrow, palette::muted);
    // Clamped because at the minimum width of 44 the sum is 14 - 6 - 14 = -6; the label then gets
    // no room and only the arrow is left.
    const QRectF textRect(selectSidePadding, 0, std::max(0.0, arrow.left() - arrowGap - selectSidePadding), height());
    painter.setFont(selectLabelFont());
    painter.setPen(palette::ink);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(selectLabelFont()).elidedText(shownLabel(), Qt::ElideRight, textRect.width()));
}

}  // namespace quoven
