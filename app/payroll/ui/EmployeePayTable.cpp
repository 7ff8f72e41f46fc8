/*
 * Lets a user pick an employee and view or change that person's pay: mode, rate, overtime, absence
 * deduction and the items applied to the payslip. Choosing someone starts a detached load that
 * reads positions and employees, derives the position's pay as a baseline, then fetches the
 * person's own configuration and fills the fields against that baseline. Save goes the other way,
 * turning the fields and the baseline back into a configuration. Both coroutines may outlive the
 * widget, so they hold it through a QPointer and check it after waiting. What is shown follows
 * from the member state through refresh(), which the handlers call after changing that state.
 */
#include "payroll/ui/EmployeePayTable.h"

#include "payroll/EmployeeSalaryConfig.h"
#include "payroll/ui/PayrollSettingsPanel.h"
#include "staff/Department.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/OwnStaffRecord.h"
#include "staff/Positions.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/refresh/RefreshAndRead.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppCheckbox.h"
#include "ui/AppComboBox.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Icons.h"
#include "ui/InputFormatters.h"
#include "ui/LabeledSwitch.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

// The two coroutines behind the table. They are static and take their arguments by value because
// they go on after the call that started them has returned; a reference to a caller's local would
// dangle at the first suspension.
struct EmployeePayFlow
{
    // Works in stages: wait for both lists, set the baseline, fetch the pay, fill the fields.
    // After the waits it compares the chosen id with its own, so a slow answer for one person is
    // dropped once another is chosen. With A chosen and then B, the load for A finds "B" and
    // returns without touching the fields.
    static QCoro::Task<> load(QPointer<EmployeePayTable> table, ProviderContainer *container, QString employeeId)
    {
        // The container can go while a read is out (the tab closed, the
        // session ended): the reads then end without data, and the
        // container is not touched again.
        const std::weak_ptr<bool> alive = container->aliveToken();
        // The store id and the texts are copied out before the first co_await, since they are
        // needed late in the function, when the container may no longer exist.
        const QString storeId = container->read(currentStoreIdProvider);
        const AppLocalizations texts = appTextsOf(*container);
        std::optional<QList<Position>> positions = co_await refreshAndRead(*container, positionsProvider);
        if (alive.expired())
            co_return;
        // A list still loading (first shown, or after Retry) is waited for
        // rather than reported missing.
        if (!positions && container->read(positionsProvider).isLoading) {
            // A throw while waiting leaves the list empty, so a failed load and a list that has no
            // data end in the same place: the lists-missing state further down.
            try {
                const QList<Position> loaded = co_await futureOf(*container, positionsProvider);
                positions = loaded;
            } catch (...) {
            }
        }
        // Needed again because the wait above may have suspended; the next line reads from the
        // container.
        if (alive.expired())
            co_return;
        std::optional<QList<Employee>> employees = co_await refreshAndRead(*container, employeesProvider(QString()));
        if (alive.expired())
            co_return;
        // Same treatment as the positions: a list that is merely still loading is waited for, and
        // an error counts as no list.
        if (!employees && container->read(employeesProvider(QString())).isLoading) {
            try {
                const QList<Employee> loaded = co_await futureOf(*container, employeesProvider(QString()));
                employees = loaded;
            } catch (...) {
            }
        }
        // Returning here without finishLoad is deliberate when the choice has moved on: the
        // loading flag then belongs to the newer load, and clearing it would reveal the detail
        // area too early.
        if (alive.expired() || !table || table->m_chosenId != employeeId)
            co_return;
        // Without both lists the position's pay is unknown, so the individual pay isn't fetched at
        // all. Loading still has to be finished here, otherwise the ring would keep turning and
        // hide the banner with its Retry button.
        if (!positions || !employees) {
            table->applyListsMissing();
            table->finishLoad(employeeId);
            co_return;
        }
        // Stays empty for an employee with no position, or whose position id is not in the list.
        // That is not a failure: the baseline is then made from no position and the load
        // continues.
        std::optional<Position> position;
        for (const Employee &employee : *employees) {
            if (employee.id != employeeId || employee.positionId.isEmpty())
                continue;
            for (const Position &candidate : *positions) {
                if (candidate.id == employee.positionId) {
                    position = candidate;
                    break;
                }
            }
            // Ends the search at the chosen employee, whether or not the inner loop found a
            // matching position.
            break;
        }
        // Must come before applyPay, which works out the field texts from the configuration
        // together with m_baseline. In the other order the fields would be filled against the
        // previous person's position pay.
        table->applyBaseline(payBaselineOf(position));
        // The last use of the container in this load. The shared_ptr keeps the repository alive
        // through the fetch, so the check after it only has to look at the table.
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        std::optional<EmployeeSalaryConfig> config;
        QString failure;
        try {
            const EmployeeSalaryConfig loaded = co_await fetchEmployeeSalaryConfig(repository, storeId, employeeId);
            config = loaded;
        } catch (...) {
            // The exception is turned into a sentence inside the handler because
            // std::current_exception() refers to it only there.
            failure = friendlyError(std::current_exception(), texts);
        }
        if (!table || table->m_chosenId != employeeId)
            co_return;
        if (config)
            table->applyPay(*config);
        else
            table->applyPayFailure(failure);
        table->finishLoad(employeeId);
    }

    // Sends a configuration captured when Save was pressed. The container is read only before the
    // first co_await, so no alive token is needed here, and the write itself does not depend on
    // the table still existing.
    static QCoro::Task<> save(QPointer<EmployeePayTable> table, ProviderContainer *container, QString employeeId,
                              EmployeeSalaryConfig config, QStringList ticked)
    {
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        const AppLocalizations texts = appTextsOf(*container);
        std::optional<QString> failure;
        try {
            co_await saveEmployeeSalaryConfig(repository, storeId, employeeId, config, ticked);
        } catch (...) {
            failure = friendlyError(std::current_exception(), texts);
        }
        // With the table gone there is nothing to show a dialog over, so the outcome is dropped
        // silently. Otherwise the dialog is awaited, which keeps m_saving set, and Save disabled,
        // until it completes.
        if (table) {
            if (failure)
                co_await showResultDialog(table, texts, false, failure);
            else
                co_await showResultDialog(table, texts, true);
        }
        // Checked a second time because the table may have been destroyed while the dialog was
        // open.
        if (table)
            table->setSaving(false);
    }
};

namespace {

QLabel *payHint(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, 12, 400, palette::muted, parent);
    label->setWordWrap(true);
    return label;
}

// Builds a field for a money amount. The formatter is what restricts typing to digits; the input
// method hint only asks an on-screen keyboard to offer them.
AppTextField *payAmountField(const QString &label, const QString &key, QWidget *parent)
{
    AppTextField::Settings settings;
    settings.label = label;
    settings.key = key;
    settings.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>()};
    auto *field = new AppTextField(settings, parent);
    field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

}  // namespace

// A bordered box with an info icon and one wrapping text. It starts empty, and
// EmployeePayTable::refresh() supplies the sentence through setNote.
PositionPayNote::PositionPayNote(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("positionPayNote"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIconPixmap(AppIcon::info, 18, palette::deepTeal, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = plainLabel(QString(), 13, 500, palette::ink, this);
    m_text->setObjectName(QStringLiteral("positionPayNoteText"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
}

void PositionPayNote::setNote(const QString &text)
{
    m_text->setText(text);
}

QString PositionPayNote::text() const
{
    return m_text->text();
}

void PositionPayNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(palette::white);
    // The pen is 1.5 wide and centred on the outline, so the rectangle is pulled in by half of
    // that. In a widget 200 wide the outline runs from 0.75 to 199.25 and the stroke covers
    // exactly 0 to 200; without the inset its outer half would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
}

// Builds all widgets once and then only shows, hides or updates them. The component list is fixed
// for the life of the table, so there is one checkbox for each entry in it.
EmployeePayTable::EmployeePayTable(ProviderContainer &container, QList<SalaryComponent> components, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_components(std::move(components))
{
    setObjectName(QStringLiteral("employeePayTable"));
    const AppLocalizations &t = m_texts;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The settings keep what is typed in them while the employee list
    // reloads, so they sit outside its view.
    m_settings = new PayrollSettingsPanel(container, this);
    column->addWidget(m_settings);

    ProviderContainer *c = &container;
    AsyncViewSettings viewSettings =
        friendlyAsyncSettings(t, [c] { c->invalidate(employeesProvider(QString())); });
    viewSettings.padding = 8;
    // The data builder returns a widget of no height because the loaded list is shown in the combo
    // box below. This view is there for the loading and error states and their retry.
    m_employeesView = new AsyncValueView<QList<Employee>>(
        [](const QList<Employee> &, bool) {
            auto *none = new QWidget;
            none->setFixedHeight(0);
            return none;
        },
        std::move(viewSettings), this);
    m_employeesView->setObjectName(QStringLiteral("employeePayEmployees"));
    column->addWidget(m_employeesView);

    m_editor = new QWidget(this);
    m_editor->setObjectName(QStringLiteral("employeePayEditor"));
    auto *editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(10);
    AppComboBox::Settings pick;
    pick.label = pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Employee"));
    pick.placeholder = pick.label;
    // An invalid value means the selection was cleared and is passed on as an empty id, which
    // chooseEmployee treats as nobody chosen.
    pick.onChanged = [this](const QVariant &value) { chooseEmployee(value.isValid() ? value.toString() : QString()); };
    m_employeeSelect = new AppComboBox(pick, m_editor);
    m_employeeSelect->setObjectName(QStringLiteral("employeePaySelect"));
    editor->addWidget(m_employeeSelect);
    m_ring = new ProgressRing(26, 3, palette::brandTeal, 1400, m_editor);
    m_ring->setObjectName(QStringLiteral("employeePayLoading"));
    editor->addWidget(m_ring, 0, Qt::AlignHCenter);

    m_detail = new QWidget(m_editor);
    m_detail->setObjectName(QStringLiteral("employeePayDetail"));
    auto *detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(10);
    m_note = new PositionPayNote(m_detail);
    detail->addWidget(m_note);
    m_selfLock = payHint(pickText(t,
                                  QStringLiteral("Không tự sửa lương, thưởng/phạt, đơn giá vị trí hay hợp đồng của chính "
                                                 "mình — nhờ chủ quán làm việc này."),
                                  QStringLiteral("You cannot change your own pay, bonuses/penalties, position rate or "
                                                 "contracts — ask the owner to do this.")),
                         m_detail);
    m_selfLock->setObjectName(QStringLiteral("salary-self-locked"));
    detail->addWidget(m_selfLock);

    // The lists are invalidated before the load starts, so that the load asks for new ones instead
    // of meeting the failed result again. With nobody chosen there is no pay to load and only the
    // lists are renewed.
    auto *retryLists = new SecondaryButton(pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")), [this, c] {
        c->invalidate(positionsProvider);
        c->invalidate(departmentsProvider);
        c->invalidate(employeesProvider(QString()));
        if (!m_chosenId.isEmpty())
            loadEmployeePay(m_chosenId);
    });
    retryLists->setObjectName(QStringLiteral("employeePayListsRetry"));
    AppNoticeBanner::Settings missing;
    missing.tone = AppNoticeTone::error;
    missing.key = QStringLiteral("employeePayListsMissing");
    missing.message = pickText(t,
                               QStringLiteral("Chưa tải được dữ liệu cần để lưu cho đúng — kiểm tra kết nối rồi thử lại."),
                               QStringLiteral("The data needed to save this correctly hasn't loaded — check your "
                                              "connection and try again."));
    missing.trailing = retryLists;
    m_missing = new AppNoticeBanner(missing, m_detail);
    detail->addWidget(m_missing);

    m_payFailure = new QWidget(m_detail);
    m_payFailure->setObjectName(QStringLiteral("employeePayLoadFailure"));
    auto *failureRow = new QHBoxLayout(m_payFailure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_payFailureText = plainLabel(QString(), 13, 500, palette::errorText, m_payFailure);
    m_payFailureText->setObjectName(QStringLiteral("employeePayLoadFailureText"));
    m_payFailureText->setWordWrap(true);
    failureRow->addWidget(m_payFailureText, 1);
    // Runs the whole load again, not just the pay fetch, so the baseline is rebuilt from the
    // current position as well.
    auto *retryPay = new SecondaryButton(pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")), [this] {
        if (!m_chosenId.isEmpty())
            loadEmployeePay(m_chosenId);
    }, m_payFailure);
    retryPay->setObjectName(QStringLiteral("employeePayLoadRetry"));
    failureRow->addWidget(retryPay, 0, Qt::AlignVCenter);
    detail->addWidget(m_payFailure);

    AppComboBox::Settings modes;
    modes.label = pickText(t, QStringLiteral("Chế độ lương"), QStringLiteral("Salary mode"));
    for (const QString &code : payModeCodes())
        modes.items.append(SelectItem{code, payModeText(t, code)});
    modes.selected = m_mode;
    // Only the mode changes; the amount already typed stays as it is and is not converted. The
    // refresh relabels the rate field and shows or hides the deduction block to match.
    modes.onChanged = [this](const QVariant &value) {
        m_mode = value.isValid() ? value.toString() : QStringLiteral("HOUR");
        refresh();
    };
    m_modeSelect = new AppComboBox(modes, m_detail);
    m_modeSelect->setObjectName(QStringLiteral("employeePayMode"));
    detail->addWidget(m_modeSelect);

    m_rate = payAmountField(payRateFieldLabel(t, m_mode), QStringLiteral("employeePayRate"), m_detail);
    detail->addWidget(m_rate);
    detail->addWidget(payHint(pickText(t,
                                       QStringLiteral("Giữ nguyên = theo lương vị trí; đổi khác = đặt mức riêng cho "
                                                      "người này."),
                                       QStringLiteral("Keep as-is to follow position pay; change it to set an "
                                                      "individual rate.")),
                              m_detail));
    m_overtime = payAmountField(pickText(t, QStringLiteral("Lương tăng ca mỗi giờ"), QStringLiteral("Overtime rate per hour")),
                                QStringLiteral("employeePayOvertime"), m_detail);
    detail->addWidget(m_overtime);
    detail->addWidget(payHint(pickText(t, QStringLiteral("Giữ nguyên/để trống = theo tăng ca của vị trí."),
                                       QStringLiteral("Keep as-is/empty to use the position's overtime rate.")),
                              m_detail));

    m_deductBlock = new QWidget(m_detail);
    m_deductBlock->setObjectName(QStringLiteral("employeePayDeductBlock"));
    auto *deduct = new QVBoxLayout(m_deductBlock);
    deduct->setContentsMargins(0, 0, 0, 0);
    deduct->setSpacing(4);
    auto *deductRow = new QHBoxLayout;
    deductRow->setSpacing(10);
    const QString deductText = pickText(t, QStringLiteral("Trừ lương ngày vắng"), QStringLiteral("Deduct for absent days"));
    m_deductSwitch = new LabeledSwitch(false, [this](bool on) {
        m_deductAbsent = on;
        refresh();
    }, deductText, m_deductBlock);
    m_deductSwitch->setObjectName(QStringLiteral("employeePayDeductSwitch"));
    deductRow->addWidget(m_deductSwitch, 0, Qt::AlignVCenter);
    deductRow->addWidget(plainLabel(deductText, 14, 500, palette::ink, m_deductBlock), 1);
    deduct->addLayout(deductRow);
    deduct->addWidget(payHint(
        pickText(t,
                 QStringLiteral("Tắt: trả trọn lương tháng dù làm thiếu ngày. Bật: mỗi ngày vắng trừ lương tháng ÷ ngày "
                                "công chuẩn, và hiện thành một dòng riêng trên phiếu."),
                 QStringLiteral("Off: full monthly salary regardless of days worked. On: each absent day deducts "
                                "monthly ÷ standard days, shown as its own payslip line.")),
        m_deductBlock));
    detail->addWidget(m_deductBlock);

    detail->addWidget(plainLabel(pickText(t, QStringLiteral("Áp dụng các khoản"), QStringLiteral("Applied items")), 14, 700,
                                 palette::ink, m_detail));
    QLabel *assignHint = payHint(pickText(t, QStringLiteral("Chỉ khoản được tích ở đây mới vào phiếu lương của người này."),
                                          QStringLiteral("Only items ticked here go on the payslip of this person.")),
                                 m_detail);
    assignHint->setObjectName(QStringLiteral("assign-components-hint"));
    detail->addWidget(assignHint);
    if (m_components.isEmpty()) {
        m_noComponents = payHint(pickText(t, QStringLiteral("Tạo khoản phụ cấp/khấu trừ trước."),
                                          QStringLiteral("Create an allowance/deduction first.")),
                                 m_detail);
        m_noComponents->setObjectName(QStringLiteral("employeePayNoComponents"));
        detail->addWidget(m_noComponents);
    }
    for (const SalaryComponent &component : m_components) {
        auto *box = new AppCheckbox(m_detail);
        box->setObjectName(QStringLiteral("payComponent-") + component.id);
        box->setLabelText(salaryComponentItemText(component));
        // The id is removed before it is added, so it is held at most once however often the
        // handler runs. Ticking "a" with [a, b] held gives [b, a]; unticking it gives [b].
        box->setOnChanged([this, id = component.id](bool on) {
            m_ticked.removeAll(id);
            if (on)
                m_ticked.append(id);
            refresh();
        });
        m_checkboxes.append(box);
        detail->addWidget(box);
    }
    m_save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [this] { saveEmployeePay(); },
                              m_detail);
    m_save->setObjectName(QStringLiteral("employeePaySave"));
    detail->addWidget(m_save, 0, Qt::AlignLeft);
    editor->addWidget(m_detail);
    column->addWidget(m_editor);
    column->addStretch(1);

    // The list feeds both the status view and the combo box. refreshEmployees ends with refresh(),
    // so the note and the own-record lock follow a changed list too.
    watch(this, container, employeesProvider(QString()), [this](const AsyncValue<QList<Employee>> &value) {
        m_employeesView->setValue(value);
        refreshEmployees();
    });
    watch(this, container, positionsProvider, [this](const AsyncValue<QList<Position>> &) { refresh(); });
    // Who is signed in decides whether the chosen record is the user's own, so the lock has to be
    // worked out again when the session changes.
    watch(this, container, signedInUserProvider, [this](const SessionState &) { refresh(); });
    refresh();
}

// The id is stored first because everything after it relies on it: refresh() decides visibility by
// it and the load compares itself with it. An empty id hides the ring and the detail area and
// starts no load.
void EmployeePayTable::chooseEmployee(const QString &employeeId)
{
    m_chosenId = employeeId;
    m_employeeSelect->setSelected(employeeId.isEmpty() ? QVariant() : QVariant(employeeId));
    if (m_onChosen)
        m_onChosen(employeeId);
    refresh();
    if (!employeeId.isEmpty())
        loadEmployeePay(employeeId);
}

// Also serves both Retry buttons. Clearing m_payLoaded blocks Save until applyPay has run for this
// person, so values left from someone else can't be sent.
void EmployeePayTable::loadEmployeePay(const QString &employeeId)
{
    m_loading = true;
    m_payLoaded = false;
    m_payFailure->hide();
    refresh();
    QPointer<EmployeePayTable> self(this);
    ProviderContainer *container = &m_container;
    runDetached([self, container, employeeId] { return EmployeePayFlow::load(self, container, employeeId); },
                QStringLiteral("[payroll] lương nhân viên"));
}

// Empties the baseline and both amounts, since neither can be interpreted without the position's
// pay. m_listsMissing then shows the banner and blocks Save until a later load reaches
// applyBaseline.
void EmployeePayTable::applyListsMissing()
{
    m_baseline = PayBaseline{};
    m_rate->setText(QString());
    m_overtime->setText(QString());
    m_listsMissing = true;
}

void EmployeePayTable::applyBaseline(const PayBaseline &baseline)
{
    m_listsMissing = false;
    m_baseline = baseline;
}

// Fills the state and the text fields but leaves the other controls alone; they catch up in the
// refresh() that finishLoad makes. Item ids that have no checkbox here stay in m_ticked and are
// sent again on Save.
void EmployeePayTable::applyPay(const EmployeeSalaryConfig &config)
{
    m_deductAbsent = config.deductAbsent;
    m_ticked = config.componentIds;
    const EmployeePayFields fields = employeePayFieldsOf(config, m_baseline);
    m_rate->setText(fields.rateText);
    m_mode = fields.mode;
    m_overtime->setText(fields.overtimeText);
    m_payLoaded = true;
}

// Leaves m_payLoaded false, as loadEmployeePay set it, so Save stays disabled until a retry
// succeeds.
void EmployeePayTable::applyPayFailure(const QString &sentence)
{
    // Nothing of the person shown before may stay in the fields: a Save
    // would write it onto this one.
    m_deductAbsent = false;
    m_ticked.clear();
    m_rate->setText(QString());
    m_overtime->setText(QString());
    m_mode = QStringLiteral("HOUR");
    m_payFailureText->setText(sentence);
    m_payFailure->show();
}

// The flag is cleared only for the person still chosen. It must be cleared before refresh(), which
// returns early while loading and would leave the detail area hidden.
void EmployeePayTable::finishLoad(const QString &employeeId)
{
    if (employeeId == m_chosenId)
        m_loading = false;
    refresh();
}

void EmployeePayTable::saveEmployeePay()
{
    // Repeats most of the conditions that disable the button, so a call by any other route is held
    // to them too. m_saving stops a second save from starting before the first has finished.
    if (m_chosenId.isEmpty() || m_saving || m_listsMissing || !m_payLoaded || m_loading)
        return;
    setSaving(true);
    // The baseline goes along with the typed texts so that a value left as it was can be told from
    // an individual rate.
    const EmployeeSalaryConfig config =
        employeePayToSend(m_baseline, m_rate->text(), m_mode, m_overtime->text(), m_deductAbsent);
    QPointer<EmployeePayTable> self(this);
    ProviderContainer *container = &m_container;
    // The id and the ticks are copied now, so choosing another employee while the save is out
    // can't redirect it to that person.
    const QString employeeId = m_chosenId;
    const QStringList ticked = m_ticked;
    runDetached([self, container, employeeId, config, ticked] {
        return EmployeePayFlow::save(self, container, employeeId, config, ticked);
    }, QStringLiteral("[payroll] lưu lương nhân viên"));
}

void EmployeePayTable::setSaving(bool saving)
{
    m_saving = saving;
    refresh();
}

// Terminated employees are not offered. The chosen id is passed along with the new items so that a
// reloaded list keeps the selection, and the editor stays hidden as long as there is no list at
// all.
void EmployeePayTable::refreshEmployees()
{
    const AsyncValue<QList<Employee>> value = m_container.read(employeesProvider(QString()));
    QList<SelectItem> items;
    if (value.value) {
        for (const Employee &employee : *value.value) {
            if (employee.status != u"TERMINATED")
                items.append(SelectItem{employee.id, employeePickerLabel(employee)});
        }
    }
    m_employeeSelect->setItems(items, m_chosenId.isEmpty() ? QVariant() : QVariant(m_chosenId));
    m_editor->setVisible(value.value.has_value());
    refresh();
}

// Looks the person up in the current list on each call instead of keeping a copy, so a reload is
// seen at once. The result is empty when the list is absent, nobody is chosen, or the person is
// missing from it or terminated.
std::optional<Employee> EmployeePayTable::chosenEmployee() const
{
    const AsyncValue<QList<Employee>> value = m_container.read(employeesProvider(QString()));
    if (!value.value || m_chosenId.isEmpty())
        return std::nullopt;
    for (const Employee &employee : *value.value) {
        if (employee.id == m_chosenId && employee.status != u"TERMINATED")
            return employee;
    }
    return std::nullopt;
}

bool EmployeePayTable::chosenIsOwn() const
{
    const std::optional<Employee> employee = chosenEmployee();
    return employee && isOwnStaffRecord(m_container.read(signedInUserProvider).user, employee->staffId);
}

// Brings the controls in line with the member state and can be called at any time. It leaves the
// rate and overtime texts alone, so an amount being typed survives a reload of the lists or a
// change of mode.
void EmployeePayTable::refresh()
{
    const bool chosen = !m_chosenId.isEmpty();
    m_ring->setVisible(chosen && m_loading);
    m_detail->setVisible(chosen && !m_loading);
    // With nobody chosen or a load out, the detail area is hidden and its controls are left as
    // they are; finishLoad refreshes them once the answer is in.
    if (!chosen || m_loading)
        return;
    const std::optional<Employee> employee = chosenEmployee();
    const AsyncValue<QList<Position>> positions = m_container.read(positionsProvider);
    std::optional<Position> position;
    if (employee && !employee->positionId.isEmpty() && positions.value) {
        for (const Position &candidate : *positions.value) {
            if (candidate.id == employee->positionId)
                position = candidate;
        }
    }
    std::optional<QString> overrideText;
    // Replaces the position sentence while the positions can't be relied on. It reads as loading
    // only if the last load did not miss its lists and the provider reports no error; otherwise it
    // says the list could not be loaded.
    if (m_listsMissing || !positions.hasFreshData()) {
        overrideText = !m_listsMissing && !positions.hasError()
                           ? pickText(m_texts, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"))
                           : pickText(m_texts, QStringLiteral("Không tải được danh sách"),
                                      QStringLiteral("Couldn't load the list"));
    }
    m_note->setNote(positionPayNoteText(m_texts, employee, position, overrideText));
    const bool own = chosenIsOwn();
    m_selfLock->setVisible(own);
    m_missing->setVisible(m_listsMissing);
    m_modeSelect->setSelected(m_mode);
    m_modeSelect->setEnabled(!own);
    m_rate->setFieldEnabled(!own);
    m_overtime->setFieldEnabled(!own);
    if (m_rate->frame())
        m_rate->frame()->setLabel(payRateFieldLabel(m_texts, m_mode));
    // The deduction applies to a monthly salary only. Hiding the block does not reset
    // m_deductAbsent, so switching to another mode and back finds the switch as it was.
    m_deductBlock->setVisible(m_mode == u"MONTH");
    m_deductSwitch->setValue(m_deductAbsent);
    m_deductSwitch->setEnabled(!own);
    // Checkbox i belongs to component i, because the constructor appends the boxes in the order of
    // m_components. Reordering either list alone would put ticks on the wrong items.
    for (qsizetype i = 0; i < m_checkboxes.size(); ++i) {
        m_checkboxes.at(i)->setValue(m_ticked.contains(m_components.at(i).id));
        m_checkboxes.at(i)->setEnabled(!own);
    }
    // Save needs an unlocked record, no save under way, both lists and a loaded configuration. A
    // failed pay load therefore keeps it disabled even though the emptied fields are visible.
    m_save->setEnabled(!own && !m_saving && !m_listsMissing && m_payLoaded);
}

}  // namespace quoven
