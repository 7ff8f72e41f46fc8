#include "attendance/ui/AttendanceHubScreen.h"

#include "attendance/AttendanceHistory.h"
#include "attendance/ui/AttendanceWeekGrid.h"
#include "attendance/ui/ShiftHistoryView.h"

#include "core/texts/AppTexts.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/HrSectionScaffold.h"
#include "ui/PageRefresh.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcAttendanceHub, "attendance.hub")

AttendanceHubScreen::AttendanceHubScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("attendanceHub"));
    const AppLocalizations texts = appTextsOf(container);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new HrSectionScaffold(container, HrSection::attendance, m_settings.replaceLocation));
    const QPointer<AttendanceHubScreen> self(this);
    auto *pills = new QWidget;
    auto *pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    m_timesheetPill = new ChoicePill(pickText(texts, QStringLiteral("Bảng công"), QStringLiteral("Timesheet")), true,
                                     [self] {
                                         if (self)
                                             self->selectTab(0);
                                     });
    m_timesheetPill->setObjectName(QStringLiteral("attendanceTabTimesheet"));
    m_historyPill = new ChoicePill(pickText(texts, QStringLiteral("Lịch sử ca"), QStringLiteral("Shift history")),
                                   false, [self] {
                                       if (self)
                                           self->selectTab(1);
                                   });
    m_historyPill->setObjectName(QStringLiteral("attendanceTabHistory"));
    pillRow->addWidget(m_timesheetPill);
    pillRow->addWidget(m_historyPill);
    pillRow->addStretch(1);
    column->addWidget(new ChipBar(pills));
    m_grid = new AttendanceWeekGrid(container);
    m_history = new ShiftHistoryView(container, m_settings.searchText);
    m_history->hide();
    column->addWidget(m_grid, 1);
    column->addWidget(m_history, 1);
    ProviderContainer *c = &container;
    auto *refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            // Every week and range held, not only the ones shown.
            c->invalidate(attendanceHistoryProvider);
            co_return;
        },
        content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(refresh);
    // Each visit starts on the timesheet, whose grid does not search.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->syncShellSearch();
    });
}

AttendanceHubScreen::~AttendanceHubScreen()
{
    // The next page expects the shell's search on; the container may be
    // going with the window, so this runs after the page and may fail.
    const std::function<void(bool)> set = m_settings.setPageSearchActive;
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    if (!set)
        return;
    QTimer::singleShot(0, qApp, [set, alive] {
        if (alive.expired())
            return;
        try {
            set(true);
        } catch (...) {
            qCDebug(lcAttendanceHub) << "page search not restored";
        }
    });
}

void AttendanceHubScreen::selectTab(int tab)
{
    if (tab == m_tab || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    m_timesheetPill->setSelected(tab == 0);
    m_historyPill->setSelected(tab == 1);
    m_grid->setVisible(tab == 0);
    m_history->setVisible(tab == 1);
    syncShellSearch();
}

void AttendanceHubScreen::syncShellSearch()
{
    if (m_settings.setPageSearchActive)
        m_settings.setPageSearchActive(m_tab == 1);
}

}  // namespace quoven
