/*
 * Draws a month of marketing entries as a calendar grid and wraps it in a view with a title,
 * paging arrows and weekday labels. The grid looks up a day's entries while painting; the view
 * repeats that lookup on a tap and hands the first match to onOpen. An arrow turns the grid's
 * page, currentPageChanged then updates the title, the held month and the listener, and after that
 * a picture of the old month may slide out beside the new one.
 */
#include "support/ui/MarketingCalendar.h"

#include "support/ui/MarketingWidgets.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace quoven {

MarketingMonthGrid::MarketingMonthGrid(QList<EventCalendarEntry> entries, bool dots, QDate localToday, QWidget *parent)
    : MondayFirstCalendar(parent)
    , m_entries(std::move(entries))
    , m_dots(dots)
    , m_today(localToday)
{
    setObjectName(QStringLiteral("marketing-calendar-grid"));
    setNavigationBarVisible(false);
    setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(true);
    // The view opens events from QCalendarWidget::clicked, and a calendar set to NoSelection takes
    // no clicks. paintCell draws no mark for the selected day.
    setSelectionMode(QCalendarWidget::SingleSelection);
    setFont(appFont(12, 400));
    // No date limits: every event's span may be shown.
    setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
}

QRect MarketingMonthGrid::cellRect(const QDate &day) const
{
    auto *view = findChild<QTableView *>();
    // Months are compared as year * 12 + month, so December and the following January differ by 1.
    // A page reaches no further than the neighbouring months; days beyond them end here.
    if (!view || day.year() * 12 + day.month() < yearShown() * 12 + monthShown() - 1
        || day.year() * 12 + day.month() > yearShown() * 12 + monthShown() + 1)
        return {};
    const QDate first(yearShown(), monthShown(), 1);
    // lead counts the days before the 1st in a Monday-first week, 0 for Monday and 6 for Sunday.
    // When the 1st is a Monday, Qt still shows a full week of the previous month above it, hence 7
    // instead of 0. With the 1st on a Wednesday, lead is 2 and the 15th has offset 16: row 2,
    // column 2.
    const int lead = (first.dayOfWeek() - 1 + 7) % 7;
    const QDate gridStart = first.addDays(-(lead == 0 ? 7 : lead));
    const qint64 offset = gridStart.daysTo(day);
    if (offset < 0 || offset >= 42)
        return {};
    // Row and column need no shift because the constructor hides both headers; a visible header
    // would take a model row or column of its own.
    const QModelIndex index = view->model()->index(int(offset / 7), int(offset % 7));
    const QRect r = view->visualRect(index);
    return QRect(view->viewport()->mapTo(this, r.topLeft()), r.size());
}

void MarketingMonthGrid::paintCell(QPainter *p, const QRect &rect, QDate date) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    p->fillRect(rect, inMonth ? palette::white : QColor(0xF3, 0xF5, 0xF4));
    const QList<EventCalendarEntry> found = entriesOnDay(m_entries, date);
    const QFont font = appFont(m_dots ? 13 : 11.5, date == m_today ? 700 : 500);
    p->setFont(font);
    const QFontMetricsF fm(font);
    const double numberHeight = fm.height() + 6;
    const QRectF numberBox(rect.center().x() - numberHeight / 2, rect.top() + 4, numberHeight, numberHeight);
    if (date == m_today) {
        p->setPen(Qt::NoPen);
        p->setBrush(palette::brandTeal);
        p->drawEllipse(numberBox);
        p->setPen(palette::white);
    } else {
        p->setPen(inMonth ? palette::ink : QColor(0xA3, 0xAF, 0xAC));
    }
    p->drawText(numberBox, Qt::AlignCenter, QString::number(date.day()));
    p->setPen(Qt::NoPen);
    if (m_dots) {
        const int shown = int(std::min<qsizetype>(4, found.size()));
        // Dots are 5 px wide with 3 px between, so a step is 8. Three dots take 3 * 5 + 2 * 3 = 21
        // px and start half of that left of the centre. Entries after the fourth get no dot.
        const double total = shown * 5 + (shown - 1) * 3;
        double x = rect.center().x() - total / 2;
        const double y = numberBox.bottom() + 4;
        for (int i = 0; i < shown; ++i) {
            p->setBrush(found.at(i).colour);
            p->drawEllipse(QRectF(x, y, 5, 5));
            x += 8;
        }
    } else {
        // At most three bars, each 3 px high and as wide as the cell, with 2 px between them.
        const int shown = int(std::min<qsizetype>(3, found.size()));
        double y = numberBox.bottom() + 3;
        for (int i = 0; i < shown; ++i) {
            p->fillRect(QRectF(rect.left(), y, rect.width(), 3), found.at(i).colour);
            y += 5;
        }
    }
    p->restore();
}

MarketingCalendarView::MarketingCalendarView(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("marketing-calendar"));
    const AppLocalizations &texts = m_settings.texts;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    const QPointer<MarketingCalendarView> self(this);
    auto *previous = new MarketingIconButton(MarketingGlyph::left, pickText(texts, QStringLiteral("Tháng trước"),
                                                                           QStringLiteral("Previous month")),
                                             palette::ink, [self] {
                                                 if (self)
                                                     self->page(-1);
                                             });
    previous->setObjectName(QStringLiteral("marketing-calendar-previous"));
    auto *next = new MarketingIconButton(MarketingGlyph::right,
                                         pickText(texts, QStringLiteral("Tháng sau"), QStringLiteral("Next month")),
                                         palette::ink, [self] {
                                             if (self)
                                                 self->page(1);
                                         });
    next->setObjectName(QStringLiteral("marketing-calendar-next"));
    m_title = plainLabel(calendarMonthTitle(texts, m_settings.focusedMonth), 15, 700, palette::ink);
    m_title->setObjectName(QStringLiteral("marketing-calendar-title"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(previous);
    header->addWidget(m_title, 1);
    header->addWidget(next);
    column->addLayout(header);

    auto *weekdays = new QHBoxLayout;
    weekdays->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        QLabel *label = plainLabel(calendarWeekdayLabel(texts, i), 12, 600, palette::muted);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("marketing-calendar-weekday-%1").arg(i));
        m_weekdays.append(label);
        weekdays->addWidget(label, 1);
    }
    column->addLayout(weekdays);

    m_grid = new MarketingMonthGrid(m_settings.entries, m_settings.sideBySide, m_settings.localToday);
    m_grid->setCurrentPage(m_settings.focusedMonth.year(), m_settings.focusedMonth.month());
    column->addWidget(m_grid, 1);
    setFixedHeight(boxHeight(m_settings.width, m_settings.sideBySide));
    // Connected after setCurrentPage, so opening on focusedMonth reports no page change; the title
    // was set from it above.
    connect(m_grid, &QCalendarWidget::clicked, this, [this](QDate day) { dayTapped(day); });
    connect(m_grid, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) { pageChanged(year, month); });
}

int MarketingCalendarView::boxHeight(int width, bool sideBySide)
{
    // ratio is a cell's width over its height, for six week rows. A stacked box 420 wide gives 396
    // / 7 / 0.9 * 6 + 92 = 469.1, cut to 469; at 600 the flatter 1.5 gives 421.
    const double ratio = sideBySide ? 0.95 : width >= 600 ? 1.5 : 0.9;
    return int((width - 24) / 7.0 / ratio * 6 + 92);
}

bool MarketingCalendarView::isSliding() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void MarketingCalendarView::page(int delta)
{
    // The picture must be taken before the page turns, while the old month is still drawn. The
    // turn emits currentPageChanged, so title and listener are up to date before slide() starts.
    const QPixmap before = m_grid->grab();
    if (delta < 0)
        m_grid->showPreviousMonth();
    else
        m_grid->showNextMonth();
    slide(before, delta < 0 ? -1 : 1);
}

void MarketingCalendarView::slide(const QPixmap &before, int direction)
{
    if (animationsDisabled() || !isVisible())
        return;
    if (m_animation)
        m_animation->stop();
    delete m_slideOld;
    m_slideOld = new QLabel(this);
    m_slideOld->setPixmap(before);
    m_slideOld->setGeometry(m_grid->geometry());
    m_slideOld->show();
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setDuration(300);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    const QRect home = m_grid->geometry();
    const QPointer<QLabel> old(m_slideOld);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, home, direction, old](const QVariant &v) {
        // For a 420 px grid going forward, progress 0.25 gives shift 105: the snapshot is 105 px
        // left of home and the grid 315 px right of it, edge to edge. Direction -1 flips both
        // signs, so the new month comes in from the left.
        const int shift = int(home.width() * v.toDouble());
        if (old)
            old->move(home.x() - direction * shift, home.y());
        m_grid->move(home.x() + direction * (home.width() - shift), home.y());
    });
    connect(animation, &QVariantAnimation::finished, this, [this, home, old] {
        m_grid->setGeometry(home);
        delete old.data();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MarketingCalendarView::dayTapped(const QDate &day)
{
    // With several entries on the day the first one opens, which is also the first dot or bar, as
    // painting uses the same lookup on the same list.
    const QList<EventCalendarEntry> found = entriesOnDay(m_grid->entries(), day);
    if (found.isEmpty() || !m_settings.onOpen)
        return;
    m_settings.onOpen(found.first().event);
}

void MarketingCalendarView::pageChanged(int year, int month)
{
    const QDate shown(year, month, 1);
    m_title->setText(calendarMonthTitle(m_settings.texts, shown));
    // A month already held is not reported. focusedMonth is set before the callback, so a page
    // change to that same month from inside it stops here.
    if (shown.year() == m_settings.focusedMonth.year() && shown.month() == m_settings.focusedMonth.month())
        return;
    m_settings.focusedMonth = shown;
    if (m_settings.onPageChanged)
        m_settings.onPageChanged(shown);
}

}  // namespace quoven
