#pragma once

#include "reports/AnalyticsRecords.h"
#include "reports/ui/AnalyticsCardFrame.h"

#include <QList>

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

// One day part: name and hours, revenue, share and orders, its top items.
class DaypartTile final : public QWidget
{
    Q_OBJECT
public:
    DaypartTile(const DaypartStats &stats, const AppLocalizations &texts, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
