#include "attendance/ui/AttendanceHubScreen.h"

#include "attendance/AttendanceHistory.h"
#include "attendance/ui/AttendanceWeekGrid.h"
#include "attendance/ui/ShiftHistoryView.h"

#include "core/texts/AppTexts.h"
#include "ui/ChoicePill.h"
#include "ui/HrPageTop.h"
#include "ui/PageRefresh.h"
#include "ui/ResponsiveGrid.h"
#include "ui/router/KeptChoice.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcAttendanceHub, "attendance.hub")

namespace {

const KeptChoice keptAttendanceTab(QStringLiteral("attendance.tab"));

}  // namespace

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
    const QPointer<AttendanceHubScreen> self(this);
    HrPageTop top;
    top.section = HrSection::attendance;
    top.replaceLocation = m_settings.replaceLocation;
    top.tabs = {{pickText(texts, QStringLiteral("Bảng công"), QStringLiteral("Timesheet")),
                 QStringLiteral("attendanceTabTimesheet")},
                {pickText(texts, QStringLiteral("Lịch sử ca"), QStringLiteral("Shift history")),
                 QStringLiteral("attendanceTabHistory")}};
    top.onTab = [self](int tab) {
        if (self)
            self->selectTab(tab);
    };
    // The tabs and their bodies keep the side margins of the other pages.
    top.frameTabs = [](QWidget *strip) -> QWidget * { return new ResponsivePagePadding(strip); };
    const QList<ChoicePill *> tabs = addHrPageTop(column, container, std::move(top));
    m_timesheetPill = tabs.at(0);
    m_historyPill = tabs.at(1);
    m_grid = new AttendanceWeekGrid(container);
    m_history = new ShiftHistoryView(container, m_settings.searchText);
    m_history->hide();
    auto *bodies = new QWidget;
    auto *bodyColumn = new QVBoxLayout(bodies);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(m_grid, 1);
    bodyColumn->addWidget(m_history, 1);
    column->addWidget(new ResponsivePagePadding(bodies), 1);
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
    // Rebuilt by a language switch: the tab the owner picked stays shown.
    if (const QVariant kept = keptAttendanceTab.carryOver(this); kept.isValid())
        selectTab(kept.toInt());
    // Each visit starts on the timesheet (whose grid does not search), or on
    // the tab kept over a language switch.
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
    keptAttendanceTab.keep(this, tab);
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
