#include "payroll/ui/PayConfigTab.h"

#include "payroll/SalaryComponentWrites.h"
#include "payroll/ui/EmployeePayTable.h"
#include "payroll/ui/PayrollDisclaimerNote.h"
#include "staff/HrRepository.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/WritesUnderWay.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/CancelSaveDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/IconTextButton.h"
#include "ui/ListWrite.h"
#include "ui/InputFormatters.h"
#include "ui/PlainScroll.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/router/KeptChoice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVariantMap>
#include <QVBoxLayout>

namespace quoven {

namespace {

const KeptChoice keptPayEmployee(QStringLiteral("payroll.payEmployee"));

// One write of the store's components at a time: a second Add, Edit or
// Delete pressed while one runs does nothing (two quick presses on Delete
// would otherwise send the item twice, and a page left and opened again
// would send a second copy of an item being added). The write is under way
// in the container, so a tab built anew sees it.
QString componentWriteName(ProviderContainer &container)
{
    return salaryComponentWriteName(container.read(currentStoreIdProvider));
}

bool writeRunning(ProviderContainer &container)
{
    return isWriteUnderWay(container, componentWriteName(container));
}

using ComponentCall = std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString)>;

// One write of the list: `call` with the HR repository and the store, a
// reload of the list after a success, and the result over `context` while
// it and the container are there. Nothing is sent while another write of
// the list is under way.
QCoro::Task<> runComponentWrite(QPointer<QWidget> context, ProviderContainer *c, ComponentCall call)
{
    const std::shared_ptr<WriteUnderWay> underWay = WriteUnderWay::startShared(*c, componentWriteName(*c));
    if (!*underWay)
        co_return;
    ListWrite write;
    write.send = [c, call] { return call(c->read(hrRepositoryProvider), c->read(currentStoreIdProvider)); };
    write.reload = [c] { c->invalidate(salaryComponentsProvider); };
    write.ended = [underWay] { underWay->finish(); };
    write.where = [context] { return context.data(); };
    QCoro::Task<> written = runListWrite(c, std::move(write));
    co_await std::move(written);
}

QLabel *sectionHeading(const QString &text, const QString &key, QWidget *parent)
{
    QLabel *heading = plainLabel(text, 16, 700, palette::ink, parent);
    heading->setObjectName(key);
    heading->setWordWrap(true);
    return heading;
}

QString kindChipText(const SalaryComponent &component)
{
    return component.kind == u"DEDUCTION" ? QStringLiteral("\u2212") : QStringLiteral("+");
}

ChipTone kindChipTone(const SalaryComponent &component)
{
    return component.kind == u"DEDUCTION" ? ChipTone::destructive : ChipTone::success;
}

}  // namespace

SalaryComponentRow::SalaryComponentRow(QWidget *context, ProviderContainer &container, const AppLocalizations &texts,
                                       const SalaryComponent &component, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("componentRow-") + component.id);
    setProperty("componentId", component.id);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    const ChipTone tone = kindChipTone(component);
    m_chip = new StatusChip(kindChipText(component), tone, std::nullopt, false, this);
    m_chip->setObjectName(QStringLiteral("componentKindChip"));
    line->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_name = new ElidedLabel(component.name, appFont(14, 600), palette::ink, this);
    m_name->setObjectName(QStringLiteral("componentName"));
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(m_name, 1, Qt::AlignVCenter);
    m_value = plainLabel(salaryComponentValueText(component), 14, 600, chipToneText(tone), this);
    m_value->setObjectName(QStringLiteral("componentValue"));
    line->addWidget(m_value, 0, Qt::AlignVCenter);

    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    m_edit = new IconTextButton(QStringLiteral("edit"), pickText(texts, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                [from, c, component] {
                                    if (from)
                                        startSalaryComponentForm(from, *c, component);
                                }, 18, 40, this);
    m_edit->setObjectName(QStringLiteral("componentEdit"));
    line->addWidget(m_edit, 0, Qt::AlignVCenter);
    m_delete = new IconTextButton(QStringLiteral("delete_forever"),
                                  pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                  [from, c, component] {
                                      if (!from)
                                          return;
                                      runDetached([from, c, component]() -> QCoro::Task<> {
                                          if (!from)
                                              return []() -> QCoro::Task<> { co_return; }();
                                          return deleteSalaryComponent(from, *c, component);
                                      }, QStringLiteral("[payroll] xoá khoản lương"));
                                  }, 18, 40, this);
    m_delete->setObjectName(QStringLiteral("componentDelete"));
    m_delete->setColour(palette::errorText);
    line->addWidget(m_delete, 0, Qt::AlignVCenter);
}

PayConfigTab::PayConfigTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("payConfigTab"));
    // Rebuilt by a language switch: the employee whose pay was open stays so.
    m_payEmployee = keptPayEmployee.carryOver(this).toString();
    const QPointer<PayConfigTab> self(this);
    ProviderContainer *c = &container;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new PayrollDisclaimerNote(m_texts, this));

    AsyncViewSettings faces = friendlyAsyncSettings(m_texts, [c] { c->invalidate(salaryComponentsProvider); });
    faces.padding = 16;
    m_view = asyncValueView<QList<SalaryComponent>>(
        container.read(salaryComponentsProvider),
        [self](const QList<SalaryComponent> &components, bool) -> QWidget * {
            if (!self)
                return new QWidget;
            return self->buildList(components);
        },
        std::move(faces), this);
    m_view->setObjectName(QStringLiteral("salaryComponentsView"));
    column->addWidget(m_view, 1);
    bindAsyncValue(m_view, container, salaryComponentsProvider);
}

EmployeePayTable *PayConfigTab::payTable() const
{
    return m_view->face() ? m_view->face()->findChild<EmployeePayTable *>() : nullptr;
}

QWidget *PayConfigTab::buildList(const QList<SalaryComponent> &components)
{
    const AppLocalizations &t = m_texts;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("salaryComponentsList"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 4, 0, 24);
    rows->setSpacing(8);
    rows->addWidget(sectionHeading(pickText(t, QStringLiteral("Thêm khoản"), QStringLiteral("Add item")),
                                   QStringLiteral("componentsHeading"), content));
    QLabel *note = plainLabel(
        pickText(t,
                 QStringLiteral("Khai khoản ở đây rồi tích cho từng nhân viên ở mục “Lương từng nhân viên” bên dưới — "
                                "chưa tích thì khoản không vào phiếu."),
                 QStringLiteral("Define items here, then tick them for each employee under “Pay per employee” below. "
                                "Unticked items are not on the payslip.")),
        13, 400, palette::muted, content);
    note->setObjectName(QStringLiteral("components-assign-note"));
    note->setWordWrap(true);
    rows->addWidget(note);
    if (components.isEmpty()) {
        QLabel *empty = plainLabel(pickText(t, QStringLiteral("Chưa có phụ cấp/khấu trừ nào."),
                                            QStringLiteral("No allowances or deductions yet.")),
                                   14, 400, palette::muted, content);
        empty->setObjectName(QStringLiteral("componentsEmpty"));
        empty->setWordWrap(true);
        rows->addWidget(empty);
    } else {
        for (const SalaryComponent &component : components)
            rows->addWidget(new SalaryComponentRow(this, m_container, t, component, content));
    }
    rows->addSpacing(12);
    rows->addWidget(sectionHeading(pickText(t, QStringLiteral("Lương từng nhân viên"), QStringLiteral("Pay per employee")),
                                   QStringLiteral("payPerEmployeeHeading"), content));
    auto *payTable = new EmployeePayTable(m_container, components, content);
    // The table is built again whenever the items reload; the employee
    // chosen in it stays chosen in the new one.
    if (!m_payEmployee.isEmpty())
        payTable->chooseEmployee(m_payEmployee);
    const QPointer<PayConfigTab> self(this);
    payTable->setOnChosen([self](const QString &employeeId) {
        if (!self)
            return;
        self->m_payEmployee = employeeId;
        keptPayEmployee.keep(self, employeeId);
    });
    rows->addWidget(payTable);
    rows->addStretch(1);
    return plainVerticalScroll(content, QStringLiteral("payConfigScroll"));
}

QWidget *buildSalaryComponentForm(DialogRoute &route, const AppLocalizations &texts,
                                  const std::optional<SalaryComponent> &component)
{
    struct Choices
    {
        QString kind;
        QString calc;
    };
    const auto choices = std::make_shared<Choices>(
        Choices{component ? component->kind : QStringLiteral("ALLOWANCE"),
                component ? component->calc : QStringLiteral("FIXED")});
    QPointer<DialogRoute> routeGuard(&route);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    AppTextField::Settings name;
    name.label = pickText(texts, QStringLiteral("Tên khoản"), QStringLiteral("Item name"));
    name.key = QStringLiteral("componentName");
    name.text = component ? component->name : QString();
    name.autofocus = true;
    auto *nameField = new AppTextField(std::move(name));
    column->addWidget(nameField);

    AppTextField::Settings amount;
    amount.label = pickText(texts, QStringLiteral("Số tiền (₫)"), QStringLiteral("Amount (₫)"));
    amount.key = QStringLiteral("componentAmount");
    amount.text = componentAmountStartText(component);
    amount.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>()};
    auto *amountField = new AppTextField(std::move(amount));
    if (QLineEdit *line = amountField->lineEdit())
        line->setInputMethodHints(Qt::ImhDigitsOnly);

    AppTextField::Settings percent;
    percent.label = pickText(texts, QStringLiteral("Phần trăm (%)"), QStringLiteral("Percent (%)"));
    percent.key = QStringLiteral("componentPercent");
    percent.text = componentPercentStartText(component);
    percent.noteText = pickText(texts, QStringLiteral("Phần trăm tính trên tổng thu nhập."),
                                QStringLiteral("Percent is taken on gross earnings."));
    auto *percentField = new AppTextField(std::move(percent));
    if (QLineEdit *line = percentField->lineEdit())
        line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    QPointer<AppTextField> amountGuard(amountField);
    QPointer<AppTextField> percentGuard(percentField);
    // Only the field of the chosen calc shows; what was typed in the other
    // one stays for a switch back.
    const auto arrange = [choices, amountGuard, percentGuard] {
        if (!amountGuard || !percentGuard)
            return;
        const bool fixed = choices->calc == u"FIXED";
        amountGuard->setVisible(fixed);
        percentGuard->setVisible(!fixed);
    };

    auto *selects = new QHBoxLayout;
    selects->setSpacing(12);
    AppComboBox::Settings kind;
    kind.label = pickText(texts, QStringLiteral("Loại"), QStringLiteral("Type"));
    kind.items = {SelectItem{QStringLiteral("ALLOWANCE"), pickText(texts, QStringLiteral("Phụ cấp (cộng)"),
                                                                    QStringLiteral("Allowance (add)"))},
                  SelectItem{QStringLiteral("DEDUCTION"), pickText(texts, QStringLiteral("Khấu trừ (trừ)"),
                                                                    QStringLiteral("Deduction (subtract)"))}};
    kind.selected = choices->kind;
    kind.onChanged = [choices](const QVariant &value) {
        if (value.isValid())
            choices->kind = value.toString();
    };
    auto *kindSelect = new AppComboBox(std::move(kind));
    kindSelect->setObjectName(QStringLiteral("componentKind"));
    selects->addWidget(kindSelect, 1);
    AppComboBox::Settings calc;
    calc.label = pickText(texts, QStringLiteral("Cách tính"), QStringLiteral("Calculation"));
    calc.items = {SelectItem{QStringLiteral("FIXED"), pickText(texts, QStringLiteral("Số tiền cố định"),
                                                                QStringLiteral("Fixed amount"))},
                  SelectItem{QStringLiteral("PERCENT"), pickText(texts, QStringLiteral("Phần trăm"),
                                                                  QStringLiteral("Percent"))}};
    calc.selected = choices->calc;
    calc.onChanged = [choices, arrange](const QVariant &value) {
        if (value.isValid())
            choices->calc = value.toString();
        arrange();
    };
    auto *calcSelect = new AppComboBox(std::move(calc));
    calcSelect->setObjectName(QStringLiteral("componentCalc"));
    selects->addWidget(calcSelect, 1);
    column->addLayout(selects);
    column->addWidget(amountField);
    column->addWidget(percentField);
    arrange();

    // A changed percent takes the refusal line away until the next Save.
    QObject::connect(percentField, &AppTextField::textChanged, percentField, [percentGuard](const QString &) {
        if (percentGuard)
            percentGuard->setErrorText(std::nullopt);
    });
    QPointer<AppTextField> nameGuard(nameField);
    const QString refused = pickText(texts, QStringLiteral("Nhập phần trăm là một số, ví dụ 10 hoặc 2,5."),
                                     QStringLiteral("Enter the percent as a number, e.g. 10 or 2.5."));
    auto save = [routeGuard, nameGuard, amountGuard, percentGuard, choices, refused] {
        if (!routeGuard || !nameGuard || !amountGuard || !percentGuard)
            return;
        // Checked before the form closes: a percent that is no number must
        // not go out as 0.
        if (choices->calc == u"PERCENT" && !readComponentPercent(percentGuard->text())) {
            percentGuard->setErrorText(refused);
            return;
        }
        QVariantMap values;
        values.insert(QStringLiteral("name"), nameGuard->text());
        values.insert(QStringLiteral("kind"), choices->kind);
        values.insert(QStringLiteral("calc"), choices->calc);
        values.insert(QStringLiteral("amount"), amountGuard->text());
        values.insert(QStringLiteral("percent"), percentGuard->text());
        routeGuard->closeWith(values);
    };
    return cancelSaveDialog(route, texts,
                            component ? pickText(texts, QStringLiteral("Tên khoản"), QStringLiteral("Item name"))
                                      : pickText(texts, QStringLiteral("Thêm khoản"), QStringLiteral("Add item")),
                            body, std::move(save), QStringLiteral("component"), QStringLiteral("salaryComponentForm"), 460);
}

QCoro::Task<void> openSalaryComponentForm(QWidget *context, ProviderContainer &container,
                                          std::optional<SalaryComponent> component)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    if (!from || writeRunning(container))
        co_return;
    const DialogBuilder builder = [texts, component](DialogRoute &route) -> QWidget * {
        return buildSalaryComponentForm(route, texts, component);
    };
    QCoro::Task<std::optional<QVariantMap>> asked = showAppDialogAs<QVariantMap>(from, builder);
    const std::optional<QVariantMap> values = co_await std::move(asked);
    if (!values || alive.expired() || writeRunning(*c))
        co_return;
    SalaryComponentFormValues form;
    form.name = values->value(QStringLiteral("name")).toString();
    form.kind = values->value(QStringLiteral("kind")).toString();
    form.calc = values->value(QStringLiteral("calc")).toString();
    form.amountText = values->value(QStringLiteral("amount")).toString();
    form.percentText = values->value(QStringLiteral("percent")).toString();
    const std::optional<SalaryComponent> body = salaryComponentToSave(component, form);
    // The form refuses a percent that is no number before it closes.
    if (!body)
        co_return;
    const SalaryComponent toSend = *body;
    ComponentCall call;
    if (component) {
        const QString id = component->id;
        call = [id, toSend](std::shared_ptr<HrRepository> repository, QString storeId) {
            return updateSalaryComponent(std::move(repository), std::move(storeId), id, toSend);
        };
    } else {
        call = [toSend](std::shared_ptr<HrRepository> repository, QString storeId) {
            return createSalaryComponent(std::move(repository), std::move(storeId), toSend);
        };
    }
    QCoro::Task<> written = runComponentWrite(from, c, std::move(call));
    co_await std::move(written);
}

void startSalaryComponentForm(QWidget *context, ProviderContainer &container,
                              const std::optional<SalaryComponent> &component)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    if (!from || writeRunning(container))
        return;
    runDetached(
        [from, c, component]() -> QCoro::Task<> {
            if (!from)
                return []() -> QCoro::Task<> { co_return; }();
            return openSalaryComponentForm(from.data(), *c, component);
        },
        QStringLiteral("[payroll] khoản lương"));
}

QCoro::Task<void> deleteSalaryComponent(QWidget *context, ProviderContainer &container, SalaryComponent component)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    if (writeRunning(container))
        co_return;
    const QString id = component.id;
    QCoro::Task<> written = runComponentWrite(from, c, [id](std::shared_ptr<HrRepository> repository, QString storeId) {
        return deleteSalaryComponentRequest(std::move(repository), std::move(storeId), id);
    });
    co_await std::move(written);
}

}  // namespace quoven
