/*
 * Shows an employee's record in a dialog and saves the changed profile together with the pay. The
 * form keeps the chosen ids and codes in members and the texts in the fields, while the pay lives
 * in EmployeeFormPay, whose changed signal brings it back to the widgets through showPay. A save
 * refreshes the positions, sends the profile, then the pay, and closes the form. The form can be
 * closed during any wait, so callbacks and coroutines hold it through a QPointer and check
 * m_closed, and they test the container's alive token before using it again.
 */
#include "payroll/ui/EmployeeEditForm.h"

#include "payroll/PositionPay.h"
#include "staff/Department.h"
#include "staff/EmployeeEditRules.h"
#include "staff/EmployeeFile.h"
#include "staff/EmployeeRules.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/OwnStaffRecord.h"
#include "staff/StaffLog.h"

#include "core/refresh/DetachedTask.h"
#include "core/refresh/RefreshAndRead.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/InputFormatters.h"
#include "ui/OutcomeHost.h"
#include "ui/ScrollIntoView.h"
#include "ui/StoreImageField.h"
#include "ui/Validators.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QBoxLayout>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QResizeEvent>

namespace quoven {

namespace {

QString formPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

QFrame *formDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(palette::border.name()));
    return line;
}

// Hourly is the fallback as well as the label of "HOUR", so an unknown or empty unit also reads as
// hourly.
QString unitLabel(const QString &unit, const AppLocalizations &t)
{
    if (unit == u"SHIFT")
        return formPick(t, "Theo ca", "Per shift");
    if (unit == u"DAY")
        return formPick(t, "Theo ngày công", "Per day worked");
    if (unit == u"MONTH")
        return formPick(t, "Theo tháng", "Monthly");
    return formPick(t, "Theo giờ", "Hourly");
}

QDate currentDay()
{
    return storeToday();
}

}  // namespace

// Puts two fields next to each other, or one above the other when the row is narrow. Both have
// stretch 1, so they share the width equally.
TwoFieldRow::TwoFieldRow(QWidget *left, QWidget *right, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(left, 1, Qt::AlignTop);
    // A missing right field is replaced by an empty widget, which holds the other half of the row;
    // otherwise the left field would spread over the full width.
    m_layout->addWidget(right ? right : new QWidget, 1, Qt::AlignTop);
}

void TwoFieldRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void TwoFieldRow::arrange(int width)
{
    // At 380 pixels the fields stand side by side with a gap of 12; at 379 they are stacked with a
    // gap of 10.
    const bool wide = width >= 380;
    // Leaves the layout alone until the threshold is crossed, as this runs on each resize and
    // changing the direction triggers a new layout pass.
    if (wide == m_sideBySide)
        return;
    m_sideBySide = wide;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 12 : 10);
}

// The later initialisers read m_employee and not the parameter, which has been moved from by then.
// The form works on these copies, so the caller's record is not touched by editing.
EmployeeEditForm::EmployeeEditForm(ProviderContainer &container, Employee employee, ProfileOpener openProfile,
                                   std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_employee(std::move(employee))
    , m_openProfile(std::move(openProfile))
    , m_close(std::move(close))
    , m_pay(new EmployeeFormPay(m_employee.id, m_employee.positionId, this))
    , m_positionId(m_employee.positionId)
    , m_departmentId(m_employee.departmentId)
    , m_gender(m_employee.gender)
    , m_status(m_employee.status)
    , m_photoUrl(m_employee.photoUrl)
{
    setObjectName(QStringLiteral("employee-edit-form"));
    // Must be known before build, which reads it for the own-profile line and the late allowance
    // field. The combo boxes and the pay fields follow it later, in their refresh methods.
    m_locked = isOwnStaffRecord(container.read(signedInUserProvider).user, m_employee.staffId);
    build();
    const QPointer<EmployeeEditForm> self(this);
    connect(m_pay, &EmployeeFormPay::changed, this, [self] {
        if (self)
            self->showPay();
    });
    // Placed after build because the callback fills the position box, which has to exist. The same
    // holds for the departments below.
    watch(this, container, positionsProvider, [self](const AsyncValue<QList<Position>> &) {
        if (self)
            self->refreshPositions();
    });
    watch(this, container, departmentsProvider, [self](const AsyncValue<QList<Department>> &) {
        if (self)
            self->refreshDepartments();
    });
    showPay();
    refreshActions();
}

EmployeeEditForm::~EmployeeEditForm()
{
    // Done here, while m_pay still exists: it is a child of this form and is deleted by the
    // QObject base after this body.
    m_pay->close();
}

// Ends the form without closing the dialog. It may run more than once, from finish and from the
// dialog's outcome, and the destructor closes the pay again, so m_pay->close() must bear repeated
// calls.
void EmployeeEditForm::markClosed()
{
    m_closed = true;
    m_pay->close();
}

// These buttons are not in the form's own layout; the dialog takes them for its action row. They
// exist once build has run.
QList<QWidget *> EmployeeEditForm::actions() const
{
    return {m_cancel, m_save};
}

void EmployeeEditForm::build()
{
    const AppLocalizations t = appTextsOf(m_container);
    ProviderContainer *c = &m_container;
    const QPointer<EmployeeEditForm> self(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Creates a field, stores it in the member passed by reference and returns it, so a call can
    // stand directly inside a TwoFieldRow. The last argument says whether typing should
    // re-evaluate the buttons.
    const auto textField = [c, self](AppTextField *&field, const QString &key, const QString &label,
                                     const QString &text, int limit, bool refreshes) {
        AppTextField::Settings settings;
        settings.label = label;
        settings.key = key;
        settings.text = text;
        settings.maxChars = limit;
        settings.container = c;
        if (refreshes)
            settings.onChanged = [self](const QString &) {
                if (self)
                    self->refreshActions();
            };
        field = new AppTextField(settings);
        return field;
    };
    const Employee &e = m_employee;

    column->addWidget(new TwoFieldRow(
        textField(m_fullName, QStringLiteral("edit-full-name"), formPick(t, "Họ và tên", "Full name"), e.fullName, 255,
                  true),
        textField(m_phone, QStringLiteral("edit-phone"), formPick(t, "Số điện thoại", "Phone"), e.phone, 32, true)));

    auto *code = new QWidget;
    auto *codeColumn = new QVBoxLayout(code);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(4);
    QLabel *codeLine = plainLabel(formPick(t, "Mã nhân viên", "Employee code") + QStringLiteral(": ") + e.employeeCode,
                                  12, 400, palette::muted);
    codeLine->setObjectName(QStringLiteral("edit-employee-code"));
    codeColumn->addWidget(codeLine);
    // Tells users who open their own record why some fields do not react. The other fields, such
    // as phone and address, stay editable.
    if (m_locked) {
        QLabel *own = plainLabel(formPick(t,
                                          "Đây là hồ sơ của chính bạn: vị trí, phòng ban, lương và ngưỡng đi muộn chỉ "
                                          "chủ quán đổi được.",
                                          "This is your own profile: only the owner can change your position, "
                                          "department, pay and late allowance."),
                                 12, 500, palette::muted);
        own->setObjectName(QStringLiteral("employee-own-profile-locked"));
        own->setWordWrap(true);
        codeColumn->addWidget(own);
    }
    column->addWidget(code);

    // Starts without items or a change callback; refreshPositions supplies both, and supplies them
    // again whenever the list or the department changes.
    m_position = new AppComboBox(AppComboBox::Settings{{}, m_positionId, {}, formPick(t, "Vị trí", "Position"), {}, {}});
    m_position->setObjectName(QStringLiteral("edit-position"));
    column->addWidget(new TwoFieldRow(
        textField(m_email, QStringLiteral("edit-email"), QStringLiteral("Email"), e.email, 254, true), m_position));

    m_department = new AppComboBox(AppComboBox::Settings{{}, m_departmentId, {}, formPick(t, "Phòng ban", "Department"), {}, {}});
    m_department->setObjectName(QStringLiteral("edit-department"));
    // Read once, so the limits of the three date fields agree with each other even if the form
    // stays open past midnight.
    const QDate today = currentDay();
    // The calendar offers 2000-01-01 up to a year ahead, for someone hired but not yet started.
    // With no initial date given, a blank field opens it at today.
    column->addWidget(new TwoFieldRow(
        m_department, employeeDateField(m_hireDate, QStringLiteral("edit-hire-date"),
                                        formPick(t, "Ngày vào làm", "Hire date"), e.hireDate, QDate(2000, 1, 1),
                                        today.addDays(365), std::nullopt)));

    AppTextField::Settings salary;
    salary.label = formPick(t, "Lương thoả thuận", "Agreed salary");
    salary.placeholder = formPick(t, "28.000/giờ", "28,000/hour");
    salary.key = QStringLiteral("edit-agreed-salary");
    salary.container = c;
    salary.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
    // Typing goes into the pay state and not just into the field, because the state is what a save
    // sends.
    salary.onChanged = [self](const QString &text) {
        if (!self)
            return;
        EmployeeFormPayState state = self->m_pay->state();
        // Text equal to the state is not an edit. Without this test, text that showPay puts in the
        // field could come back here and clear rateFromPosition, though the user typed nothing.
        if (state.salaryText == text)
            return;
        state.salaryText = text;
        // A rate typed by hand is no longer the position's pre-fill, so the mark is taken off.
        state.rateFromPosition = false;
        self->m_pay->setState(state);
    };
    m_salary = new AppTextField(salary);
    QList<SelectItem> units;
    for (const char *code : {"HOUR", "SHIFT", "DAY", "MONTH"})
        units.append(SelectItem{QString::fromLatin1(code), unitLabel(QString::fromLatin1(code), t)});
    // HOUR is a starting choice until showPay, called at the end of the constructor, selects the
    // unit held in the pay state.
    m_unit = new AppComboBox(AppComboBox::Settings{units, QStringLiteral("HOUR"), {}, formPick(t, "Đơn vị", "Unit"), {}, {}});
    m_unit->setObjectName(QStringLiteral("edit-pay-unit"));
    column->addWidget(new TwoFieldRow(m_salary, m_unit));

    AppTextField::Settings grace;
    grace.label = formPick(t, "Cho phép muộn (phút)", "Late grace (minutes)");
    grace.placeholder = formPick(t, "theo quán", "store default");
    grace.noteText = formPick(t, "Bỏ trống = theo ca làm / quán. Đặt riêng sẽ đè cả hai.",
                              "Leave blank to follow the shift / store threshold. A value here overrides both.");
    grace.key = QStringLiteral("edit-late-grace");
    grace.container = c;
    grace.enabled = !m_locked;
    // No own allowance is shown as a blank field and not as 0, since 0 would be a value of its own
    // that overrides the shift and the store.
    grace.text = e.lateGraceMinutes ? QString::number(*e.lateGraceMinutes) : QString();
    // Minutes only: a letter would otherwise send -1 and clear the allowance.
    grace.inputFormatters = {std::make_shared<AllowedCharactersInputFormatter>(QStringLiteral("0123456789")),
                             std::make_shared<CharacterCapInputFormatter>(6)};
    m_lateGrace = new AppTextField(grace);
    column->addWidget(new TwoFieldRow(m_lateGrace, nullptr));

    // Stands under the pay fields for as long as the rate has not been loaded; showPay hides it
    // once it has.
    m_payNote = plainLabel(formPick(t, "Chưa đọc được mức lương hiện tại — sửa trong tab Lương của hồ sơ.",
                                    "Could not load the current rate — edit it in the profile Salary tab."),
                           12, 400, palette::muted);
    m_payNote->setObjectName(QStringLiteral("edit-pay-note"));
    m_payNote->setWordWrap(true);
    column->addWidget(m_payNote);

    column->addWidget(formDivider());
    StoreImageField::Settings photo;
    photo.imageUrl = m_photoUrl;
    photo.storeId = m_container.read(currentStoreIdProvider);
    photo.kind = StoreImageKind::employee;
    photo.label = formPick(t, "Ảnh đại diện", "Photo");
    photo.maxSide = 512;
    photo.previewSize = 96;
    photo.circular = true;
    // The new address is just kept in the form. It reaches the record with the next save, so
    // cancelling leaves the stored photo address as it was.
    photo.onChanged = [self](const QString &url) {
        if (self)
            self->m_photoUrl = url;
    };
    // While a picture is uploading Save is off, as the draft would still carry the previous
    // address.
    photo.onBusyChanged = [self](bool busy) {
        if (!self)
            return;
        self->m_uploading = busy;
        self->refreshActions();
    };
    m_photo = new StoreImageField(m_container, photo);
    m_photo->setObjectName(QStringLiteral("edit-photo"));
    column->addWidget(m_photo);

    // The first item has an empty value, so choosing it clears the gender instead of leaving the
    // old one.
    QList<SelectItem> genders{{QString(), formPick(t, "— Không —", "— None —")},
                              {QStringLiteral("MALE"), formPick(t, "Nam", "Male")},
                              {QStringLiteral("FEMALE"), formPick(t, "Nữ", "Female")},
                              {QStringLiteral("OTHER"), formPick(t, "Khác", "Other")}};
    m_genderSelect = new AppComboBox(AppComboBox::Settings{genders, m_gender,
                                                           [self](const QVariant &value) {
                                                               if (self)
                                                                   self->m_gender = value.toString();
                                                           },
                                                           formPick(t, "Giới tính", "Gender"), {}, {}});
    m_genderSelect->setObjectName(QStringLiteral("edit-gender"));
    // A blank birth date opens the calendar on 1 January 25 years back, so in 2030 it starts at
    // 2005-01-01, which saves paging from today. Future dates are not offered.
    column->addWidget(new TwoFieldRow(
        employeeDateField(m_dob, QStringLiteral("edit-dob"), formPick(t, "Ngày sinh", "Date of birth"), e.dob,
                          QDate(1940, 1, 1), today, QDate(today.year() - 25, 1, 1)),
        m_genderSelect));

    column->addWidget(textField(m_address, QStringLiteral("edit-address"), formPick(t, "Địa chỉ", "Address"),
                                e.address, 255, false));
    // The returned pointer is not used here: the note is set on the member first, and the field
    // then gets a full row.
    textField(m_nationalId, QStringLiteral("edit-national-id"), formPick(t, "Số CCCD", "National ID"), e.nationalId,
              255, false);
    m_nationalId->setNoteText(formPick(t, "Chỉ lưu số, không lưu ảnh", "Number only — no scans are stored"));
    column->addWidget(m_nationalId);

    QList<SelectItem> statuses;
    for (const char *code : {"PROBATION", "ACTIVE", "ON_LEAVE"})
        statuses.append(SelectItem{QString::fromLatin1(code), employeeStatusLabel(QString::fromLatin1(code), t)});
    m_statusSelect = new AppComboBox(AppComboBox::Settings{statuses, m_status,
                                                           [self](const QVariant &value) {
                                                               // An empty value is ignored, so the status is never
                                                               // cleared. A record whose status is not among the
                                                               // three offered keeps it until the user picks
                                                               // another.
                                                               if (self && !value.toString().isEmpty())
                                                                   self->m_status = value.toString();
                                                           },
                                                           formPick(t, "Trạng thái", "Status"), {}, {}});
    m_statusSelect->setObjectName(QStringLiteral("edit-status"));
    // An empty probation end opens the calendar 60 days from today, and the choice goes up to 730
    // days ahead.
    column->addWidget(new TwoFieldRow(
        employeeDateField(m_probationEnd, QStringLiteral("edit-probation-end"),
                          formPick(t, "Hết thử việc", "Probation ends"), e.probationEnd, QDate(2000, 1, 1),
                          today.addDays(730), today.addDays(60)),
        m_statusSelect));

    column->addWidget(formDivider());
    column->addWidget(new TwoFieldRow(
        textField(m_contactName, QStringLiteral("edit-contact-name"), formPick(t, "Tên người liên hệ", "Contact name"),
                  e.emergencyName, 255, false),
        textField(m_contactPhone, QStringLiteral("edit-contact-phone"), formPick(t, "Số điện thoại", "Phone"),
                  e.emergencyPhone, 32, false)));

    AppTextField::Settings note;
    note.label = formPick(t, "Ghi chú", "Note");
    note.key = QStringLiteral("edit-note");
    note.text = e.note;
    note.maxChars = 2000;
    note.maxLines = 2;
    note.minLines = 2;
    note.container = c;
    m_note = new AppTextField(note);
    column->addWidget(m_note);

    m_errorLabel = plainLabel(QString(), 12, 500, palette::errorText);
    m_errorLabel->setObjectName(QStringLiteral("edit-error"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    // The busy test repeats what the disabled button already says, so a press that still arrives
    // during a save cannot close the form.
    m_cancel = new SecondaryButton(formPick(t, "Huỷ", "Cancel"), [self] {
        if (self && !self->m_busy)
            self->finish();
    });
    m_cancel->setObjectName(QStringLiteral("edit-cancel"));
    m_save = new AccentButton(formPick(t, "Lưu", "Save"), [self] {
        if (!self)
            return;
        EmployeeEditForm *form = self;
        runDetached([form]() { return form->saveEmployeeForm(); }, QStringLiteral("[staff] lưu hồ sơ"));
    });
    m_save->setObjectName(QStringLiteral("edit-save"));
}

// Builds a date field that can be typed in or filled from a calendar. first and last limit the
// calendar, and initial is where it opens when the field holds no readable date.
QWidget *EmployeeEditForm::employeeDateField(AppTextField *&field, const QString &key, const QString &label,
                                             const QString &text, QDate first, QDate last,
                                             std::optional<QDate> initial)
{
    const AppLocalizations t = appTextsOf(m_container);
    const QPointer<EmployeeEditForm> self(this);
    AppTextField::Settings settings;
    settings.label = label;
    settings.placeholder = QStringLiteral("YYYY-MM-DD");
    settings.key = key;
    settings.text = text;
    settings.container = &m_container;
    settings.inputFormatters = {std::make_shared<AllowedCharactersInputFormatter>(QStringLiteral("0123456789-"))};
    auto *pick = new IconTextButton(QStringLiteral("calendar"), formPick(t, "Chọn ngày", "Pick date"), {}, 18);
    pick->setObjectName(key + QStringLiteral("-pick"));
    settings.trailing = pick;
    field = new AppTextField(settings);
    AppTextField *held = field;
    // Set after the field is made, because the handler needs the finished field while the field's
    // settings already needed the button.
    pick->setOnPressed([self, held, label, first, last, initial] {
        if (!self)
            return;
        EmployeeEditForm *form = self;
        runDetached([form, held, label, first, last, initial]() {
            return form->pickEmployeeDate(held, label, first, last, initial);
        },
                    QStringLiteral("[staff] chọn ngày"));
    });
    return field;
}

QCoro::Task<> EmployeeEditForm::pickEmployeeDate(AppTextField *field, QString label, QDate first, QDate last,
                                                 std::optional<QDate> initial)
{
    const QPointer<EmployeeEditForm> self(this);
    const QPointer<AppTextField> target(field);
    // The typed date comes first, then the field's suggested one, then today. Text that does not
    // parse is treated like a blank field.
    QDate start = parseDateOnly(field->text()).value_or(initial.value_or(currentDay()));
    // Brings the start inside the limits, which std::clamp requires to be in order. A hire date of
    // 1995-03-01 opens the calendar at 2000-01-01.
    start = std::clamp(start, first, last);
    const AppLocalizations t = appTextsOf(m_container);
    const std::optional<QDate> picked = co_await showDatePickDialog(this, t, first, start, label, last);
    // The calendar may be cancelled, and the form or the field may be gone by the time it answers;
    // in these cases the text stays as it was.
    if (!picked || !self || self->m_closed || !target)
        co_return;
    target->setText(formatQueryDate(*picked));
}

// Rebuilds the position choices from the list and the chosen department. It runs when the list
// changes and when a department is picked.
void EmployeeEditForm::refreshPositions()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    QString first = formPick(t, "— Không —", "— None —");
    // The first item doubles as a status line while there is no list. A list that is present wins
    // over an error, so a failed reload leaves the choices usable.
    if (!positions.value)
        first = positions.error ? formPick(t, "Không tải được danh sách", "Couldn't load the list")
                                : formPick(t, "Đang tải…", "Loading…");
    QList<SelectItem> items{{QString(), first}};
    bool chosenShown = false;
    if (positions.value) {
        for (const Position &position : *positions.value) {
            if (!positionAllowedIn(position, m_departmentId))
                continue;
            items.append(SelectItem{position.id, position.name});
            chosenShown = chosenShown || position.id == m_positionId;
        }
    }
    // When the chosen position is not among the items, for instance while the list is loading, the
    // box shows its first line but m_positionId is kept. A save before the list arrives therefore
    // does not wipe the position.
    m_position->setItems(items, chosenShown ? m_positionId : QString());
    const QPointer<EmployeeEditForm> self(this);
    // On the user's own record the box gets an empty function; choosePosition checks the lock
    // again by itself.
    m_position->setOnChanged(m_locked ? std::function<void(const QVariant &)>()
                                      : [self](const QVariant &value) {
                                            if (self)
                                                self->choosePosition(value.toString());
                                        });
}

void EmployeeEditForm::refreshDepartments()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<QList<Department>> departments = m_container.read(departmentsProvider);
    QString first = formPick(t, "— Không —", "— None —");
    if (!departments.value)
        first = departments.error ? formPick(t, "Không tải được danh sách", "Couldn't load the list")
                                  : formPick(t, "Đang tải…", "Loading…");
    QList<SelectItem> items{{QString(), first}};
    if (departments.value) {
        for (const Department &department : *departments.value)
            items.append(SelectItem{department.id, department.name});
    }
    // The chosen id is passed even when it is not among the items, and m_departmentId does not
    // change here.
    m_department->setItems(items, m_departmentId);
    const QPointer<EmployeeEditForm> self(this);
    m_department->setOnChanged(m_locked ? std::function<void(const QVariant &)>()
                                        : [self](const QVariant &value) {
                                              if (self)
                                                  self->chooseDepartment(value.toString());
                                          });
}

void EmployeeEditForm::choosePosition(const QString &positionId)
{
    // Picking the position that is already set is no change, so it does not pre-fill the pay
    // again.
    if (m_locked || positionId == m_positionId)
        return;
    m_positionId = positionId;
    prefillPay();
}

void EmployeeEditForm::chooseDepartment(const QString &departmentId)
{
    if (m_locked)
        return;
    m_departmentId = departmentId;
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    // The position is judged against the new department when the list is there. Without a list
    // nothing can be decided, so the position is kept.
    if (positions.value && !m_positionId.isEmpty()) {
        bool allowed = false;
        for (const Position &position : *positions.value)
            allowed = allowed || (position.id == m_positionId && positionAllowedIn(position, departmentId));
        // Covers a position the department does not allow and also one that is no longer in the
        // list.
        if (!allowed)
            m_positionId.clear();
    }
    // Comes after both ids are settled, because the items are filtered by m_departmentId and
    // selected by m_positionId. The pay then follows whichever position remains.
    refreshPositions();
    prefillPay();
}

void EmployeeEditForm::prefillPay()
{
    // The pay is told of the new position even when nothing is pre-filled. The state is written
    // back just when prefillPayFromPosition reports a change.
    m_pay->setPositionId(m_positionId);
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    const std::optional<Position> position = findPositionById(m_container, m_positionId, positions.value);
    EmployeeFormPayState state = m_pay->state();
    if (prefillPayFromPosition(state, position))
        m_pay->setState(state);
}

// Brings the pay widgets in line with the pay state. It is the way back from the state to the
// screen, for loaded values, pre-fills and the user's own edits alike.
void EmployeeEditForm::showPay()
{
    const EmployeeFormPayState &state = m_pay->state();
    // Text that already matches is not set again, so a keystroke that comes back through the
    // changed signal does not rewrite the field being typed in.
    if (m_salary->text() != state.salaryText)
        m_salary->setText(state.salaryText);
    m_unit->setSelected(state.unit);
    // Pay can be edited once the current rate is known and the record is not the user's own. Until
    // then, typing would start from an unknown rate.
    const bool open = state.loaded && !m_locked;
    m_salary->setFieldEnabled(open);
    // Replaced only when it opens or closes: this may run inside the unit's
    // own change callback.
    if (m_payOpen != open) {
        m_payOpen = open;
        const QPointer<EmployeeEditForm> self(this);
        m_unit->setOnChanged(open ? [self](const QVariant &value) {
            if (!self || value.toString().isEmpty())
                return;
            EmployeeFormPayState next = self->m_pay->state();
            // Selecting the unit the state already holds, as showPay itself does, must not count
            // as a choice by the user.
            if (next.unit == value.toString())
                return;
            next.unit = value.toString();
            // A unit picked by the user is no longer the position's pre-fill.
            next.rateFromPosition = false;
            self->m_pay->setState(next);
        }
                                  : std::function<void(const QVariant &)>());
    }
    m_payNote->setVisible(!state.loaded);
}

// The buttons do not follow the members by themselves: code that changes m_busy or m_uploading has
// to call this afterwards.
void EmployeeEditForm::refreshActions()
{
    m_save->setEnabled(canSaveEmployeeForm(m_fullName->text()) && !m_busy && !m_uploading);
    m_cancel->setEnabled(!m_busy);
}

// Shows the message, or hides the line when given none.
void EmployeeEditForm::setError(const std::optional<QString> &error)
{
    m_error = error;
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
    // The line sits at the foot of a form taller than most windows: a
    // refused save would otherwise seem to do nothing.
    if (error)
        scrollIntoViewSoon(m_errorLabel);
}

// Closes the form for good. The form is marked closed before m_close runs, so a coroutine that
// wakes up later sees it. The form may be destroyed as a result, so callers copy what they still
// need beforehand.
void EmployeeEditForm::finish()
{
    markClosed();
    if (m_close)
        m_close();
}

// Starts from the record as it was opened, so fields the form does not edit, such as the employee
// code, keep their values. Texts are trimmed. The pay is not part of it and is saved separately.
Employee EmployeeEditForm::draft() const
{
    Employee d = m_employee;
    d.fullName = m_fullName->text().trimmed();
    d.phone = m_phone->text().trimmed();
    d.email = m_email->text().trimmed();
    d.positionId = m_positionId;
    d.departmentId = m_departmentId;
    d.hireDate = m_hireDate->text().trimmed();
    d.lateGraceMinutes = lateGraceMinutesFromText(m_lateGrace->text());
    d.photoUrl = m_photoUrl;
    d.dob = m_dob->text().trimmed();
    d.gender = m_gender;
    d.address = m_address->text().trimmed();
    d.nationalId = m_nationalId->text().trimmed();
    d.probationEnd = m_probationEnd->text().trimmed();
    d.status = m_status;
    d.emergencyName = m_contactName->text().trimmed();
    d.emergencyPhone = m_contactPhone->text().trimmed();
    d.note = m_note->text().trimmed();
    return d;
}

// Saves in three steps: fresh positions, the profile, then the pay. Closing the form before the
// positions arrive stops the save; once the profile request is under way, the pay follows even if
// the form is gone.
QCoro::Task<> EmployeeEditForm::saveEmployeeForm()
{
    // A second press during a save, or one that arrives after closing, is dropped, so two saves
    // never overlap.
    if (m_busy || m_closed)
        co_return;
    const QPointer<EmployeeEditForm> self(this);
    const AppLocalizations t = appTextsOf(m_container);
    const Employee toSend = draft();
    // Runs before m_busy is set, so a text that is too long can return without giving the buttons
    // back.
    if (const std::optional<QString> tooLong = firstTooLongError(t, employeeFormLengthFields(toSend))) {
        setError(tooLong);
        co_return;
    }
    m_busy = true;
    refreshActions();
    // Taken before the first wait. c is a plain pointer, and the token is what tells afterwards
    // whether the container behind it still exists.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    ProviderContainer *c = &m_container;
    // Also made before any wait: on a duplicate ID the form has finished, and the message needs
    // another widget to stand over.
    const OutcomeHost host(this);
    const std::optional<QList<Position>> fresh = co_await refreshAndRead(*c, positionsProvider);
    if (!self || self->m_closed || alive.expired())
        co_return;
    // The pay step needs the current positions, so when they cannot be read nothing is sent and
    // the form is released for another try.
    if (!fresh) {
        m_busy = false;
        setError(formPick(t, "Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết nối rồi thử lại.",
                          "The data needed to save this correctly hasn't loaded — check your connection and try "
                          "again."));
        refreshActions();
        co_return;
    }
    setError(std::nullopt);
    // From here on the save works with local copies, because the members go away with the form
    // during the next waits.
    const QString employeeId = m_employee.id;
    const EmployeeFormPayState pay = m_pay->state();
    const QString positionId = m_positionId;
    // The failure is carried out of the try block because a catch handler cannot contain co_await,
    // and the duplicate case below waits for a dialog.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        // If this throws, the pay is not sent. If the pay step throws after it, the profile is
        // already stored, and the next press of Save sends both parts again.
        const Employee saved = co_await updateEmployee(repository, storeId, employeeId, toSend);
        Q_UNUSED(saved);
        // The container is used again for the pay, so it must be checked after the wait.
        if (alive.expired())
            co_return;
        co_await saveEmployeeFormPay(*c, repository, storeId, employeeId, pay, positionId, *fresh);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (!failure) {
        // Reloads the employee list and this employee's history even when the form was closed
        // meanwhile, as the stored record has changed either way.
        c->invalidate(employeesProvider);
        c->invalidate(employeeHistoryProvider(employeeId));
        if (self && !self->m_closed)
            self->finish();
        co_return;
    }
    if (!self || self->m_closed)
        co_return;
    // A duplicate ID number comes with the id of the employee who holds it, so instead of an error
    // line the user is taken to that profile.
    if (const std::optional<QString> other = duplicateEmployeeIdOf(failure)) {
        // Copied before finish, after which the members can no longer be relied on.
        const ProfileOpener open = m_openProfile;
        finish();
        if (!host)
            co_return;
        QPointer<QWidget> over(host.widget());
        const QString message =
            formPick(t, "Số CCCD này đã có trong hồ sơ của một nhân viên đang làm ở quán — không tạo hồ sơ mới. Đang mở "
                        "hồ sơ đó.",
                     "This ID number already belongs to a current employee of this store — no new profile was "
                     "created. Opening that profile.");
        co_await showResultDialog(over, t, false, message);
        // The other profile opens after the message has been answered, and just when its host
        // widget and the container have lasted that long.
        if (over && open && !alive.expired())
            open(over, *other);
        co_return;
    }
    // Any other failure leaves the form open with its values. The flag is cleared first because
    // refreshActions reads it.
    m_busy = false;
    setError(employeeFormErrorMessage(failure, t));
    refreshActions();
}

// Opens the form in a dialog and waits until that is over. The employee is taken by value, so the
// copy in the coroutine frame and the one in the builder do not depend on the caller's list.
QCoro::Task<> showEmployeeEditForm(QWidget *context, ProviderContainer &container, Employee employee,
                                   EmployeeEditForm::ProfileOpener openProfile)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    const DialogBuilder builder = [c, t, employee, openProfile](DialogRoute &route) -> QWidget * {
        // The route may be gone before the form calls back, so it is held weakly and dismissed if
        // it is still there.
        QPointer<DialogRoute> closing(&route);
        auto *form = new EmployeeEditForm(*c, employee, openProfile, [closing] {
            if (closing)
                closing->dismiss();
        });
        // Escape and the window's own close end the form as Cancel does.
        QObject::connect(route.outcome().get(), &DialogOutcome::settled, form, [form] { form->markClosed(); });
        AppDialog::Settings settings;
        settings.title = formPick(t, "Sửa hồ sơ", "Edit record");
        settings.content = form;
        settings.actions = form->actions();
        settings.maxWidth = 560;
        settings.fit = AppDialogFit::scroll;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("employeeEditDialog"));
        // The pay set-up is read once the form is up, never inside its
        // opening.
        const QPointer<EmployeeFormPay> pay(form->pay());
        // Queued, so the call runs from the event loop after the builder has returned. With the
        // form as its context it is dropped if the form is destroyed first, and isOpen covers a
        // form that was closed but still exists.
        QMetaObject::invokeMethod(
            form,
            [c, pay] {
                if (pay && pay->isOpen())
                    runDetached([c, pay]() { return loadEmployeeFormPay(*c, pay); },
                                QStringLiteral("[staff] đọc mức lương"));
            },
            Qt::QueuedConnection);
        return card;
    };
    co_await showAppDialog(context, builder);
}

}  // namespace quoven
