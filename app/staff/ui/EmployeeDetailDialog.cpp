/*
 * Shows one employee's profile in a dialog: a header, five tab pages and the actions the viewer
 * may take. The dialog function wraps an EmployeeDetailView, which watches the employee list,
 * picks its record by id and hands it to show(). When that record differs from the one on screen,
 * rebuild() empties the column and lays it out again from m_shown, m_tab and the hooks, so child
 * widgets do not survive a rebuild. A change of the signed-in user or the permission set also
 * leads to rebuild(), because actionsFor() derives the buttons from both. Button handlers start
 * detached tasks with copies of what they need.
 */
#include "staff/ui/EmployeeDetailDialog.h"

#include "staff/ui/AccountPermissionsDialog.h"

#include "staff/HrProviders.h"
#include "staff/ui/EmployeeActionFlows.h"
#include "staff/ui/EmployeeContractsTab.h"
#include "staff/ui/EmployeeDocumentsTab.h"
#include "staff/ui/EmployeeProfileTabs.h"
#include "staff/ui/EmployeeStatusChip.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/ComingSoonPage.h"
#include "ui/DialogListPlace.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/InitialsAvatar.h"
#include "ui/Layout.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Decodes both literals as UTF-8 so that call sites can write Vietnamese inline; pickText then
// chooses between them by the given texts.
QString detailPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// The limit itself counts as wide: 599 stacks the actions, 600 keeps them in a row. actionsFor()
// asks while it builds, and the answer holds until the next rebuild.
bool profileNarrowWindow(const QWidget *widget)
{
    return screenWidthOf(widget) < 600;
}

}  // namespace

// Returns a widget without a parent; the layout it is added to takes it over. It depends only on
// its arguments, so a changed record is shown by building a new header.
QWidget *employeeProfileHeader(const Employee &e, const AppLocalizations &t)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("employee-profile-header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new InitialsAvatar(e.fullName, e.photoUrl, 52));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = plainLabel(e.fullName, 18, 700, palette::ink);
    name->setObjectName(QStringLiteral("employee-profile-name"));
    // An explicit minimum replaces the label's own, which is the width of its whole text, so a
    // long name can be squeezed instead of pushing the dialog wider.
    name->setMinimumWidth(40);
    texts->addWidget(name);
    // Collects only the facts that are known, so the separator never stands next to a gap. A code
    // with neither position nor hire month gives just the code; with none of the three there is no
    // line at all.
    QStringList facts;
    if (!e.employeeCode.isEmpty())
        facts << e.employeeCode;
    if (!e.positionName.isEmpty())
        facts << e.positionName;
    const QString joined = formatHireMonth(e.hireDate);
    // A lone dash stands for no hire month, and "joined —" would say nothing, so that part is left
    // out.
    if (joined != u"—")
        facts << detailPick(t, "vào làm ", "joined ") + joined;
    if (!facts.isEmpty()) {
        QLabel *line = plainLabel(facts.join(QStringLiteral(" · ")), 12, 400, palette::muted);
        line->setObjectName(QStringLiteral("employee-profile-facts"));
        line->setWordWrap(true);
        texts->addWidget(line);
    }
    // The stretch gives the texts all spare width, which keeps the status chip at the right edge
    // and level with the top of the name.
    row->addLayout(texts, 1);
    row->addWidget(employeeStatusChip(e.status, t, false), 0, Qt::AlignTop);
    return header;
}

// The view keeps a reference to the container, which therefore has to outlive it. m_column is made
// in the initializer list because the subscriptions below lead straight to rebuild(), which needs
// it.
EmployeeDetailView::EmployeeDetailView(ProviderContainer &container, QString employeeId, EmployeeProfileHooks hooks,
                                       std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_id(std::move(employeeId))
    , m_hooks(std::move(hooks))
    , m_close(std::move(close))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("employee-detail-view"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The callbacks hold a guarded pointer and their own copy of the id, so one that arrives after
    // the view is deleted sees null and returns without touching a member.
    const QPointer<EmployeeDetailView> self(this);
    const QString id = m_id;
    watch(this, container, employeesProvider(employeesKey(QString())),
          [self, id](const AsyncValue<QList<Employee>> &value) {
              if (!self)
                  return;
              // A missing list and a list without the id both leave this empty, which show() turns
              // into the loading face. The loop runs to the end, so of two records with the same
              // id the later one would be shown.
              std::optional<Employee> found;
              if (value.value) {
                  for (const Employee &employee : *value.value) {
                      if (employee.id == id)
                          found = employee;
                  }
              }
              self->show(found);
          });
    // The action rules follow the viewer.
    listenWhileAlive(this, container, signedInUserProvider, [self](const auto &) {
        // Calls rebuild() and not show(): the record is the same, so show() would return early and
        // leave the old buttons in place.
        if (self)
            self->rebuild();
    });
    // Watched besides the user because actionsFor() builds the viewer from both providers.
    listenWhileAlive(this, container, permissionSetProvider, [self](const auto &) {
        if (self)
            self->rebuild();
    });
}

// m_built lets the first call through. Before it, m_shown is empty, so an equally empty record
// would count as unchanged and the loading face would not be laid out. After that, a reload that
// brings an equal record returns early and leaves the tab pages and their state alone.
void EmployeeDetailView::show(const std::optional<Employee> &employee)
{
    if (m_built && employee == m_shown)
        return;
    m_shown = employee;
    rebuild();
}

// m_tab is what survives a rebuild. Before the first tabs exist, m_stack is null and m_pills is
// empty, so only m_tab changes here and rebuild() applies it once the record is there.
void EmployeeDetailView::selectTab(int index)
{
    m_tab = index;
    if (m_stack)
        m_stack->setCurrentIndex(index);
    for (int i = 0; i < m_pills.size(); ++i)
        if (m_pills.at(i))
            m_pills.at(i)->setSelected(i == index);
}

void EmployeeDetailView::rebuild()
{
    m_built = true;
    clearLayoutWidgets(m_column);
    // Spacing is a layout item without a widget, so it is still in the column at this point.
    // takeAt() passes ownership to the caller, hence the delete; left in place, the gaps would add
    // up with each rebuild.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    // The old pills belong to the cleared column. The list has to start empty because selectTab()
    // takes a pill's position in it as its tab index.
    m_pills.clear();
    const AppLocalizations t = appTextsOf(m_container);
    const std::function<void()> close = m_close;
    // Made once for both faces and without a parent: the loading footer adopts it, or else
    // actionsFor() does. A new way out of this method has to place it too. The handler uses a copy
    // of m_close, so it does not reach back into the view.
    auto *closeButton = new AccentButton(detailPick(t, "Đóng", "Close"), [close] {
        if (close)
            close();
    });
    closeButton->setObjectName(QStringLiteral("employee-profile-close"));
    // The header, the tabs and the actions each need an Employee, so this branch returns before
    // them. m_tab keeps its value, and the chosen tab is open when the record arrives.
    if (!m_shown) {
        QLabel *title = plainLabel(detailPick(t, "Hồ sơ", "Profile"), 18, 700, palette::ink);
        title->setObjectName(QStringLiteral("employee-profile-loading-title"));
        m_column->addWidget(title);
        auto *area = new QWidget;
        area->setObjectName(QStringLiteral("employee-profile-loading"));
        area->setFixedHeight(120);
        auto *centre = new QHBoxLayout(area);
        auto *ring = new ProgressRing(32, 3, palette::brandTeal);
        centre->addWidget(ring, 0, Qt::AlignCenter);
        m_column->addWidget(area);
        // A widget, not a bare layout: the next rebuild clears the column's
        // widgets, and a button left in a nested layout would stay behind.
        auto *footer = new QWidget;
        auto *row = new QHBoxLayout(footer);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(closeButton);
        m_column->addWidget(footer);
        return;
    }
    // A local copy, so that what is built below does not depend on m_shown, which show() replaces.
    const Employee employee = *m_shown;
    m_column->addWidget(employeeProfileHeader(employee, t));
    m_column->addSpacing(16);

    // The position here is the tab index: label, pill and stack page with the same number belong
    // together, as Contracts is 2 in all three. A new tab needs its label and its page at the same
    // place.
    const QStringList labels{detailPick(t, "Hồ sơ", "Profile"), detailPick(t, "Tài khoản & quyền", "Account & access"),
                             detailPick(t, "Hợp đồng", "Contracts"), detailPick(t, "Giấy tờ", "Papers"),
                             detailPick(t, "Hoạt động", "Activity")};
    // The five tabs wrap rather than scroll: in a dialog of 560 the last one
    // would otherwise hide behind the edge.
    auto *pills = new QWidget;
    pills->setObjectName(QStringLiteral("employee-tabs"));
    auto *pillRow = new WrapLayout(8, pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    const QPointer<EmployeeDetailView> self(this);
    for (int i = 0; i < labels.size(); ++i) {
        // The comparison marks the kept tab again after a rebuild. Presses go through selectTab(),
        // so m_tab, the stack and the pills change together.
        auto *pill = new ChoicePill(labels.at(i), i == m_tab, [self, i] {
            if (self)
                self->selectTab(i);
        });
        pill->setObjectName(QStringLiteral("employee-tab-%1").arg(i));
        pillRow->addWidget(pill);
        m_pills.append(pill);
    }
    m_column->addWidget(pills);
    m_column->addSpacing(12);

    // All five pages are built now and not on first selection, so switching tabs only changes the
    // index and each page keeps its state until the next rebuild.
    auto *stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("employee-tab-stack"));
    stack->addWidget(new EmployeeProfileTab(m_container, employee));
    stack->addWidget(new EmployeeAccessTab(m_container, employee));
    stack->addWidget(new EmployeeContractsTab(m_container, employee));
    stack->addWidget(new EmployeeDocumentsTab(m_container, employee));
    // Either way one page is added, so index 4 has a page for the fifth pill.
    if (m_hooks.activityTab)
        stack->addWidget(m_hooks.activityTab(m_container, employee));
    else
        stack->addWidget(new ComingSoonPage(m_container, QStringLiteral("history"), QStringLiteral("Hoạt động"),
                                            QStringLiteral("Activity")));
    // Has to follow the addWidget calls: the first page added makes itself current, and an index
    // without a page would be ignored.
    stack->setCurrentIndex(m_tab);
    m_stack = stack;
    // Each tab scrolls on its own: in a short window the tabs give way
    // rather than the whole profile scrolling around them.
    auto *place = new DialogListPlace(420, 200);
    fillWithChild(place, stack);
    m_column->addWidget(place);
    m_column->addSpacing(16);
    m_column->addWidget(actionsFor(employee, closeButton));
}

// Turns the flags from employeeProfileActions() into buttons and decides nothing about rights
// itself. It takes over closeButton and places it on every path.
QWidget *EmployeeDetailView::actionsFor(const Employee &employee, QWidget *closeButton)
{
    const AppLocalizations t = appTextsOf(m_container);
    // Read once for this build. The listeners in the constructor rebuild the view when either
    // provider changes, which brings new flags and a new viewer into the handlers.
    const EmployeeViewer viewer = EmployeeViewer::of(m_container.read(signedInUserProvider).user,
                                                     m_container.read(permissionSetProvider));
    const EmployeeProfileActions rules = employeeProfileActions(viewer, employee);
    // A pointer can be copied into the handlers and the tasks they start; the container has to
    // outlive them.
    ProviderContainer *c = &m_container;
    const QPointer<EmployeeDetailView> self(this);
    const bool narrow = profileNarrowWindow(this);

    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("employee-profile-actions"));
    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("employee-profile-main-actions"));
    // Both branches give main a layout, because the buttons below are added through main->layout()
    // without knowing which kind it is.
    if (narrow) {
        auto *column = new QVBoxLayout(main);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
    } else {
        auto *wrap = new WrapLayout(8, main);
        wrap->setLineAlignment(Qt::AlignRight);
    }
    if (rules.individualPermissions) {
        // Permissions are addressed by the account, staffId, and not by employee.id, which the
        // password reset takes.
        const QString accountId = employee.staffId;
        const QString role = employee.accountRole;
        const QString name = employee.fullName;
        auto *permissions = new SecondaryButton(detailPick(t, "Phân quyền riêng", "Individual permissions"),
                                                [self, c, accountId, role, name, viewer] {
            if (!self)
                return;
            // Checked again inside the task before the dialog opens. In the limit below, no value
            // means no limit, while an empty list means no key may be changed, so the two must
            // stay distinct.
            QPointer<QWidget> context(self);
            // The owner may change every key; anyone else only their own.
            const std::optional<QStringList> grantable =
                viewer.isOwner() ? std::nullopt : std::optional<QStringList>(viewer.permissions);
            runDetached(
                [context, c, accountId, role, name, grantable]() -> QCoro::Task<> {
                    if (context)
                        co_await showAccountPermissionsDialog(context, *c, role, accountId, name, grantable);
                },
                QStringLiteral("[staff] phân quyền riêng"));
        });
        permissions->setObjectName(QStringLiteral("employee-individual-permissions"));
        main->layout()->addWidget(permissions);
    }
    if (rules.resetPassword) {
        const QString id = employee.id;
        const QString name = employee.fullName;
        auto *reset = new SecondaryButton(detailPick(t, "Cấp lại mật khẩu", "Reset password"), [self, c, id, name] {
            // Reset and end employment ask about the same employee id, so while an action counts
            // as running for it, presses on either button are ignored.
            if (!self || isEmployeeActionRunning(id))
                return;
            QWidget *context = self;
            runDetached([context, c, id, name]() { return confirmStaffPasswordReset(context, *c, id, name); },
                        QStringLiteral("[staff] cấp lại mật khẩu"));
        });
        reset->setObjectName(QStringLiteral("employee-reset-password"));
        main->layout()->addWidget(reset);
    }
    // The rule alone is not enough: calling an empty std::function throws, so without the hook
    // there is no button.
    if (rules.edit && m_hooks.editForm) {
        // Copied out of the view, so the form and any profile opened from it keep the hooks even
        // when this view is gone.
        const EmployeeProfileHooks hooks = m_hooks;
        // Captures the record as of this rebuild, so the form starts from the values on screen. A
        // changed record brings a new button with the new copy.
        auto *edit = new SecondaryButton(detailPick(t, "Sửa", "Edit"), [self, c, employee, hooks] {
            if (!self)
                return;
            QWidget *context = self;
            // The form opens another profile over this one when the national
            // ID it was given already belongs to someone else.
            const EmployeeProfileOpener open = [c, hooks](QWidget *from, const QString &otherId) {
                // The second profile gets the same hooks, so it can offer Edit and open a further
                // one in turn. The opener returns nothing to wait for, hence the detached task.
                runDetached([from, c, otherId, hooks]() { return showEmployeeDetailDialog(from, *c, otherId, hooks); },
                            QStringLiteral("[staff] mở hồ sơ"));
            };
            runDetached([context, c, employee, hooks, open]() { return hooks.editForm(context, *c, employee, open); },
                        QStringLiteral("[staff] sửa hồ sơ"));
        });
        edit->setObjectName(QStringLiteral("employee-edit"));
        main->layout()->addWidget(edit);
    }
    // Comes after the optional buttons and outside any rule, so a viewer without rights still has
    // a way to close.
    main->layout()->addWidget(closeButton);
    // Stays null when the rule does not allow it. It is kept out of main so that it stands apart
    // from the other actions: at the left in a wide window, 20 below them in a narrow one.
    SecondaryButton *end = nullptr;
    if (rules.endEmployment) {
        const PayPeriodsReader periods = m_hooks.payPeriods;
        end = new SecondaryButton(detailPick(t, "Cho nghỉ việc", "End employment"), [self, c, employee, periods] {
            if (!self || isEmployeeActionRunning(employee.id))
                return;
            QWidget *context = self;
            runDetached([context, c, employee, periods]() { return confirmEndEmployment(context, *c, employee, periods); },
                        QStringLiteral("[staff] cho nghỉ việc"));
        });
        end->setObjectName(QStringLiteral("employee-end-employment"));
        end->setTextColour(palette::errorText);
        // Its label stays whole; the other buttons wrap instead.
        if (!narrow)
            end->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (narrow) {
        auto *column = new QVBoxLayout(actions);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(main);
        if (end) {
            column->addSpacing(20);
            column->addWidget(end);
        }
    } else {
        // Top alignment keeps the end button level with the first line when main wraps onto
        // several. The stretch gives main the remaining width, which its right alignment needs.
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (end)
            row->addWidget(end, 0, Qt::AlignTop);
        row->addWidget(main, 1);
    }
    return actions;
}

// The id and the hooks come by value because a coroutine can outlast its caller's variables. The
// container is a reference and has to live until the dialog has closed.
QCoro::Task<> showEmployeeDetailDialog(QWidget *context, ProviderContainer &container, QString employeeId,
                                       EmployeeProfileHooks hooks)
{
    ProviderContainer *c = &container;
    const DialogBuilder builder = [c, employeeId, hooks](DialogRoute &route) -> QWidget * {
        // The route may be gone when Close is pressed; the guarded pointer then makes the press do
        // nothing.
        QPointer<DialogRoute> closing(&route);
        auto *view = new EmployeeDetailView(*c, employeeId, hooks, [closing] {
            if (closing)
                closing->dismiss();
        });
        AppDialog::Settings settings;
        settings.content = view;
        settings.maxWidth = 560;
        settings.fit = AppDialogFit::fill;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("employeeDetailDialog"));
        return card;
    };
    co_await showAppDialog(context, builder);
}

}  // namespace quoven
