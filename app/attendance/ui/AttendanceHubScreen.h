#pragma once

#include "core/state/Providers.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace quoven {

class AttendanceWeekGrid;
class ChoicePill;
class ProviderContainer;
class ShiftHistoryView;

// The attendance page ("/hr/attendance"): the HR section bar, the pills
// "Bảng công" / "Timesheet" and "Lịch sử ca" / "Shift history", and both
// tabs kept alive with only the chosen one shown, so each keeps its week or
// range, filters, scroll and list. The shell's page search is on for the
// history tab only (switching it off empties it) and on again once the page
// has gone. Its refresh reloads every held week and range.
class AttendanceHubScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<void(const QString &)> replaceLocation;  // the router's replace, for the HR bar
        const StateProvider<QString> *searchText = nullptr;    // the shell's shared search text
        std::function<void(bool)> setPageSearchActive;
    };

    AttendanceHubScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~AttendanceHubScreen() override;

    int tab() const { return m_tab; }
    void selectTab(int tab);
    AttendanceWeekGrid *weekGrid() const { return m_grid; }
    ShiftHistoryView *history() const { return m_history; }

private:
    void syncShellSearch();

    ProviderContainer &m_container;
    Settings m_settings;
    int m_tab = 0;
    ChoicePill *m_timesheetPill = nullptr;
    ChoicePill *m_historyPill = nullptr;
    AttendanceWeekGrid *m_grid = nullptr;
    ShiftHistoryView *m_history = nullptr;
};

}  // namespace quoven
