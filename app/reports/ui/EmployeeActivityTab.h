#pragma once

#include "staff/Employee.h"
#include "core/session/SignedInUser.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <QWidget>

namespace quoven {

class ProviderContainer;


// "Đổi trạng thái" / "Status changed" for any code it does not know.
QString milestoneTypeLabel(const QString &type, const QString &language);
// A recorded moment on the store's clock, "HH:mm dd/MM"; "—" when unreadable.
QString formatActivityTime(const QString &createdAt);
// The key of the last 30 store days of one login: "{staffId}|{from}|{to}".
QString employeeActivityKey(const QString &staffId);
// The owner sees every login's activity; anyone else needs "orders" and
// either "hr.read" or the login being their own.
bool maySeeEmployeeActivity(const std::optional<SignedInUser> &user, const QStringList &permissions,
                            const QString &staffId);

// The profile's activity tab: the employment milestones and, when the viewer
// may see them, the last 30 days of the employee's login (50 at most).
class EmployeeActivityTab final : public QWidget
{
    Q_OBJECT
public:
    EmployeeActivityTab(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);
};

}  // namespace quoven
