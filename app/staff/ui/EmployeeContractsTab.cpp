/*
 * Shows one employee's contracts as cards and handles adding and deleting them. The tab builds its
 * content anew when the signed-in user changes, works out whether the record is the viewer's own,
 * and binds a view to the employee's contracts. That one flag removes both the add and the delete
 * action. The add dialog gathers its fields in a shared input that newContractOf turns into a
 * contract on save. Both writes go through runEmployeeRecordWrite and are tied to the surrounding
 * profile widget, not to the card or dialog that began them.
 */
#include "staff/ui/EmployeeContractsTab.h"

#include "staff/EmployeeFileRules.h"
#include "staff/HrRepository.h"
#include "staff/OwnStaffRecord.h"
#include "staff/ui/EmployeeFileFaces.h"
#include "staff/ui/EmployeeRecordWrite.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppCard.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/IconTextButton.h"
#include "ui/Layout.h"
#include "ui/StatusChip.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace quoven {

namespace {

// For fixed texts only, as the literals are read as UTF-8. The delete question contains a name and
// therefore calls pickText itself.
QString contractPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Number "HD-01" with a type label "X" gives "HD-01 · X". Without a number the type stands alone,
// so the title has no loose separator.
QString contractTitle(const EmploymentContract &contract, const AppLocalizations &t)
{
    const QString type = contractTypeLabel(contract.type, t);
    return contract.contractNo.isEmpty() ? type : contract.contractNo + QStringLiteral(" · ") + type;
}

// Starts the question and the delete as a detached task and returns at once. Id and contract are
// taken by value because the card that was pressed may be gone before the answer comes.
void confirmDeleteContract(QWidget *tab, ProviderContainer &container, QString employeeId,
                           EmploymentContract contract)
{
    const AppLocalizations t = appTextsOf(container);
    // The question names the contract by its number alone, or by its type when it has none, which
    // is shorter than the card's title.
    const QString name = contract.contractNo.isEmpty() ? contractTypeLabel(contract.type, t) : contract.contractNo;
    const QString question = pickText(t, QStringLiteral("Xoá hợp đồng ") + name + u'?',
                                      QStringLiteral("Delete contract ") + name + u'?');
    ProviderContainer *c = &container;
    // Follows the profile around the tab. When that widget goes, the steps still to come are
    // dropped.
    const QPointer<QWidget> shown(employeeProfileHolding(tab));
    const QString contractId = contract.id;
    runDetached(
        [shown, c, employeeId, contractId, question]() -> QCoro::Task<> {
            if (!shown)
                co_return;
            const bool confirmed = co_await confirmDeleteAction(shown, *c, question);
            // The answer can take any time, so the profile is tested again before it and the raw
            // container pointer are used for the write.
            if (!confirmed || !shown)
                co_return;
            const QString target = contractId;
            // Holds only the contract id. The repository and store id are handed in when
            // runEmployeeRecordWrite calls it.
            const EmployeeRecordAction action = [target](std::shared_ptr<HrRepository> repository,
                                                         QString storeId) {
                return deleteEmployeeContract(std::move(repository), std::move(storeId), target);
            };
            co_await runEmployeeRecordWrite(shown, *c, employeeId, action);
        },
        QStringLiteral("[staff] xoá hợp đồng"));
}

// Builds one card from a contract. With `locked` set the card is for reading only, since the
// delete button is never made.
QWidget *contractCard(QWidget *tab, ProviderContainer &container, const QString &employeeId,
                      const EmploymentContract &contract, bool locked, const AppLocalizations &t)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    if (!locked) {
        ProviderContainer *c = &container;
        const QPointer<QWidget> shown(tab);
        // The handler keeps its own copy of the contract, because the list it came from can be
        // replaced while the card is still on screen.
        auto *remove = new IconTextButton(QStringLiteral("delete_forever"), contractPick(t, "Xoá", "Delete"),
                                          [shown, c, employeeId, contract] {
                                              if (shown)
                                                  confirmDeleteContract(shown, *c, employeeId, contract);
                                          });
        remove->setObjectName(QStringLiteral("contract-delete"));
        remove->setColour(palette::errorText);
        header->addWidget(remove);
    }
    auto *title = new ElidedLabel(contractTitle(contract, t), appFont(14, 700), palette::ink);
    title->setObjectName(QStringLiteral("contract-title"));
    header->addWidget(title, 1);
    const std::optional<int> days = daysUntilDate(contract.endDate);
    // There is no lower limit, so contracts already past their end keep a chip. 31 days gives
    // none, 30 and 0 give the "soon" chip and -1 the "expired" one. Without a day count there is
    // no chip.
    if (days && *days <= 30) {
        StatusChip *chip = contractExpiryChip(*days, t);
        chip->setObjectName(QStringLiteral("contract-expiry-chip"));
        header->addWidget(chip);
    }
    column->addLayout(header);
    // An empty end date is a meaningful value here, a contract without a term, so it gets words of
    // its own instead of a dash.
    const QString end = contract.endDate.isEmpty() ? contractPick(t, "Không xác định thời hạn", "Indefinite")
                                                   : formatDateOrDash(contract.endDate);
    QLabel *period = plainLabel(formatDateOrDash(contract.startDate) + QStringLiteral(" → ") + end, 13, 400,
                                palette::muted);
    period->setObjectName(QStringLiteral("contract-period"));
    column->addWidget(period);
    QString pay;
    // Tested before anything else about pay, so that neither basis nor amount is printed for a
    // viewer who may not see them.
    if (contract.salaryHidden) {
        pay = contractPick(t, "Lương: đã ẩn — cần quyền xem lương", "Pay: hidden — needs payroll permission");
    } else {
        pay = payBasisLabel(contract.salaryType, t);
        // A base salary of zero is left out and the line shows only the basis, instead of an
        // amount of nothing.
        if (contract.baseSalary != 0)
            pay += QStringLiteral(" · ") + formatMoney(contract.baseSalary);
    }
    QLabel *payLine = plainLabel(pay, 13, 600, palette::ink);
    payLine->setObjectName(QStringLiteral("contract-pay"));
    payLine->setWordWrap(true);
    column->addWidget(payLine);
    auto *card = new AppCard(body, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("contract-card"));
    return card;
}

}  // namespace

// Looks only at the sign: -1 is expired, 0 is expiring soon. A count of 200 would also read as
// "soon", so the caller must first decide that the date is near enough, as contractCard does with
// its limit of 30.
StatusChip *contractExpiryChip(int days, const AppLocalizations &t)
{
    if (days < 0)
        return new StatusChip(contractPick(t, "Đã hết hạn", "Expired"), ChipTone::destructive);
    return new StatusChip(contractPick(t, "Sắp hết hạn", "Expiring soon"), ChipTone::warning);
}

// Turns the dialog's raw input into the contract to send. The id is left untouched, and number and
// note lose the blanks around them, so a number of spaces counts as none.
EmploymentContract newContractOf(const NewContractInput &input)
{
    EmploymentContract contract;
    contract.contractNo = input.contractNo.trimmed();
    contract.type = input.type;
    contract.salaryType = input.salaryType;
    contract.baseSalary = parseDigits(input.baseSalaryText);
    contract.startDate = formatQueryDate(input.startDate);
    // No end date becomes an empty string, the same form that contractCard shows as indefinite.
    contract.endDate = input.endDate ? formatQueryDate(*input.endDate) : QString();
    contract.fileUrl.clear();
    // Set for each new contract, whatever its start date.
    contract.status = QStringLiteral("ACTIVE");
    contract.signedAt.clear();
    contract.note = input.note.trimmed();
    return contract;
}

// The container is kept by reference and must outlive the tab, while the employee is copied. A
// change of the employee's data therefore does not reach this copy.
EmployeeContractsTab::EmployeeContractsTab(ProviderContainer &container, const Employee &employee, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_employee(employee)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("employee-contracts-tab"));
    m_column->setContentsMargins(0, 0, 0, 0);
    const QPointer<EmployeeContractsTab> self(this);
    // Another signed-in user can turn the record into the viewer's own or back, which changes the
    // buttons on each card, so the whole tab is built again.
    listenWhileAlive(this, container, signedInUserProvider, [self](const auto &) {
        if (self)
            self->rebuild();
    });
    // The first content is built here directly, without relying on the listener to fire at once.
    rebuild();
}

// Throws away the old content and builds a new view, so no widget made under the earlier lock
// state stays behind.
void EmployeeContractsTab::rebuild()
{
    clearLayoutWidgets(m_column);
    // Deleting a layout item does not delete the widget in it, so widgets are cleared first and
    // the remaining items are taken out here. The new view is then alone in the column.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    const AppLocalizations t = appTextsOf(m_container);
    // Compared by staffId, whereas the contracts below are loaded by the employee's id. The two
    // must not be swapped.
    m_locked = isOwnStaffRecord(m_container.read(signedInUserProvider).user, m_employee.staffId);
    ProviderContainer *c = &m_container;
    const QPointer<EmployeeContractsTab> self(this);
    const QString employeeId = m_employee.id;
    const bool locked = m_locked;
    // Called with a list of contracts to make the tab's face. It holds the lock state by value,
    // which stays right because a change of user replaces this builder along with its view.
    const auto builder = [self, c, employeeId, locked, t](const QList<EmploymentContract> &contracts,
                                                          bool) -> QWidget * {
        QWidget *top = nullptr;
        // The top slot holds either the explanation or the add button, so someone viewing their
        // own record learns why the actions are absent.
        if (locked) {
            QLabel *note = plainLabel(contractPick(t,
                                                   "Không tự sửa lương, thưởng/phạt, đơn giá vị trí hay hợp đồng của "
                                                   "chính mình — nhờ chủ quán làm việc này.",
                                                   "You cannot change your own pay, bonuses/penalties, position rate "
                                                   "or contracts — ask the owner to do this."),
                                      13, 400, palette::muted);
            note->setObjectName(QStringLiteral("contracts-self-locked"));
            note->setWordWrap(true);
            top = note;
        } else {
            auto *add = new IconLabelAction(contractPick(t, "Thêm hợp đồng", "Add contract"), AppIcon::plus, [self, c, employeeId] {
                if (!self)
                    return;
                QWidget *context = self;
                runDetached([context, c, employeeId]() { return showAddContractDialog(context, *c, employeeId); },
                            QStringLiteral("[staff] thêm hợp đồng"));
            });
            add->setObjectName(QStringLiteral("contract-add"));
            top = add;
        }
        QList<QWidget *> cards;
        // The cards keep the order of the list received; nothing is sorted here.
        for (const EmploymentContract &contract : contracts)
            cards.append(contractCard(self, *c, employeeId, contract, locked, t));
        return employeeFileFace(top, cards,
                                contractPick(t, "Chưa có hợp đồng", "No contracts yet"),
                                QStringLiteral("contracts-empty"));
    };
    auto *view = new AsyncValueView<QList<EmploymentContract>>(builder, employeeFileViewSettings(t));
    view->setObjectName(QStringLiteral("contracts-view"));
    m_column->addWidget(view, 1);
    // The binding is for the view made in this pass, so each rebuild has to bind again.
    bindAsyncValue(view, m_container, employeeContractsProvider(employeeId));
}

// Completes when the dialog closes, not when the contract has been stored, because saving runs as
// a separate detached task.
QCoro::Task<> showAddContractDialog(QWidget *context, ProviderContainer &container, QString employeeId)
{
    const AppLocalizations t = appTextsOf(container);
    ProviderContainer *c = &container;
    // Looked up before the dialog opens, as the write starts after the dialog is dismissed and
    // needs a widget that is still there.
    const QPointer<QWidget> tab(employeeProfileHolding(context));
    // Shared by the field handlers and the save button, which outlast this function's locals. Each
    // handler writes its value as it changes, and save reads only this object, not the widgets.
    const auto input = std::make_shared<NewContractInput>();
    // Set before the builder runs, so the date row starts filled and a form saved without touching
    // it still has a start date.
    input->startDate = storeToday();
    const DialogBuilder builder = [c, t, input, tab, employeeId](DialogRoute &route) -> QWidget * {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        AppTextField::Settings number;
        number.label = contractPick(t, "Số hợp đồng", "Contract no.");
        number.key = QStringLiteral("contract-number");
        number.container = c;
        number.onChanged = [input](const QString &text) { input->contractNo = text; };
        column->addWidget(new AppTextField(number));
        QList<SelectItem> types;
        for (const QString &code : contractTypeCodes())
            types.append(SelectItem{code, contractTypeLabel(code, t)});
        auto *type = new AppComboBox(AppComboBox::Settings{types, input->type, [input](const QVariant &value) {
                                                               // An empty choice is ignored, so the input keeps its
                                                               // last real type code.
                                                               if (!value.toString().isEmpty())
                                                                   input->type = value.toString();
                                                           },
                                                           contractPick(t, "Loại hợp đồng", "Contract type"), {}, {}});
        type->setObjectName(QStringLiteral("contract-type"));
        column->addWidget(type);
        QList<SelectItem> bases;
        for (const QString &code : payBasisCodes())
            bases.append(SelectItem{code, payBasisLabel(code, t)});
        auto *basis = new AppComboBox(AppComboBox::Settings{bases, input->salaryType, [input](const QVariant &value) {
                                                                if (!value.toString().isEmpty())
                                                                    input->salaryType = value.toString();
                                                            },
                                                            contractPick(t, "Hình thức lương", "Pay basis"), {}, {}});
        basis->setObjectName(QStringLiteral("contract-pay-basis"));
        column->addWidget(basis);
        AppTextField::Settings salary;
        salary.label = contractPick(t, "Lương cơ bản", "Base salary");
        salary.key = QStringLiteral("contract-base-salary");
        salary.container = c;
        // Keeps other characters out of the text that newContractOf later passes to parseDigits.
        salary.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>()};
        salary.onChanged = [input](const QString &text) { input->baseSalaryText = text; };
        column->addWidget(new AppTextField(salary));
        auto *start = new DateFieldRow(*c, contractPick(t, "Ngày bắt đầu", "Start date"), input->startDate, false);
        start->setObjectName(QStringLiteral("contract-start"));
        // The input's start date is not optional, so an empty row leaves the earlier date in
        // place.
        QObject::connect(start, &DateFieldRow::dateChanged, start, [input, start] {
            if (start->date())
                input->startDate = *start->date();
        });
        column->addWidget(start);
        auto *end = new DateFieldRow(*c, contractPick(t, "Ngày kết thúc", "End date"), std::nullopt, true);
        end->setObjectName(QStringLiteral("contract-end"));
        // Copied even when empty, unlike the start date: clearing the row is how a contract is
        // made indefinite again.
        QObject::connect(end, &DateFieldRow::dateChanged, end, [input, end] { input->endDate = end->date(); });
        column->addWidget(end);
        QLabel *hint = plainLabel(contractPick(t, "Để trống nếu hợp đồng không xác định thời hạn.",
                                               "Leave empty for an indefinite contract."),
                                  12, 400, palette::muted);
        hint->setWordWrap(true);
        column->addWidget(hint);
        AppTextField::Settings note;
        note.label = contractPick(t, "Ghi chú", "Note");
        note.key = QStringLiteral("contract-note");
        note.container = c;
        note.maxLines = 2;
        note.minLines = 2;
        note.onChanged = [input](const QString &text) { input->note = text; };
        column->addWidget(new AppTextField(note));
        QPointer<DialogRoute> closing(&route);
        auto *cancel = new SecondaryButton(contractPick(t, "Huỷ", "Cancel"), [closing] {
            if (closing)
                closing->dismiss();
        });
        cancel->setObjectName(QStringLiteral("contract-cancel"));
        auto *save = new AccentButton(contractPick(t, "Lưu", "Save"), [closing, input, tab, c, employeeId] {
            // A second press while the dialog fades out would send it twice.
            if (!closing || closing->isClosing())
                return;
            // The contract is fixed before the dialog is dismissed, so the write depends on
            // neither the fields nor the shared input afterwards.
            const EmploymentContract contract = newContractOf(*input);
            closing->dismiss();
            // If the profile has gone the dialog still closes, but nothing is sent.
            if (!tab)
                return;
            QWidget *context = tab;
            const QString id = employeeId;
            // Creating needs the employee's id along with the contract, where deleting needs the
            // contract's id alone.
            const EmployeeRecordAction action = [id, contract](std::shared_ptr<HrRepository> repository,
                                                               QString storeId) {
                return createEmployeeContract(std::move(repository), std::move(storeId), id, contract);
            };
            // A button handler cannot wait, so the write is detached. The form has closed by then,
            // and its outcome no longer concerns the dialog.
            runDetached([context, c, id, action]() { return runEmployeeRecordWrite(context, *c, id, action); },
                        QStringLiteral("[staff] lưu hợp đồng"));
        });
        save->setObjectName(QStringLiteral("contract-save"));
        AppDialog::Settings settings;
        settings.title = contractPick(t, "Thêm hợp đồng", "Add contract");
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 480;
        // The form is tall, so its content scrolls when the window is too low to show all the
        // fields.
        settings.fit = AppDialogFit::scroll;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("addContractDialog"));
        return card;
    };
    co_await showAppDialog(context, builder);
}

}  // namespace quoven
