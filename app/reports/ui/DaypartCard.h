#pragma once

#include "reports/AnalyticsRecords.h"
#include "reports/ui/AnalyticsCardFrame.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QStringList>

namespace quoven {

class ChoicePill;

// Revenue by time of day on the weekdays picked: "Mọi thứ" and one pill a
// weekday; each choice is its own cached member.
class DaypartCard final : public AnalyticsCardFrame<DaypartAnalysis>
{
public:
    DaypartCard(ProviderContainer &container, QString from, QString to, QList<int> weekdays = {},
                QWidget *parent = nullptr);

    QList<int> selectedWeekdays() const { return m_weekdays; }
    // Hands the selection on to the card the next range builds.
    std::function<void(const QList<int> &)> onSelectionChanged;

protected:
    QString buildKey() const override;
    QString title(const AppLocalizations &texts) const override;
    std::optional<QString> subtitleFor(const AppLocalizations &texts, const DaypartAnalysis &value) const override;
    QWidget *buildTrailing(const AppLocalizations &texts, const std::optional<DaypartAnalysis> &value) override;
    QWidget *buildBody(const AppLocalizations &texts, const DaypartAnalysis &value) override;

private:
    void toggle(int weekday);

    QList<int> m_weekdays;
};

// The day-part tiles (5 a row from 860 px, 3 from 520, else 1) and the
// hourly bars, scrolling sideways at 560 px when narrower.
class WeekdayTotalsPanel final : public QWidget
{
    Q_OBJECT
public:
    WeekdayTotalsPanel(const DaypartAnalysis &analysis, const AppLocalizations &texts, QWidget *parent = nullptr);

    static int tileColumnsFor(int width);
};

// One day part: name and hours, revenue, share and orders, its top items,
// each a line ending in an ellipsis; painted by the tile itself rather than
// by a label a line.
class DaypartTile final : public QWidget
{
    Q_OBJECT
public:
    DaypartTile(const DaypartStats &stats, const AppLocalizations &texts, QWidget *parent = nullptr);

    // The lines in their order: name, hours, revenue, share, then the items.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString text;
        QFont font;
        QColor colour;
        int gapBefore = 0;  // under the line above (the header for the first)
        QSize hint;         // as a one-line label of it asks
    };
    static Line line(const QString &text, double px, int weight, const QColor &colour, int gapBefore);
    int headerHeight() const;

    Line m_name;
    Line m_hours;
    QList<Line> m_lines;
};

}  // namespace quoven
