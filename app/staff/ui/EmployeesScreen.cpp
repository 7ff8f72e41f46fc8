/*
 * Builds the people page from a replaceable section bar above a stack of two tabs, and keeps the
 * bar, the stack and the shell's header in step. The current tab index drives all three: a switch
 * changes the stack at once, rebuilds the bar and queues the header update for the next turn of
 * the event loop. Permission changes rebuild the bar, while a language change also re-texts both
 * tabs in place. Callbacks that can outlive the page hold guarded pointers or the container's
 * alive token.
 */
#include "staff/ui/EmployeesScreen.h"

#include "staff/HrProviders.h"
#include "staff/Organisation.h"
#include "staff/ui/CreateInviteDialog.h"
#include "staff/ui/OrganisationForms.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/HrSectionScaffold.h"
#include "ui/PageRefresh.h"
#include "ui/router/PageRetext.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

EmployeesScreen::EmployeesScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("hr-employees-page"));
    // Any other query value leaves the first tab selected. This must be settled before the stack
    // and the first bar are built from m_tab.
    if (m_settings.tabQuery == u"org")
        m_tab = 1;
    // A language switch re-texts the page where it stands, however many come
    // in a row: the tab, the list's filters and search and the department
    // picked in the organisation tab stay as the user left them.
    markPageRetextsItself(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The bar gets a slot of its own so that rebuildBar can swap it without disturbing the stack
    // below it.
    m_barSlot = new QWidget;
    auto *barLayout = new QVBoxLayout(m_barSlot);
    barLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_barSlot);
    m_stack = new QStackedWidget;
    m_list = new EmployeeList(container, m_settings.list);
    m_org = new OrganisationTab(container, m_settings.org);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_org);
    m_stack->setCurrentIndex(m_tab);
    column->addWidget(m_stack, 1);
    QPointer<EmployeesScreen> self(this);
    auto *body = new PageRefresh(
        container,
        [self]() -> QCoro::Task<> {
            // refresh() only marks the lists as out of date, so this task ends without waiting for
            // the new data.
            if (self)
                self->refresh();
            co_return;
        },
        inner);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(body);
    // The three lists load while the page is shown.
    watch(this, container, employeesProvider(employeesKey(QString())), [](const auto &) {});
    watch(this, container, departmentsProvider, [](const auto &) {});
    watch(this, container, positionsProvider, [](const auto &) {});
    // The subscription ends with the page, so it holds the page itself: a
    // QPointer to the page inside it would be freed while the page's
    // QObject part is still being torn down.
    watch(this, container, permissionSetProvider, [this](const auto &) { rebuildBar(); });
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &) { retext(); });
    scheduleShellUpdate();
}

EmployeesScreen::~EmployeesScreen()
{
    // After the page is gone the header shows its own title and its search
    // box again. Nothing here may fail the page's departure.
    ProviderContainer *c = &m_container;
    // The timer fires when the page's members no longer exist, so what it needs is copied into
    // locals first. The title provider is held by plain pointer and has to outlive the page.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    const auto *title = m_settings.title;
    const std::function<void(bool)> setSearch = m_settings.setPageSearchActive;
    // qApp is the timer's context because a timer tied to the page would be cancelled together
    // with it. The container can also be gone by then, hence the token.
    QTimer::singleShot(0, qApp, [c, alive, title, setSearch] {
        if (alive.expired())
            return;
        try {
            if (setSearch)
                setSearch(true);
            if (title)
                c->notifier(*title).set(std::nullopt);
        } catch (...) {
        }
    });
}

// The tab is an index into m_stack in the order the constructor filled it: 0 for the employee
// list, 1 for the organisation. m_tab must change before the two calls at the end, which both
// depend on it.
void EmployeesScreen::setTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_stack->setCurrentIndex(tab);
    rebuildBar();
    scheduleShellUpdate();
}

void EmployeesScreen::retext()
{
    rebuildBar();
    m_list->retext();
    m_org->retext();
    // The header's title for the organisation tab, in the new language.
    scheduleShellUpdate();
}

void EmployeesScreen::refresh()
{
    m_container.invalidate(employeesProvider);
    m_container.invalidate(departmentsProvider);
    m_container.invalidate(positionsProvider);
}

// Makes a new bar and main action for the current tab, language and permissions. The constructor
// does not call it directly; it runs from the permission watch, setTab and retext.
void EmployeesScreen::rebuildBar()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool mayAdd = m_container.notifier(permissionSetProvider).has(QStringLiteral("hr.write"));
    const QString label = m_tab == 1 ? pickText(texts, QStringLiteral("Thêm phòng ban"), QStringLiteral("Add department"))
                                     : pickText(texts, QStringLiteral("Thêm nhân viên"), QStringLiteral("Add employee"));
    QPointer<EmployeesScreen> self(this);
    // Without "hr.write" the action gets an empty callback and is also disabled, so it stays
    // visible with a tooltip naming the permission it needs.
    auto *action = new IconLabelAction(label, AppIcon::plus, mayAdd ? std::function<void()>([self] {
        if (self)
            self->runMainAction();
    })
                                                                    : std::function<void()>());
    action->setObjectName(QStringLiteral("people-main-action"));
    if (!mayAdd) {
        action->setEnabled(false);
        action->setToolTip(requiresPermissionTooltip(texts, QStringLiteral("hr.write")));
    }
    // Hidden at once so that two bars do not show together, but deleted later, because the rebuild
    // may come while events for the old bar are still pending.
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
    }
    // Copied so that the bar's callback does not reach into the page.
    const std::function<void(const QString &)> replace = m_settings.replaceLocation;
    m_bar = new HrSectionScaffold(
        m_container, m_tab == 1 ? HrSection::org : HrSection::profile,
        [replace](const QString &location) {
            if (replace)
                replace(location);
        },
        action,
        [self](HrSection section) {
            if (!self)
                return false;
            // Returning true says that the page handles the section itself. For example, the
            // organisation pill gives tab 1 and the profile pill tab 0; other sections return
            // false and leave the page by its location.
            if (section == HrSection::profile || section == HrSection::org) {
                const int tab = section == HrSection::org ? 1 : 0;
                // The pill that was pressed goes with the bar: after this event.
                QTimer::singleShot(0, self, [self, tab] {
                    if (self)
                        self->setTab(tab);
                });
                return true;
            }
            return false;
        });
    m_bar->setObjectName(QStringLiteral("people-section-bar"));
    m_action = action;
    m_barSlot->layout()->addWidget(m_bar);
}

void EmployeesScreen::runMainAction()
{
    // The tasks below take a guarded pointer and check it when they start, as the page may have
    // closed since the press.
    QPointer<QWidget> from(this);
    ProviderContainer *c = &m_container;
    if (m_tab == 1) {
        runDetached([from, c]() -> QCoro::Task<> {
            if (from)
                co_await showDepartmentForm(from, *c);
        }, QStringLiteral("[staff] thêm phòng ban"));
        return;
    }
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    // Holds the container and its token but not the page, so an employee added after the page has
    // closed still refreshes the lists kept elsewhere.
    const auto done = [c, alive](bool created) {
        // A cancelled dialog leaves the lists as they are.
        if (created && !alive.expired())
            c->invalidate(employeesProvider);
    };
    if (m_settings.addEmployee) {
        m_settings.addEmployee(this, done);
        return;
    }
    runDetached([from, c, done]() -> QCoro::Task<> {
        if (!from)
            co_return;
        const bool created = co_await showCreateStaffAccountDialog(from, *c);
        done(created);
    }, QStringLiteral("[staff] thêm nhân viên"));
}

void EmployeesScreen::scheduleShellUpdate()
{
    // Several changes in one turn share one update. A tab switch followed by a language change
    // queues a single call, which then reads the final tab and language.
    if (m_shellScheduled)
        return;
    m_shellScheduled = true;
    QPointer<EmployeesScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before updateShell runs, so that a change caused by the update itself can queue
        // another one.
        self->m_shellScheduled = false;
        self->updateShell();
    });
}

void EmployeesScreen::updateShell()
{
    const bool wantSearch = m_tab == 0;
    // Written only when it differs, to spare the shell needless notifications. Without a getter to
    // compare against, the value is set each time. Tab 0 wants the search box, tab 1 does not.
    if (m_settings.setPageSearchActive && (!m_settings.pageSearchActive || m_settings.pageSearchActive() != wantSearch))
        m_settings.setPageSearchActive(wantSearch);
    if (m_settings.title) {
        const AppLocalizations texts = appTextsOf(m_container);
        // An empty optional on tab 0 hands the title back to the shell, while tab 1 supplies its
        // own.
        const std::optional<QString> wanted =
            m_tab == 1 ? std::optional<QString>(pickText(texts, QStringLiteral("Phòng ban & Vị trí"),
                                                         QStringLiteral("Departments & positions")))
                       : std::nullopt;
        auto &holder = m_container.notifier(*m_settings.title);
        if (holder.state() != wanted)
            holder.set(wanted);
    }
}

}  // namespace quoven
