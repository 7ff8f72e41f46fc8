#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quoven {

class HrRepository;
class IconTextButton;
class ProviderContainer;
class SecondaryButton;

// What stands for "the tab is still shown" across a reload: the profile
// view holding `context` (which outlives the tabs it rebuilds), else
// `context` itself.
QWidget *employeeProfileHolding(QWidget *context);

// One write of the Contracts or Papers tab, given the repository and the
// current store id.
using EmployeeRecordAction = std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString)>;

// Runs the write for the employee. On success the employee's contracts,
// papers and history reload and the success dialog shows; a failure shows
// the friendlyError sentence and reloads nothing. The dialogs show while
// the profile holding `context` is open (a reload may have rebuilt the tab
// meanwhile); after it has closed, nothing shows. Never fails.
QCoro::Task<> runEmployeeRecordWrite(QWidget *context, ProviderContainer &container, QString employeeId,
                                     EmployeeRecordAction action);

// The destructive question titled "Xoá" / "Delete": true only when
// confirmed.
QCoro::Task<bool> confirmDeleteAction(QWidget *context, ProviderContainer &container, QString question);

// A date row of the add forms: the label in a 92 px column and a button
// with the date ("dd/MM/yyyy", "Chưa đặt" / "Not set" without one) that
// opens the picker (2000-01-01 … 2100-01-01, starting at the date or
// today). With `clearable` and a date, a small close button clears it.
class DateFieldRow final : public QWidget
{
    Q_OBJECT
public:
    DateFieldRow(ProviderContainer &container, QString label, std::optional<QDate> date, bool clearable,
                 QWidget *parent = nullptr);

    const std::optional<QDate> &date() const { return m_date; }
    void setDate(const std::optional<QDate> &date);
    SecondaryButton *dateButton() const { return m_button; }
    IconTextButton *clearButton() const { return m_clear; }
    // The picker behind the button; a cancelled pick changes nothing.
    QCoro::Task<> pickFieldDate();

Q_SIGNALS:
    void dateChanged();

private:
    void refresh();

    ProviderContainer &m_container;
    QString m_label;
    std::optional<QDate> m_date;
    SecondaryButton *m_button;
    IconTextButton *m_clear = nullptr;
};

}  // namespace quoven
