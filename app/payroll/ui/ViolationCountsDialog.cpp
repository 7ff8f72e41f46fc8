/*
 * Runs the form that records how often an employee earned a manual reward or penalty in one pay
 * period, with the recorded counts listed above it. The rules provider drives the form and a
 * nested view shows the counts of the period; saving invalidates those counts so that they load
 * again. The choices and typed text live in members, not in the widgets, so a rebuilt form starts
 * with them. Server work runs in detached coroutines that may outlive the dialog, which is why
 * they hold it through a QPointer and test it after waiting. The signed-in user's own records can
 * be seen but not chosen, edited or deleted here.
 */
#include "payroll/ui/ViolationCountsDialog.h"

#include "payroll/RewardPenaltyRules.h"
#include "staff/Employee.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogListScroll.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/OutcomeHost.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

// Static coroutines with parameters taken by value: these are copied into the coroutine frame, so
// nothing depends on a dialog that may be destroyed while a request runs. The container is a plain
// pointer and has to outlive the flow.
struct ViolationCountsFlow
{
    // Sends the count, marks the period's list stale, empties the form and reports the outcome.
    // The dialog stays busy until the awaited result dialog is done, so a second save cannot start
    // behind it.
    static QCoro::Task<> save(QPointer<ViolationCountsDialog> dialog, ProviderContainer *container, ViolationCount count)
    {
        std::optional<QString> failure;
        const AppLocalizations texts = appTextsOf(*container);
        try {
            // Read inside the try, so a failure to get the store or repository is reported like a
            // failed request.
            const QString storeId = container->read(currentStoreIdProvider);
            const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
            co_await putViolationCount(repository, storeId, count);
            // Comes before the test of the dialog: the count is stored by now, and the cached list
            // is stale even if the dialog was closed meanwhile.
            container->invalidate(violationCountsProvider(count.periodId));
            if (dialog) {
                // Reached only after the request succeeded; a failed one leaves the typed values
                // in place for another try.
                dialog->clearTimesAndNote();
                co_await showResultDialog(dialog, texts, true);
            }
        } catch (...) {
            // Kept for later because co_await is not allowed inside a catch handler.
            failure = friendlyError(std::current_exception(), texts);
        }
        if (dialog && failure)
            co_await showResultDialog(dialog, texts, false, failure);
        // Tested again, since the dialog can be destroyed during either wait above. This runs
        // after success and failure alike, or Save would stay off.
        if (dialog)
            dialog->setBusy(false);
    }

    // Success shows no message of its own. A failure goes to the host rather than the dialog, so
    // it can still be shown after the dialog has closed.
    static QCoro::Task<> remove(QPointer<ViolationCountsDialog> dialog, OutcomeHost host, ProviderContainer *container,
                                ViolationCount count)
    {
        const AppLocalizations texts = appTextsOf(*container);
        std::optional<QString> failure;
        try {
            co_await deleteViolationCount(*container, count);
        } catch (...) {
            failure = friendlyError(std::current_exception(), texts);
        }
        // The id is released on success and failure, and before the failure is shown, so the same
        // row can be deleted again after an error.
        if (dialog)
            dialog->m_deleting.remove(count.id);
        if (failure && host)
            co_await showResultDialog(host.widget(), texts, false, failure);
    }
};

namespace {

class CountRowCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette::border, 1.5));
        painter.setBrush(palette::white);
        // Inset by half of the 1.5 pen so that the border is not clipped at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
    }
};

// Shared by the rules view and the counts view; they differ in what a retry reloads.
AsyncViewSettings countsBlockSettings(const AppLocalizations &texts, std::function<void()> onRetry)
{
    AsyncViewSettings settings;
    settings.padding = 8;
    const QString failed = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    // The exception is ignored on purpose of the signature: any load error gives this one short
    // sentence. The text is captured by value because the callback is called after this function
    // has returned.
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    settings.onRetry = std::move(onRetry);
    return loadViewSettings(texts, settings);
}

}  // namespace

ViolationCountsDialog::ViolationCountsDialog(ProviderContainer &container, PayrollPeriod period, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_period(std::move(period))
{
    setObjectName(QStringLiteral("violationCountsDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    // Created before the watch below, whose callback writes to it. A retry invalidates the
    // provider, and the new value arrives through that same watch.
    m_rulesView = new AsyncValueView<QList<ViolationRule>>(
        [this](const QList<ViolationRule> &rules, bool) { return buildBody(rules); },
        countsBlockSettings(m_texts, [c] { c->invalidate(violationRulesProvider); }), this);
    m_rulesView->setObjectName(QStringLiteral("violationCountsRules"));
    column->addWidget(m_rulesView);
    watch(this, container, violationRulesProvider, [this](const AsyncValue<QList<ViolationRule>> &value) {
        m_rulesView->setValue(value);
        // Whether Save is on depends on the loaded rules too: the chosen one may have gone.
        refreshSave();
    });
    // Watched apart from the rules, so a new employee list refills the selector without rebuilding
    // the form.
    watch(this, container, employeesProvider(QString()), [this](const AsyncValue<QList<Employee>> &) {
        refreshEmployees();
    });
    // Another user means other own records, which changes the labels and colours of the selector.
    watch(this, container, signedInUserProvider, [this](const SessionState &) { refreshEmployees(); });
}

// Creates the Save button, so it is called once the dialog exists; until then refreshSave has no
// button to set. The buttons are handed to the surrounding dialog, and m_save keeps a pointer for
// switching it on and off.
QList<QWidget *> ViolationCountsDialog::actions(DialogRoute &route)
{
    auto *close = new SecondaryButton(pickText(m_texts, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                      dismissRouteAction(QPointer<DialogRoute>(&route)));
    close->setObjectName(QStringLiteral("violationCountsClose"));
    m_save = new AccentButton(pickText(m_texts, QStringLiteral("Lưu"), QStringLiteral("Save")),
                              [this] { saveViolationCount(); });
    m_save->setObjectName(QStringLiteral("violationCountsSave"));
    refreshSave();
    return {close, m_save.data()};
}

// Reads the provider at each call instead of keeping a copy, so the answer follows the latest
// rules. It is empty while none are loaded, which keeps Save off.
QList<ViolationRule> ViolationCountsDialog::manualRules() const
{
    QList<ViolationRule> manual;
    const AsyncValue<QList<ViolationRule>> value = m_container.read(violationRulesProvider);
    if (!value.value)
        return manual;
    for (const ViolationRule &rule : *value.value) {
        if (!rule.isSystem)
            manual.append(rule);
    }
    return manual;
}

// Worked out anew at each call from the employee list and the signed-in user, so a change of
// either needs no reset here. Without a loaded list the set is empty.
QSet<QString> ViolationCountsDialog::ownEmployeeIdsNow() const
{
    const AsyncValue<QList<Employee>> employees = m_container.read(employeesProvider(QString()));
    if (!employees.value)
        return {};
    return ownEmployeeIds(*employees.value, m_container.read(signedInUserProvider).user);
}

// Builds the form for one value of the rules. Fields are seeded from the members, so what was
// chosen or typed survives a rebuild.
QWidget *ViolationCountsDialog::buildBody(const QList<ViolationRule> &rules)
{
    const AppLocalizations &t = m_texts;
    QList<ViolationRule> manual;
    // Used for the colour of the rows. It holds manual bonus rules only, so a count whose rule is
    // not in the list is coloured as a penalty.
    QSet<QString> bonusIds;
    for (const ViolationRule &rule : rules) {
        if (rule.isSystem)
            continue;
        manual.append(rule);
        if (rule.kind == u"BONUS")
            bonusIds.insert(rule.id);
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Without a manual rule there is nothing to record, so neither the list nor the fields are
    // built. The other methods therefore test the field pointers before use.
    if (manual.isEmpty()) {
        QLabel *none = plainLabel(
            pickText(t,
                     QStringLiteral("Chưa có khoản thưởng/phạt ghi tay nào. Vào tab Thưởng & Phạt, chọn \"Ghi tay\" khi "
                                    "thêm để tạo trước."),
                     QStringLiteral("No manual reward/penalty types yet. On the Rewards & Penalties tab, choose "
                                    "\"Manual\" when adding to create one first.")),
            13, 400, palette::muted, body);
        none->setObjectName(QStringLiteral("violationCountsNoManual"));
        none->setWordWrap(true);
        column->addWidget(none);
        return body;
    }

    ProviderContainer *c = &m_container;
    const QString periodId = m_period.id;
    auto *counts = new AsyncValueView<QList<ViolationCount>>(
        [this, bonusIds](const QList<ViolationCount> &list, bool) -> QWidget * {
            auto *face = new QWidget;
            face->setObjectName(QStringLiteral("violationCountsList"));
            if (list.isEmpty()) {
                // With no counts the block takes no height, rather than leaving an empty box above
                // the form.
                face->setFixedHeight(0);
                return face;
            }
            auto *rows = new QVBoxLayout(face);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(6);
            const QSet<QString> own = ownEmployeeIdsNow();
            for (const ViolationCount &count : list)
                rows->addWidget(buildCountRow(count, bonusIds, own));
            // In a window too short for the whole form the counts show
            // whole and the form scrolls as one.
            return new DialogListScroll(face, 240, 240, QStringLiteral("violationCountsScroll"));
        },
        countsBlockSettings(t, [c, periodId] { c->invalidate(violationCountsProvider(periodId)); }), body);
    counts->setObjectName(QStringLiteral("violationCountsBlock"));
    column->addWidget(counts);
    // Bound to the same period key that save invalidates, which is how a new count gets into the
    // list.
    bindAsyncValue(counts, m_container, violationCountsProvider(periodId));
    column->addWidget(new HairlineDivider(body));

    AppComboBox::Settings employee;
    employee.label = pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Employee"));
    employee.onChanged = [this](const QVariant &value) {
        const QString id = value.isValid() ? value.toString() : QString();
        // The selector has already changed when this runs, so the choice has to be put back. With
        // A chosen, picking oneself leaves m_employee at A and sets the selector to A again.
        if (!id.isEmpty() && ownEmployeeIdsNow().contains(id)) {
            // One's own record cannot be chosen: the choice before stays.
            if (m_employeeSelect)
                m_employeeSelect->setSelected(m_employee ? QVariant(*m_employee) : QVariant());
            return;
        }
        // An empty id is stored as no choice, so canSave needs to test only the optional.
        m_employee = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        refreshSave();
    };
    m_employeeSelect = new AppComboBox(employee, body);
    m_employeeSelect->setObjectName(QStringLiteral("violationCountsEmployee"));
    column->addWidget(m_employeeSelect);

    AppComboBox::Settings rule;
    rule.label = pickText(t, QStringLiteral("Loại khoản"), QStringLiteral("Type"));
    rule.placeholder = rule.label;
    for (const ViolationRule &r : manual)
        rule.items.append(SelectItem{r.id, r.label});
    // The remembered rule may no longer be among the items; canSave checks it against the current
    // rules.
    rule.selected = m_rule ? QVariant(*m_rule) : QVariant();
    rule.onChanged = [this](const QVariant &value) {
        m_rule = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        refreshSave();
    };
    m_ruleSelect = new AppComboBox(rule, body);
    m_ruleSelect->setObjectName(QStringLiteral("violationCountsRule"));
    column->addWidget(m_ruleSelect);

    AppTextField::Settings times;
    times.label = pickText(t, QStringLiteral("Số lần"), QStringLiteral("Times"));
    times.key = QStringLiteral("violationCountsTimes");
    times.text = m_times;
    times.onChanged = [this](const QString &text) {
        // Kept as typed; readWholeCount decides later whether it is a usable number.
        m_times = text;
        refreshSave();
    };
    m_timesField = new AppTextField(times, body);
    // Only a hint for on-screen keyboards: it does not stop other characters, so the check in
    // canSave is still needed.
    m_timesField->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_timesField);

    AppTextField::Settings note;
    note.label = pickText(t, QStringLiteral("Ghi chú"), QStringLiteral("Note"));
    note.key = QStringLiteral("violationCountsNote");
    note.text = m_note;
    // The note is optional and plays no part in canSave, so Save needs no refresh here.
    note.onChanged = [this](const QString &text) { m_note = text; };
    m_noteField = new AppTextField(note, body);
    column->addWidget(m_noteField);

    // The employee selector was made without items; this fills it, restores the choice and sets
    // the state of Save.
    refreshEmployees();
    return body;
}

// One recorded count: name and rule, an optional note, the number and the buttons. An own record
// is marked in the title and gets no buttons.
QWidget *ViolationCountsDialog::buildCountRow(const ViolationCount &count, const QSet<QString> &bonusRuleIds,
                                              const QSet<QString> &own)
{
    const AppLocalizations &t = m_texts;
    const bool isOwn = own.contains(count.employeeId);
    auto *card = new CountRowCard;
    card->setObjectName(QStringLiteral("countRow-") + count.id);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QString title = count.employeeName + QStringLiteral(" · ") + count.ruleLabel;
    if (isOwn)
        title += QStringLiteral(" · ") + pickText(t, QStringLiteral("chính bạn"), QStringLiteral("you"));
    auto *titleLabel = new ElidedLabel(title, appFont(14, 600), palette::ink, card);
    titleLabel->setObjectName(QStringLiteral("countRowTitle"));
    text->addWidget(titleLabel);
    if (!count.note.isEmpty()) {
        auto *note = new ElidedLabel(count.note, appFont(12, 400), palette::muted, card);
        note->setObjectName(QStringLiteral("countRowNote"));
        text->addWidget(note);
    }
    // The text takes the spare width, and long titles or notes are elided, so the number and
    // buttons keep their place.
    row->addLayout(text, 1);
    const bool bonus = bonusRuleIds.contains(count.ruleId);
    // A count of 3 reads "3 times".
    QLabel *times = plainLabel(pickText(t, QStringLiteral("%1 lần"), QStringLiteral("%1 times")).arg(count.count), 14,
                               600, bonus ? rewardGreen : penaltyRed, card);
    times->setObjectName(QStringLiteral("countRowTimes"));
    row->addWidget(times, 0, Qt::AlignVCenter);
    if (!isOwn) {
        // Guards the clicks against a dialog that is gone. The count is captured by value, so a
        // click works on what the row shows, even if the list has been replaced.
        QPointer<ViolationCountsDialog> self(this);
        auto *edit = new SecondaryButton(pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")), [self, count] {
            if (self)
                self->editCount(count);
        }, card);
        edit->setObjectName(QStringLiteral("countRowEdit"));
        row->addWidget(edit, 0, Qt::AlignVCenter);
        auto *remove = new SecondaryButton(pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")), [self, count] {
            if (self)
                self->deleteCount(count);
        }, card);
        remove->setTextColour(palette::errorText);
        remove->setObjectName(QStringLiteral("countRowDelete"));
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }
    return card;
}

// Runs on a new employee list, on a change of user and at the end of buildBody. Until the form is
// built there is no selector to fill.
void ViolationCountsDialog::refreshEmployees()
{
    if (!m_employeeSelect)
        return;
    const AsyncValue<QList<Employee>> value = m_container.read(employeesProvider(QString()));
    const QSet<QString> own = ownEmployeeIdsNow();
    QList<SelectItem> items;
    if (value.value) {
        for (const Employee &employee : *value.value) {
            // Employees who have left cannot be given a new count.
            if (employee.status == u"TERMINATED")
                continue;
            const QString label = own.contains(employee.id)
                                      ? employee.fullName + QStringLiteral(" · ")
                                            + pickText(m_texts, QStringLiteral("chính bạn"), QStringLiteral("you"))
                                      : employee.fullName;
            items.append(SelectItem{employee.id, label});
        }
    }
    // A loaded list wins even while it reloads or after a reload failed. The error text needs an
    // error with no load running, so a retry shows as loading again.
    const QString placeholder =
        value.value ? pickText(m_texts, QStringLiteral("Nhân viên"), QStringLiteral("Employee"))
        : value.hasError() && !value.isLoading
            ? pickText(m_texts, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"))
            : pickText(m_texts, QStringLiteral("Đang tải…"), QStringLiteral("Loading…"));
    m_employeeSelect->comboBox()->setPlaceholder(placeholder);
    m_employeeSelect->setItems(items, m_employee ? QVariant(*m_employee) : QVariant());
    // The own entry is shown muted.
    for (int i = 0; i < m_employeeSelect->comboBox()->count(); ++i) {
        // Done after setItems, because the colour belongs to the items just put in. Muting does
        // not block the entry; the selector's onChanged turns the choice down.
        if (own.contains(m_employeeSelect->comboBox()->itemData(i).toString()))
            m_employeeSelect->comboBox()->setItemData(i, palette::muted, Qt::ForegroundRole);
    }
    refreshSave();
}

// The one test for saving, used for the button and again by saveViolationCount: an employee, a
// rule, a readable number and no save running.
bool ViolationCountsDialog::canSave() const
{
    if (!m_employee || !m_rule || m_busy || !readWholeCount(m_times))
        return false;
    // A chosen id can outlast its rule, after a reload or through editCount, so it must still be
    // among the manual rules.
    for (const ViolationRule &rule : manualRules()) {
        if (rule.id == *m_rule)
            return true;
    }
    return false;
}

void ViolationCountsDialog::refreshSave()
{
    if (m_save)
        m_save->setEnabled(canSave());
}

// Goes through m_busy rather than the button, so typing during a save cannot switch Save back on.
void ViolationCountsDialog::setBusy(bool busy)
{
    m_busy = busy;
    refreshSave();
}

// The employee and rule stay chosen, so another count for the same person needs just a new number.
// The members are cleared as well as the fields, or a rebuild would bring the old text back.
void ViolationCountsDialog::clearTimesAndNote()
{
    m_times.clear();
    m_note.clear();
    if (m_timesField)
        m_timesField->setText(QString());
    if (m_noteField)
        m_noteField->setText(QString());
    refreshSave();
}

void ViolationCountsDialog::saveViolationCount()
{
    // Makes the three dereferences below valid, and stops a second call while a save runs, since
    // setBusy makes canSave false.
    if (!canSave())
        return;
    setBusy(true);
    // No id is set, even after editCount: the record is described by its employee, rule and
    // period.
    ViolationCount count;
    count.employeeId = *m_employee;
    count.ruleId = *m_rule;
    count.periodId = m_period.id;
    count.count = *readWholeCount(m_times);
    count.note = m_note.trimmed();
    QPointer<ViolationCountsDialog> self(this);
    ProviderContainer *container = &m_container;
    // The lambda is not a coroutine itself; it hands its captures to save, which copies them into
    // its own frame.
    runDetached([self, container, count] { return ViolationCountsFlow::save(self, container, count); },
                QStringLiteral("[payroll] ghi số lần thưởng/phạt"));
}

// Loads a recorded count into the form and sends nothing; the change goes out with Save. It
// replaces whatever was typed before.
void ViolationCountsDialog::editCount(const ViolationCount &count)
{
    m_employee = count.employeeId;
    m_rule = count.ruleId;
    m_times = QString::number(count.count);
    m_note = count.note;
    if (m_employeeSelect)
        m_employeeSelect->setSelected(count.employeeId);
    if (m_ruleSelect)
        m_ruleSelect->setSelected(count.ruleId);
    if (m_timesField)
        m_timesField->setText(m_times);
    if (m_noteField)
        m_noteField->setText(m_note);
    refreshSave();
}

void ViolationCountsDialog::deleteCount(const ViolationCount &count)
{
    // Guards per record: a second click on the same row is ignored, while other rows can be
    // deleted at the same time.
    if (m_deleting.contains(count.id))
        return;
    m_deleting.insert(count.id);
    ViolationCount target = count;
    // The dialog's period is used whatever the listed count carries, so the request names the
    // period on display.
    target.periodId = m_period.id;
    QPointer<ViolationCountsDialog> self(this);
    ProviderContainer *container = &m_container;
    // Taken now, while the dialog still exists, so that a later failure has somewhere to appear.
    const OutcomeHost host(this);
    runDetached([self, host, container, target] { return ViolationCountsFlow::remove(self, host, container, target); },
                QStringLiteral("[payroll] xoá số lần thưởng/phạt"));
}

DialogRoute *openViolationCountsDialog(QWidget *context, ProviderContainer &container, const PayrollPeriod &period)
{
    ProviderContainer *c = &container;
    // The lambda keeps a pointer to the container and its own copy of the period, so the caller's
    // period need not outlive this call.
    return openAppDialog(context, [c, period](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *body = new ViolationCountsDialog(*c, period);
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Ghi số lần thưởng/phạt"), QStringLiteral("Record reward/penalty counts"))
                         + QStringLiteral(" — ") + payPeriodLabel(period);
        settings.content = body;
        // Needs the body first, as its Save button calls back into it.
        settings.actions = body->actions(route);
        settings.maxWidth = 520;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("violationCountsCard"));
        return dialog;
    });
}

}  // namespace quoven
