/*
 * Asks for a leave type's name, yearly days and paid flag in a dialog and sends the result to be
 * saved. startLeaveTypeForm runs openLeaveTypeForm detached; that one shows the form, waits for
 * its values, merges them into a type with leaveTypeToSave and hands the write to
 * runLeaveTypeWrite. The form answers with a map under the keys name, days and paid, so writer and
 * reader must keep the same keys. The dialog may stay open for long, so what is needed afterwards
 * is copied or guarded before the wait.
 */
#include "attendance/ui/LeaveTypeForm.h"

#include "attendance/LeaveWrites.h"
#include "attendance/ui/LeaveTexts.h"
#include "staff/HrRepository.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/AppCheckbox.h"
#include "ui/AppDialog.h"
#include "ui/CancelSaveDialog.h"
#include "ui/AppTextField.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/ListWrite.h"
#include "ui/OutcomeHost.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>
#include <QVBoxLayout>

namespace quoven {

// Starts from the edited type, so that fields the form does not ask for, such as carryOver and
// isActive, survive the save.
LeaveType leaveTypeToSave(const std::optional<LeaveType> &editing, const LeaveTypeFormValues &values)
{
    LeaveType type = editing.value_or(LeaveType{});
    // A new type gets these two set outright, whatever a default LeaveType holds.
    if (!editing) {
        type.carryOver = false;
        type.isActive = true;
    }
    type.name = values.name.trimmed();
    type.annualQuotaDays = values.days;
    type.isPaid = values.paid;
    return type;
}

QWidget *buildLeaveTypeForm(DialogRoute &route, const AppLocalizations &texts, const std::optional<LeaveType> &type)
{
    QPointer<DialogRoute> routeGuard(&route);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    AppTextField::Settings name;
    name.label = pickText(texts, QStringLiteral("Tên loại phép"), QStringLiteral("Type name"));
    name.key = QStringLiteral("leaveTypeName");
    name.text = type ? type->name : QString();
    name.autofocus = true;
    auto *nameField = new AppTextField(std::move(name));
    column->addWidget(nameField);
    AppTextField::Settings days;
    days.label = pickText(texts, QStringLiteral("Số ngày/năm"), QStringLiteral("Days/year"));
    days.key = QStringLiteral("leaveTypeDays");
    // A stored quota of 12.0 appears as 12, while a new type starts with an empty field.
    days.text = type ? formatDayCount(type->annualQuotaDays) : QString();
    days.noteText = QStringLiteral("0 = ") + pickText(texts, QStringLiteral("Không giới hạn"), QStringLiteral("Unlimited"));
    auto *daysField = new AppTextField(std::move(days));
    // The hint only suggests a number keyboard to the input method; other text can still arrive
    // and is checked on Save.
    if (QLineEdit *line = daysField->lineEdit())
        line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(daysField);
    auto *paid = new AppCheckbox;
    paid->setObjectName(QStringLiteral("leaveTypePaid"));
    paid->setLabelText(pickText(texts, QStringLiteral("Nghỉ có lương"), QStringLiteral("Paid leave")));
    paid->setValue(type ? type->isPaid : true);
    QPointer<AppCheckbox> paidGuard(paid);
    // The callback receives the wanted value and sets it on the box itself, whose value() is what
    // save reads later.
    paid->setOnChanged([paidGuard](bool value) {
        if (paidGuard)
            paidGuard->setValue(value);
    });
    column->addWidget(paid);

    QPointer<AppTextField> nameGuard(nameField);
    QPointer<AppTextField> daysGuard(daysField);
    const QString refused = pickText(texts, QStringLiteral("Nhập số ngày từ 0 trở lên, ví dụ 12 hoặc 12,5."),
                                     QStringLiteral("Enter a number of days of 0 or more, e.g. 12 or 12.5."));
    // A changed days text takes the refusal line away until the next Save.
    QObject::connect(daysField, &AppTextField::textChanged, daysField, [daysGuard](const QString &) {
        if (daysGuard)
            daysGuard->setErrorText(std::nullopt);
    });
    auto save = [routeGuard, nameGuard, daysGuard, paidGuard, refused] {
        // With the dialog or one of its fields gone, there is nothing left to read or to close.
        if (!routeGuard || !nameGuard || !daysGuard || !paidGuard)
            return;
        const std::optional<double> count = readLeaveDaysText(daysGuard->text());
        // A refused text returns before closeWith, so the dialog stays open with what was typed.
        if (!count) {
            daysGuard->setErrorText(refused);
            return;
        }
        QVariantMap values;
        values.insert(QStringLiteral("name"), nameGuard->text());
        // The days travel as the number already read, so the receiver does not parse the text
        // again.
        values.insert(QStringLiteral("days"), *count);
        values.insert(QStringLiteral("paid"), paidGuard->value());
        routeGuard->closeWith(values);
    };
    const QString title = type ? pickText(texts, QStringLiteral("Tên loại phép"), QStringLiteral("Type name"))
                               : pickText(texts, QStringLiteral("Thêm loại phép"), QStringLiteral("Add type"));
    return cancelSaveDialog(route, texts, title, body, std::move(save), QStringLiteral("leaveType"),
                            QStringLiteral("leaveTypeForm"), 420);
}

// One write of the tab: the list reloads after a success only, and the
// result follows the write on the window it started from, also when the
// list or form that started it has gone.
QCoro::Task<> runLeaveTypeWrite(OutcomeHost host, ProviderContainer *c,
                                std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString)> call)
{
    ListWrite write;
    // Repository and store id are read when send runs, not when this closure is made.
    write.send = [c, call] { return call(c->read(hrRepositoryProvider), c->read(currentStoreIdProvider)); };
    write.reload = [c] { c->invalidate(leaveTypesProvider); };
    write.where = [host] { return host.widget(); };
    return runListWrite(c, std::move(write));
}

// The type is taken by value, so the coroutine holds its own copy through the wait. The context is
// not used after the dialog; the host made from it beforehand serves the write.
QCoro::Task<> openLeaveTypeForm(QWidget *context, ProviderContainer &container, std::optional<LeaveType> type)
{
    ProviderContainer *c = &container;
    // Taken before the wait, since the plain pointer c cannot tell afterwards whether the
    // container still exists.
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    const OutcomeHost host(context);
    const DialogBuilder builder = [texts, type](DialogRoute &route) -> QWidget * {
        return buildLeaveTypeForm(route, texts, type);
    };
    QCoro::Task<std::optional<QVariantMap>> asked = showAppDialogAs<QVariantMap>(context, builder);
    const std::optional<QVariantMap> values = co_await std::move(asked);
    // No values means that the form closed without a save. An expired token means that the
    // container has gone, and c must not be used any more.
    if (!values || alive.expired())
        co_return;
    LeaveTypeFormValues form;
    form.name = values->value(QStringLiteral("name")).toString();
    form.days = values->value(QStringLiteral("days")).toDouble();
    form.paid = values->value(QStringLiteral("paid")).toBool();
    const LeaveType body = leaveTypeToSave(type, form);
    // Kept apart from body, which is a full LeaveType in both cases and does not tell adding from
    // editing.
    const bool adding = !type.has_value();
    QCoro::Task<> written = runLeaveTypeWrite(host, c, [body, adding](std::shared_ptr<HrRepository> repository, QString storeId) {
        return saveLeaveType(std::move(repository), std::move(storeId), body, adding);
    });
    co_await std::move(written);
}

// Entry for callers that do not wait for the result, such as a click handler. The context is
// guarded, but the container is held as a plain pointer and must still exist when the task starts.
void startLeaveTypeForm(QWidget *context, ProviderContainer &container, const std::optional<LeaveType> &type)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    runDetached(
        [from, c, type]() -> QCoro::Task<> {
            // This lambda is no coroutine itself and has to return a task in either case, so a
            // widget that has gone gets one that ends at once.
            if (!from)
                return []() -> QCoro::Task<> { co_return; }();
            return openLeaveTypeForm(from.data(), *c, type);
        },
        QStringLiteral("[attendance] loại phép"));
}

}  // namespace quoven
