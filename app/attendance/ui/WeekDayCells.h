#pragma once

#include "attendance/AttendanceGrid.h"
#include "attendance/AttendanceWeek.h"

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"
#include "ui/PaintedControls.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace quoven {

// One shift's chip in a day cell of the week grid.
struct WeekShiftChip
{
    QString text;     // shiftTimesText
    ChipTone tone;    // attendanceShiftTone
    QString toolTip;  // attendanceShiftTooltip
};

// The day cells of one employee's row of the week grid, painted by one
// widget: a week step builds one of these per employee instead of a widget,
// a layout and a chip per day and shift (some 600 widgets for a staff of
// 40). Each day stacks its chips (dense, in the shift's tone) in reply order,
// centred in the cell or on its left, or shows a muted "—"; a chip longer
// than its cell ends in an ellipsis. Hovering a chip shows its tooltip. The
// days share the widget's width equally, or take `dayWidth` each when given;
// the row's height is the caller's (attendanceRowHeight). Clicks pass to the
// parent, as they did through the cells it replaces.
class WeekDayCells final : public QWidget
{
    Q_OBJECT
public:
    WeekDayCells(const AppLocalizations &texts, const AttendanceGridRow &row, const QList<QDate> &days, bool centred,
                 int dayWidth = 0, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_days(days)
        , m_centred(centred)
        , m_dayWidth(dayWidth)
    {
        setObjectName(QStringLiteral("weekDayCells"));
        QStringList spoken;
        m_chips.reserve(days.size());
        for (const QDate &day : days) {
            QList<WeekShiftChip> chips;
            const auto found = row.byDay.constFind(formatQueryDate(day));
            if (found != row.byDay.constEnd())
                for (const AttendanceRecord &record : *found)
                    chips.append({shiftTimesText(record), attendanceShiftTone(record),
                                  attendanceShiftTooltip(record, texts)});
            QStringList said;
            for (const WeekShiftChip &chip : chips)
                said << chip.text;
            spoken << attendanceDayLabel(day) + QStringLiteral(": ")
                          + (said.isEmpty() ? QStringLiteral("—") : said.join(QStringLiteral(", ")));
            m_chips.append(std::move(chips));
        }
        setAccessibleName(spoken.join(QStringLiteral("; ")));
        setSizePolicy(dayWidth > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    // A day as wide as a shift's chip with both its times whole ("06:00–14:00").
    static int comfortableDayWidth()
    {
        return statusChipSize(QStringLiteral("00:00") + QChar(0x2013) + QStringLiteral("00:00"), true, false).width()
               + 2 * cellMargin;
    }

    int dayCount() const { return int(m_days.size()); }
    QDate dayAt(int index) const { return m_days.value(index); }
    int indexOfDay(const QDate &day) const { return int(m_days.indexOf(day)); }
    // The day's chips in reply order; none where the cell shows "—".
    QList<WeekShiftChip> chipsOf(int index) const { return m_chips.value(index); }

    // The day's cell in this widget.
    QRect cellRect(int index) const
    {
        const int count = std::max(1, dayCount());
        if (m_dayWidth > 0)
            return {index * m_dayWidth, 0, m_dayWidth, height()};
        const int left = index * width() / count;
        const int right = (index + 1) * width() / count;
        return {left, 0, right - left, height()};
    }

    // Where each of the day's chips is drawn, in reply order.
    QList<QRect> chipRects(int index) const
    {
        QList<QRect> rects;
        const QList<WeekShiftChip> chips = chipsOf(index);
        if (chips.isEmpty())
            return rects;
        const QRect inner = cellRect(index).adjusted(cellMargin, cellMargin, -cellMargin, -cellMargin);
        const int chipHeight = statusChipSize(QString(), true, false).height();
        const int block = int(chips.size()) * chipHeight + int(chips.size() - 1) * chipSpacing;
        int y = inner.top() + std::max(0, (inner.height() - block) / 2);
        for (const WeekShiftChip &chip : chips) {
            const int w = std::clamp(statusChipSize(chip.text, true, false).width(), std::min(chipMinimum, inner.width()),
                                     inner.width());
            const int x = m_centred ? inner.left() + (inner.width() - w) / 2 : inner.left();
            rects.append(QRect(x, y, w, chipHeight));
            y += chipHeight + chipSpacing;
        }
        return rects;
    }

    // The tooltip of the chip under `pos`, none elsewhere.
    QString toolTipAt(const QPoint &pos) const
    {
        for (int d = 0; d < dayCount(); ++d) {
            if (!cellRect(d).contains(pos))
                continue;
            const QList<QRect> rects = chipRects(d);
            for (qsizetype c = 0; c < rects.size(); ++c)
                if (rects.at(c).contains(pos))
                    return m_chips.at(d).at(c).toolTip;
        }
        return {};
    }

    QSize sizeHint() const override
    {
        int busiest = 0;
        int widest = 0;
        for (const QList<WeekShiftChip> &chips : m_chips) {
            busiest = std::max(busiest, int(chips.size()));
            for (const WeekShiftChip &chip : chips)
                widest = std::max(widest, statusChipSize(chip.text, true, false).width());
        }
        const int chipHeight = statusChipSize(QString(), true, false).height();
        const int content = busiest == 0 ? QFontMetrics(dashFont()).height()
                                         : busiest * chipHeight + (busiest - 1) * chipSpacing;
        const int day = m_dayWidth > 0 ? m_dayWidth : widest + 2 * cellMargin;
        return {day * std::max(1, dayCount()), content + 2 * cellMargin};
    }
    QSize minimumSizeHint() const override
    {
        const int day = m_dayWidth > 0 ? m_dayWidth : chipMinimum + 2 * cellMargin;
        return {day * std::max(1, dayCount()), sizeHint().height()};
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Kept while the pointer stays on the chip, hidden once it leaves.
        QRect chip;
        for (int d = 0; d < dayCount() && chip.isNull(); ++d)
            for (const QRect &rect : chipRects(d))
                if (rect.contains(help->pos()))
                    chip = rect;
        QToolTip::showText(help->globalPos(), tip, this, chip);
        return true;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        const QRect dirty = event->rect();
        for (int d = 0; d < dayCount(); ++d) {
            const QRect cell = cellRect(d);
            if (!cell.intersects(dirty))
                continue;
            const QList<WeekShiftChip> &chips = m_chips.at(d);
            if (chips.isEmpty()) {
                p.setFont(dashFont());
                p.setPen(palette::muted);
                const QRect inner = cell.adjusted(cellMargin, cellMargin, -cellMargin, -cellMargin);
                p.drawText(inner, (m_centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                           QStringLiteral("—"));
                continue;
            }
            const QList<QRect> rects = chipRects(d);
            for (qsizetype c = 0; c < chips.size(); ++c)
                paintStatusChip(p, QRectF(rects.at(c)), chips.at(c).text, chips.at(c).tone, std::nullopt, true);
        }
    }

private:
    static constexpr int cellMargin = 4;
    static constexpr int chipSpacing = 4;
    static constexpr int chipMinimum = 28;  // the chip's own smallest: its padding and an ellipsis

    static QFont dashFont() { return appFont(13); }

    QList<QDate> m_days;
    QList<QList<WeekShiftChip>> m_chips;  // by day, as m_days
    bool m_centred;
    int m_dayWidth;
};

// The day headings above WeekDayCells ("T2 06" … "CN 12"), painted by one
// widget with the same columns.
class WeekDayHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit WeekDayHeader(const QList<QDate> &days, int dayWidth = 0, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_dayWidth(dayWidth)
    {
        setObjectName(QStringLiteral("weekDayHeader"));
        for (const QDate &day : days)
            m_labels << attendanceDayLabel(day);
        setAccessibleName(m_labels.join(QStringLiteral(", ")));
        setSizePolicy(dayWidth > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QStringList labels() const { return m_labels; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(headingFont());
        int widest = 0;
        for (const QString &label : m_labels)
            widest = std::max(widest, fm.horizontalAdvance(label));
        const int day = m_dayWidth > 0 ? m_dayWidth : widest + 2 * padding;
        return {day * int(std::max<qsizetype>(1, m_labels.size())), fm.height() + 2 * padding};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(headingFont());
        p.setPen(palette::muted);
        const int count = int(std::max<qsizetype>(1, m_labels.size()));
        for (int d = 0; d < m_labels.size(); ++d) {
            const int left = m_dayWidth > 0 ? d * m_dayWidth : d * width() / count;
            const int right = m_dayWidth > 0 ? left + m_dayWidth : (d + 1) * width() / count;
            p.drawText(QRect(left, 0, right - left, height()).adjusted(padding, padding, -padding, -padding),
                       Qt::AlignCenter, m_labels.at(d));
        }
    }

private:
    static constexpr int padding = 8;
    static QFont headingFont() { return appFont(12, 700); }

    QStringList m_labels;
    int m_dayWidth;
};

}  // namespace quoven
