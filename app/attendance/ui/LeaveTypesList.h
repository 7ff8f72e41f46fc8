#pragma once

#include "attendance/LeaveTypes.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QWidget>

namespace quoven {

class ProviderContainer;
template<class T>
class AsyncValueView;

// The allowance under a type's name: "12 ngày/năm", or "Không giới hạn"
// for 0 or less.
QString leaveAllowanceText(double annualQuotaDays, const AppLocalizations &texts);

// The "Loại phép" / "Types" tab: every type, active or not, with its
// allowance and paid chip; Edit and Delete for holders of "hr.write", and
// for them the default types on an empty list.
class LeaveTypesList final : public QWidget
{
    Q_OBJECT
public:
    explicit LeaveTypesList(ProviderContainer &container, QWidget *parent = nullptr);

private:
    QWidget *buildList(const QList<LeaveType> &types);
    QWidget *buildEmpty(bool mayWrite);
    QWidget *buildRow(const LeaveType &type, bool mayWrite);
    void createDefaults();
    void deleteType(const LeaveType &type);

    ProviderContainer &m_container;
    AsyncValueView<QList<LeaveType>> *m_view = nullptr;
};

}  // namespace quoven
