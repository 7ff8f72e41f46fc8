/*
 * Shows one month as a grid of day buttons and turns taps into a start day and an optional end
 * day. tapDay() changes the two days, then refreshDays() gives each button its role. showMonth()
 * changes the month and goes through rebuildDays(), which makes new buttons and runs refreshDays()
 * and relayout() on them. metricsFor() holds the sizes that heightForWidth() and relayout() share,
 * so the height asked for fits the rows laid out. The chosen range reaches the owner only through
 * Done.
 */
#include "ui/dates/DateRangePickerDialog.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Buttons.h"
#include "ui/Layout.h"
#include "ui/dates/DateGlyphs.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

// Dark enough that shownNumberColour() turns the number white on it.
const QColor startFill(0x0F, 0x21, 0x1D);
// Shared by the end day and the days between; only the bolder number sets the end day apart.
const QColor rangeFill(0xE3, 0xEF, 0xFA);
const QColor resetFill(0xE3, 0xF0, 0xEF);

constexpr double headerHeight = 36;
constexpr double weekdayRowHeight = 18;

// The 36 px round page button with an arrow.
class PageArrowButton final : public PressScaleButton
{
public:
    PageArrowButton(bool left, QWidget *parent)
        : PressScaleButton(parent)
        , m_left(left)
    {
        // relayout() places both arrows and the title with this same 36 px, so the numbers there
        // must change along with it.
        setFixedSize(36, 36);
        setClickCursor(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (states().testFlag(InteractionState::hovered)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette::hoverFill);
            painter.drawEllipse(QRectF(rect()));
        }
        paintArrowGlyph(painter, QRectF(8, 8, 20, 20), palette::ink, m_left);
    }

private:
    bool m_left;
};

// "Reset": a pale teal pill with deep-teal text.
class ResetPill final : public PressScaleButton
{
public:
    ResetPill(QString text, QWidget *parent)
        : PressScaleButton(parent)
        , m_text(std::move(text))
    {
        setClickCursor(true);
        setSemanticLabel(m_text);
    }
    // Sets the height of the painted pill, not of the widget. relayout() may give the widget a
    // taller row, which keeps a larger area to tap.
    void setLook(double bodyHeight, double fontSize)
    {
        m_bodyHeight = bodyHeight;
        m_fontSize = fontSize;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the pill in the widget's height: a 30 px body in a 40 px high widget starts at y
        // = 5.
        const QRectF body(0, (height() - m_bodyHeight) / 2, width(), m_bodyHeight);
        QColor fill = resetFill;
        if (states().testFlag(InteractionState::hovered))
            fill = palette::blend(resetFill, palette::withOpacity(palette::hoverFill, 0.6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
        painter.setPen(palette::deepTeal);
        painter.setFont(appFont(m_fontSize, 700));
        // Leaves 8 px free on each side, and cuts a longer text with an ellipsis instead of
        // letting it run out of the pill.
        const QString shown = QFontMetricsF(painter.font()).elidedText(m_text, Qt::ElideRight, body.width() - 16);
        painter.drawText(body, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }

private:
    QString m_text;
    double m_bodyHeight = 30;
    double m_fontSize = 12;
};

}  // namespace

// ---- CalendarDayButton ------------------------------------------------------

CalendarDayButton::CalendarDayButton(QDate date, QWidget *parent)
    : PressScaleButton(parent)
    , m_date(date)
{
    setSemanticLabel(QString::number(date.day()));
}

// refreshDays() sets the role of every button after each tap, so an unchanged role returns early
// and saves the repaint.
void CalendarDayButton::setRole(Role role)
{
    if (m_role == role)
        return;
    m_role = role;
    update();
}

// Changes only the number colour and the hover fill. What keeps a disabled day from being tapped
// is that rebuildDays() gives it no handler.
void CalendarDayButton::setDayEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void CalendarDayButton::setCircleDiameter(double diameter)
{
    m_diameter = diameter;
    update();
}

// The role wins over hover, so a chosen day keeps its fill under the pointer. Transparent has
// alpha 0, which paintEvent() takes as "draw no circle".
QColor CalendarDayButton::shownFill() const
{
    switch (m_role) {
    case Role::start: return startFill;
    case Role::end:
    case Role::between: return rangeFill;
    case Role::none: break;
    }
    if (m_enabled && states().testFlag(InteractionState::hovered))
        return palette::hoverFill;
    return Qt::transparent;
}

// The start day is white even when disabled, since its fill is dark; a disabled end or between day
// keeps its pale fill with a muted number.
QColor CalendarDayButton::shownNumberColour() const
{
    if (m_role == Role::start)
        return palette::white;
    return m_enabled ? palette::ink : palette::muted;
}

int CalendarDayButton::shownWeight() const
{
    return (m_role == Role::start || m_role == Role::end) ? 700 : 500;
}

void CalendarDayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cell can be lower than the wanted circle: at a dialog width of 420 the diameter is about
    // 42.6 but the cell is 40 high, so the circle shrinks to fit.
    const double d = std::min({m_diameter, double(width()), double(height())});
    const QRectF circle(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d));
    const QColor fill = shownFill();
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
    }
    painter.setPen(shownNumberColour());
    painter.setFont(appFont(15, shownWeight()));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, QString::number(m_date.day()));
}

// ---- DateRangePickerDialog --------------------------------------------------

DateRangePickerDialog::DateRangePickerDialog(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_start(m_settings.start)
    , m_end(m_settings.end.isValid() ? std::optional<QDate>(m_settings.end) : std::nullopt)
    , m_month(QDate(m_settings.start.year(), m_settings.start.month(), 1))
    , m_last(m_settings.lastDate)
{
    // Marks the height as dependent on the width, so that a layout asks heightForWidth(): cells
    // grow with the width up to a limit, and the number of rows changes with the month.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const AppLocalizations &texts = m_settings.texts;
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(appFont(22, 800));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, palette::ink);
    m_title->setPalette(titlePalette);

    m_previous = new PageArrowButton(true, this);
    m_previous->setToolTip(pickText(texts, QStringLiteral("Trang trước"), QStringLiteral("Previous page")));
    m_previous->setSemanticLabel(m_previous->toolTip());
    // m_month is the 1st, so addMonths() never has to shorten the day. Paging has no limit in
    // either direction; months out of range just show disabled days.
    m_previous->setOnPressed([this] { showMonth(m_month.addMonths(-1)); });
    m_next = new PageArrowButton(false, this);
    m_next->setToolTip(pickText(texts, QStringLiteral("Trang sau"), QStringLiteral("Next page")));
    m_next->setSemanticLabel(m_next->toolTip());
    m_next->setOnPressed([this] { showMonth(m_month.addMonths(1)); });

    // The labels run Monday first, in step with leadingBlankCells(), and relayout() gives each one
    // column, so both languages need seven entries in that order.
    for (const QString &name : weekdayLabels()) {
        auto *label = new QLabel(name, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(appFont(13, 600));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, palette::muted);
        label->setPalette(p);
        m_weekdays.append(label);
    }

    m_reset = new ResetPill(pickText(texts, QStringLiteral("Đặt lại"), QStringLiteral("Reset")), this);
    m_reset->setOnPressed([this] {
        if (m_settings.onReset)
            m_settings.onReset();
    });
    m_done = new PrimaryButton(pickText(texts, QStringLiteral("Xong"), QStringLiteral("Done")), [this] {
        // Without a second tap there is no end, and the start day is reported as a one-day range.
        // The sorting matters for an end passed in Settings that lies before the start, since
        // tapDay() itself keeps the two in order.
        const QDate end = m_end.value_or(m_start);
        if (m_settings.onDone)
            m_settings.onDone(std::min(m_start, end), std::max(m_start, end));
    }, 999, false, this);

    // Must come last: it runs relayout(), which uses the title, the arrows, the weekday labels and
    // both footer buttons.
    rebuildDays();
}

QStringList DateRangePickerDialog::weekdayLabels() const
{
    return pickText(m_settings.texts, QStringLiteral("T2,T3,T4,T5,T6,T7,CN"), QStringLiteral("M,T,W,T,F,S,S"))
        .split(QLatin1Char(','));
}

// Both limits are themselves pickable. An invalid last day means there is no upper limit.
bool DateRangePickerDialog::isPickable(QDate day) const
{
    if (!day.isValid() || day < firstPickableDay())
        return false;
    return !m_last.isValid() || day <= m_last;
}

QString DateRangePickerDialog::monthTitle() const
{
    if (m_settings.texts.isVietnamese())
        return QStringLiteral("tháng %1 năm %2").arg(m_month.month()).arg(m_month.year());
    // The locale is fixed to English so that the month name follows the app's language and not the
    // system's.
    return QStringLiteral("%1 %2")
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).standaloneMonthName(m_month.month(), QLocale::LongFormat))
        .arg(m_month.year());
}

// dayOfWeek() is 1 for Monday and 7 for Sunday, so the result runs from 0 to 6.
int DateRangePickerDialog::leadingBlankCells(QDate month)
{
    return QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
}

// Null for a day the shown month lacks, such as 31 in April. The buttons are replaced on every
// month change, so the pointer must not be kept across one.
CalendarDayButton *DateRangePickerDialog::dayButton(int day) const
{
    return (day >= 1 && day <= m_days.size()) ? m_days[day - 1] : nullptr;
}

// x is the column and y the row. In a month that starts on a Wednesday there are 2 blanks, so day
// 6 has index 7 and lands in column 0 of row 1.
QPoint DateRangePickerDialog::cellOf(int day) const
{
    const int index = leadingBlankCells(m_month) + day - 1;
    return QPoint(index % 7, index / 7);
}

int DateRangePickerDialog::gridRows() const
{
    // Adding 6 rounds the division up. A 31-day month starting on a Saturday gives (5 + 31 + 6) /
    // 7 = 6 rows; a 28-day February starting on a Monday gives 4.
    return (leadingBlankCells(m_month) + m_month.daysInMonth() + 6) / 7;
}

void DateRangePickerDialog::tapDay(QDate day)
{
    if (!isPickable(day))
        return;
    // A complete range is dropped and the tapped day starts a new one. The dialog opened with a
    // valid end is in this state, so its first tap begins afresh.
    if (m_end) {
        m_start = day;
        m_end.reset();
    } else if (day < m_start) {
        // A second tap before the start swaps the roles: start 10, then 4, gives 4 to 10.
        m_end = m_start;
        m_start = day;
    } else {
        // Tapping the start day again ends up here and completes a one-day range.
        m_end = day;
    }
    refreshDays();
}

void DateRangePickerDialog::showMonth(QDate anyDayOfMonth)
{
    m_month = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    rebuildDays();
}

void DateRangePickerDialog::rebuildDays()
{
    // Deletes the buttons at once, so this must not run from a day button's own handler; tapDay()
    // therefore only calls refreshDays().
    qDeleteAll(m_days);
    m_days.clear();
    for (int day = 1; day <= m_month.daysInMonth(); ++day) {
        const QDate date(m_month.year(), m_month.month(), day);
        auto *button = new CalendarDayButton(date, this);
        button->setPressedScale(0.97);
        const bool pickable = isPickable(date);
        button->setDayEnabled(pickable);
        if (pickable)
            button->setOnPressed([this, date] { tapDay(date); });
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case after paging.
        button->show();
        m_days.append(button);
    }
    m_title->setText(monthTitle());
    refreshDays();
    relayout();
    // The new month may need another number of rows, so the parent layout has to ask for the
    // height again.
    updateGeometry();
}

void DateRangePickerDialog::refreshDays()
{
    for (CalendarDayButton *button : std::as_const(m_days)) {
        const QDate d = button->date();
        CalendarDayButton::Role role = CalendarDayButton::Role::none;
        // The start is tested first, so a one-day range shows the start look and not the end look.
        if (d == m_start)
            role = CalendarDayButton::Role::start;
        else if (m_end && d == *m_end)
            role = CalendarDayButton::Role::end;
        else if (m_end && d > m_start && d < *m_end)
            role = CalendarDayButton::Role::between;
        button->setRole(role);
    }
}

// At 420 the cells are (420 - 80) / 7 = 48.6 wide and 40 high; at 280 they are (280 - 40) / 7 =
// 34.3 square with a 30 px circle. The outer minimum keeps the circle inside cells narrower than
// 30.
DateRangePickerDialog::Metrics DateRangePickerDialog::metricsFor(int width) const
{
    Metrics m;
    m.wide = width >= 420;
    m.side = m.wide ? 40 : 20;
    m.vertical = m.wide ? 8 : 4;
    m.cellWidth = std::max(0.0, (width - 2 * m.side) / 7.0);
    m.cellHeight = std::min(m.cellWidth, 40.0);
    m.circle = std::min(std::clamp(m.cellWidth - 6, 30.0, 46.0), m.cellWidth);
    m.footerHeight = m.wide ? 40 : 30;
    return m;
}

int DateRangePickerDialog::heightForWidth(int width) const
{
    const Metrics m = metricsFor(width);
    const double footer = std::max<double>(minTouchTarget, m.footerHeight);
    // These terms repeat the steps of y in relayout(); change both together or the footer is cut
    // off or leaves a gap. Rounding up keeps the last fraction of a pixel.
    return int(std::ceil(m.vertical + headerHeight + 18 + weekdayRowHeight + 6 + gridRows() * m.cellHeight + 16
                         + footer + m.vertical));
}

QSize DateRangePickerDialog::sizeHint() const
{
    return QSize(420, heightForWidth(420));
}

QSize DateRangePickerDialog::minimumSizeHint() const
{
    return QSize(280, heightForWidth(280));
}

void DateRangePickerDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DateRangePickerDialog::relayout()
{
    const int w = width();
    const Metrics m = metricsFor(w);
    double y = m.vertical;

    const double right = w - m.side;
    m_next->move(int(right - 36), int(y));
    m_previous->move(int(right - 36 - 4 - 36), int(y));
    const double titleWidth = std::max(0.0, right - 36 - 4 - 36 - 8 - m.side);
    m_title->setGeometry(int(m.side), int(y), int(titleWidth), int(headerHeight));
    // Elides from monthTitle() and not from the label's text, so the full title comes back when
    // the dialog gets wider.
    m_title->setText(QFontMetricsF(m_title->font()).elidedText(monthTitle(), Qt::ElideRight, titleWidth));
    y += headerHeight + 18;

    for (int i = 0; i < m_weekdays.size(); ++i)
        m_weekdays[i]->setGeometry(int(m.side + i * m.cellWidth), int(y), int(m.cellWidth), int(weekdayRowHeight));
    y += weekdayRowHeight + 6;

    for (CalendarDayButton *button : std::as_const(m_days)) {
        const QPoint cell = cellOf(button->date().day());
        button->setGeometry(QRectF(m.side + cell.x() * m.cellWidth, y + cell.y() * m.cellHeight, m.cellWidth,
                                   m.cellHeight)
                                .toRect());
        button->setCircleDiameter(m.circle);
    }
    y += gridRows() * m.cellHeight + 16;

    // Indents the footer further than the grid. At 420 the padding is 11.7 and the gap 60.9, which
    // leaves two buttons of about 127.9 each.
    const double padding = std::clamp(0.123 * w - m.side, 0.0, 60.0);
    const double gap = std::clamp(0.145 * w, 10.0, 66.0);
    const double left = m.side + padding;
    const double rowWidth = std::max(0.0, w - 2 * left);
    const double buttonWidth = std::max(0.0, (rowWidth - gap) / 2);
    const double rowHeight = std::max<double>(minTouchTarget, m.footerHeight);
    // m_reset is declared by its base class because ResetPill is known only in this file; the
    // constructor makes it a ResetPill, so the cast holds.
    static_cast<ResetPill *>(m_reset)->setLook(m.footerHeight, m.wide ? 13.5 : 12);
    m_reset->setGeometry(QRectF(left, y, buttonWidth, rowHeight).toRect());
    m_done->setBodyHeight(int(m.footerHeight));
    m_done->setGeometry(QRectF(left + buttonWidth + gap, y, buttonWidth, rowHeight).toRect());
}

}  // namespace quoven
