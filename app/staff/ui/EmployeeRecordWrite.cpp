/*
 * Carries out a change to an employee's record and provides the date row used in its forms. The
 * write runs as a coroutine that first captures what it needs to survive a reload or a closed
 * page, then awaits the caller's action, and only then touches the container or shows a dialog.
 * The date row keeps one optional date: the picker and the clear button both go through the same
 * setter, which redraws the row and announces the change.
 */
#include "staff/ui/EmployeeRecordWrite.h"

#include "staff/EmployeeFile.h"
#include "staff/HrRepository.h"
#include "staff/StaffLog.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace quoven {

// Walks up from the widget itself through its parents and compares object names, so the profile
// view must keep the name "employee-detail-view". A null context skips the loop and comes back as
// null.
QWidget *employeeProfileHolding(QWidget *context)
{
    for (QWidget *w = context; w; w = w->parentWidget()) {
        if (w->objectName() == u"employee-detail-view")
            return w;
    }
    return context;
}

QCoro::Task<> runEmployeeRecordWrite(QWidget *context, ProviderContainer &container, QString employeeId,
                                     EmployeeRecordAction action)
{
    // Looked up before the first suspension, while the parent chain is still whole. After the
    // write the tab that asked may be gone, but this pointer still tells whether the profile is
    // open.
    const QPointer<QWidget> shown(employeeProfileHolding(context));
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
    // error dialog is awaited after the handler has ended.
    std::exception_ptr failure;
    try {
        // Reading the providers inside the try means that a failure to get the repository or store
        // id is reported just like a failed write.
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        co_await action(repository, storeId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The container may have gone during the await. This check must come before the first use of c
    // below; it also ends a failed write without a log line or dialog.
    if (alive.expired())
        co_return;
    if (failure) {
        qCInfo(lcStaff).noquote() << "[staff] ghi hồ sơ nhân viên thất bại";
        if (shown) {
            const QString message = friendlyError(failure, t);
            co_await showResultDialog(shown, t, false, message);
        }
        co_return;
    }
    // Reached only on success, and before the dialog is awaited, so the reloads do not wait for
    // the user to close it.
    c->invalidate(employeeContractsProvider(employeeId));
    c->invalidate(employeeDocumentsProvider(employeeId));
    c->invalidate(employeeHistoryProvider(employeeId));
    if (shown)
        co_await showResultDialog(shown, t, true);
}

QCoro::Task<bool> confirmDeleteAction(QWidget *context, ProviderContainer &container, QString question)
{
    const AppLocalizations t = appTextsOf(container);
    const QString title = pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete"));
    const bool confirmed = co_await showConfirmDialog(context, t, title, title, question, true);
    co_return confirmed;
}

DateFieldRow::DateFieldRow(ProviderContainer &container, QString label, std::optional<QDate> date, bool clearable,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_label(std::move(label))
    , m_date(std::move(date))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel *caption = plainLabel(m_label, 13, 500, palette::ink);
    caption->setFixedWidth(92);
    caption->setWordWrap(true);
    row->addWidget(caption);
    // Both button callbacks hold this guarded pointer instead of the row, and do nothing once the
    // row is gone.
    const QPointer<DateFieldRow> self(this);
    m_button = new SecondaryButton(QString(), [self] {
        if (!self)
            return;
        DateFieldRow *row = self;
        runDetached([row]() { return row->pickFieldDate(); }, QStringLiteral("[staff] chọn ngày"));
    });
    m_button->setObjectName(QStringLiteral("date-field-button"));
    row->addWidget(m_button);
    if (clearable) {
        const AppLocalizations t = appTextsOf(container);
        m_clear = new IconTextButton(KitGlyph::cross, pickText(t, QStringLiteral("Xoá ngày"), QStringLiteral("Clear date")),
                                     [self] {
                                         if (self)
                                             self->setDate(std::nullopt);
                                     },
                                     14);
        m_clear->setObjectName(QStringLiteral("date-field-clear"));
        row->addWidget(m_clear);
    }
    row->addStretch(1);
    // Needs m_button, and m_clear where there is one, because it writes the date button's text and
    // decides whether the clear button is visible.
    refresh();
}

void DateFieldRow::setDate(const std::optional<QDate> &date)
{
    // Setting the same date again, or clearing an empty row, emits nothing, so a handler that
    // writes the same value back does not loop.
    if (date == m_date)
        return;
    // Stored before the signal, so a handler that calls date() already reads the new value.
    m_date = date;
    refresh();
    Q_EMIT dateChanged();
}

void DateFieldRow::refresh()
{
    const AppLocalizations t = appTextsOf(m_container);
    // 5 March 2024 is shown as "05/03/2024".
    m_button->setText(m_date ? m_date->toString(QStringLiteral("dd/MM/yyyy"))
                             : pickText(t, QStringLiteral("Chưa đặt"), QStringLiteral("Not set")));
    if (m_clear)
        m_clear->setVisible(m_date.has_value());
}

QCoro::Task<> DateFieldRow::pickFieldDate()
{
    const QPointer<DateFieldRow> self(this);
    const AppLocalizations t = appTextsOf(m_container);
    const QDate initial = m_date.value_or(storeToday());
    const std::optional<QDate> picked =
        co_await showDatePickDialog(this, t, QDate(2000, 1, 1), initial, m_label, QDate(2100, 1, 1));
    // An empty result is a cancelled pick. The row is checked too, since it may have been
    // destroyed while the dialog was open.
    if (picked && self)
        self->setDate(*picked);
}

}  // namespace quoven
