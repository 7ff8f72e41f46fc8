/*
 * Lays out the profile's details and the login section of one employee. The details tab is filled
 * once from the employee passed in; the access tab holds an account card that clears and rebuilds
 * itself when the signed-in user or the permission set changes, since these decide what the viewer
 * may do. Both tabs put their finished content into a scroll area, and the rows share one label
 * width so that the values line up.
 */
#include "staff/ui/EmployeeProfileTabs.h"

#include "staff/EmployeeRules.h"
#include "staff/ui/EmployeeActionFlows.h"
#include "staff/ui/EmployeeStatusChip.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString tabPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// The style drops the frame's border, so the fixed 1 px of background is the line that shows.
QFrame *profileDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E4ECEA; border: none;"));
    return line;
}

// A row whose value is a widget (the login chip) instead of a text.
QWidget *profileWidgetRow(const QString &label, QWidget *value)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QLabel *name = plainLabel(label, 13, 400, palette::muted);
    // The same 130 as in profileFieldRow, so the chip starts where the text values do.
    name->setFixedWidth(130);
    line->addWidget(name);
    line->addWidget(value, 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

QWidget *profileScrolled(QWidget *self, QWidget *content, const QString &name)
{
    QScrollArea *scroll = plainVerticalScroll(content, name);
    fillWithChild(self, scroll);
    return scroll;
}

}  // namespace

// An empty value shows as a dash, so callers can pass fields unchecked. The 10 px below the row is
// its gap to the next one, as the columns that hold these rows have no spacing of their own.
QWidget *profileFieldRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("profile-field-row"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 10);
    line->setSpacing(0);
    QLabel *name = plainLabel(label, 13, 400, palette::muted);
    name->setObjectName(QStringLiteral("profile-field-label"));
    name->setFixedWidth(130);
    // Keeps the label level with the first line of a value that wraps.
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(name);
    QLabel *shown = plainLabel(value.isEmpty() ? QStringLiteral("—") : value, 13, 600, palette::ink);
    shown->setObjectName(QStringLiteral("profile-field-value"));
    shown->setWordWrap(true);
    line->addWidget(shown, 1);
    return row;
}

// Reads the employee once and listens to nothing, so changed details need a new tab. The leaving
// date, the emergency contact and the note are left out when empty, while the other fields keep
// their row.
EmployeeProfileTab::EmployeeProfileTab(ProviderContainer &container, const Employee &e, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("employee-profile-tab"));
    const AppLocalizations t = appTextsOf(container);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto row = [column](const QString &label, const QString &value) {
        column->addWidget(profileFieldRow(label, value));
    };
    row(tabPick(t, "Mã nhân viên", "Employee code"), e.employeeCode);
    row(tabPick(t, "Họ và tên", "Full name"), e.fullName);
    row(tabPick(t, "Ngày sinh", "Date of birth"), formatDateOrDash(e.dob));
    row(tabPick(t, "Giới tính", "Gender"), genderLabel(e.gender, t));
    row(tabPick(t, "Số điện thoại", "Phone"), e.phone);
    row(QStringLiteral("Email"), e.email);
    row(tabPick(t, "Địa chỉ", "Address"), e.address);
    row(tabPick(t, "Số CCCD", "National ID"), e.nationalId);
    column->addWidget(profileDivider());
    column->addSpacing(8);
    row(tabPick(t, "Phòng ban", "Department"), e.departmentName);
    row(tabPick(t, "Vị trí", "Position"), e.positionName);
    row(tabPick(t, "Ngày vào làm", "Hire date"), formatDateOrDash(e.hireDate));
    row(tabPick(t, "Hết thử việc", "Probation ends"), formatDateOrDash(e.probationEnd));
    if (!e.terminationDate.isEmpty())
        row(tabPick(t, "Đã nghỉ việc", "Left"), formatDateOrDash(e.terminationDate));
    // One of the two is enough. trimmed removes the joining space when the other is missing: no
    // name and the phone "0900" give " 0900", shown as "0900".
    if (!e.emergencyName.isEmpty() || !e.emergencyPhone.isEmpty()) {
        column->addWidget(profileDivider());
        column->addSpacing(8);
        row(tabPick(t, "Liên hệ khẩn cấp", "Emergency contact"),
            (e.emergencyName + u' ' + e.emergencyPhone).trimmed());
    }
    if (!e.note.isEmpty())
        row(tabPick(t, "Ghi chú", "Note"), e.note);
    column->addStretch(1);
    profileScrolled(this, content, QStringLiteral("employee-profile-scroll"));
}

EmployeeAccountCard::EmployeeAccountCard(ProviderContainer &container, const Employee &employee, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_employee(employee)
{
    setObjectName(QStringLiteral("employee-account-card"));
    // The layout must exist before the first rebuild, which casts layout() to a QVBoxLayout;
    // another layout type would break that cast.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    const QPointer<EmployeeAccountCard> self(this);
    // The button depends on who is looking, so a change of user or, below, of permissions rebuilds
    // the card while it is open.
    listenWhileAlive(this, container, signedInUserProvider, [self](const auto &) {
        if (self)
            self->rebuild();
    });
    listenWhileAlive(this, container, permissionSetProvider, [self](const auto &) {
        if (self)
            self->rebuild();
    });
    rebuild();
}

// Handles the cases that end early before it comes to the button, and the order matters: no login
// gives one plain row; an erased account gets its note before the owner test is reached; an
// owner's record shows its note and no button, whoever is looking; for the rest a button appears
// if accountCardAction gives the viewer an action.
void EmployeeAccountCard::rebuild()
{
    // Without clearing first, each rebuild would add its rows under the old ones.
    clearLayoutWidgets(layout());
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setSpacing(0);
    const AppLocalizations t = appTextsOf(m_container);
    const QString state = employeeAccountState(m_employee);
    const QString login = tabPick(t, "Tài khoản", "Login");
    if (state == u"NONE") {
        column->addWidget(profileFieldRow(login, tabPick(t, "Chưa có tài khoản", "No login yet")));
        return;
    }
    column->addWidget(profileWidgetRow(login, loginStatusChip(state, t)));
    const auto note = [column](const QString &text, const QString &key) {
        column->addSpacing(8);
        QLabel *label = plainLabel(text, 13, 400, palette::muted);
        label->setObjectName(key);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    if (isAccountErased(state)) {
        note(tabPick(t,
                     "Nhân viên này đã tự xoá tài khoản Quoven của họ. Hồ sơ nhân sự, chấm công và phiếu lương ở quán "
                     "bạn vẫn còn nguyên.",
                     "This employee deleted their own Quoven account. Their HR profile, attendance and payslips at "
                     "your store are all still here."),
             QStringLiteral("account-erased-note"));
        return;
    }
    // The role tested is that of the employee shown, not of the viewer.
    if (m_employee.accountRole == u"OWNER") {
        note(tabPick(t, "Hồ sơ chủ quán: không khoá đăng nhập hay cho nghỉ việc từ màn nhân sự.",
                     "Owner profile: sign-in cannot be locked and the owner cannot be let go from the HR screen."),
             QStringLiteral("owner-profile-note"));
        return;
    }
    const EmployeeViewer viewer = EmployeeViewer::of(m_container.read(signedInUserProvider).user,
                                                     m_container.read(permissionSetProvider));
    const AccountCardAction action = accountCardAction(viewer, m_employee);
    if (action == AccountCardAction::none)
        return;
    column->addSpacing(12);
    ProviderContainer *c = &m_container;
    // The handler gets its own copy of the employee and a guarded pointer to the card, as it may
    // run long after this rebuild.
    const Employee employee = m_employee;
    const QPointer<EmployeeAccountCard> self(this);
    auto *button = new SecondaryButton(
        action == AccountCardAction::disable ? tabPick(t, "Vô hiệu hoá đăng nhập", "Disable login")
                                             : tabPick(t, "Kích hoạt lại", "Reactivate"),
        [self, c, employee] {
            // A press does nothing if the card is gone or an action is already running for this
            // employee, so a second press during it is dropped.
            if (!self || isEmployeeActionRunning(employee.id))
                return;
            QWidget *context = self;
            runDetached([context, c, employee]() { return confirmDisableStaffLogin(context, *c, employee); },
                        QStringLiteral("[staff] khoá đăng nhập"));
        });
    button->setObjectName(action == AccountCardAction::disable ? QStringLiteral("account-disable")
                                                               : QStringLiteral("account-reactivate"));
    // The error colour marks the action that locks someone out; reactivating keeps the button's
    // own colour.
    if (action == AccountCardAction::disable)
        button->setTextColour(palette::errorText);
    // As wide as the card.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(40);
    column->addWidget(button);
}

EmployeeAccessTab::EmployeeAccessTab(ProviderContainer &container, const Employee &employee, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("employee-access-tab"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new EmployeeAccountCard(container, employee));
    // Takes the height the card does not need, so the card stays at the top of the tab.
    column->addStretch(1);
    profileScrolled(this, content, QStringLiteral("employee-access-scroll"));
}

}  // namespace quoven
