#pragma once

#include "staff/Department.h"
#include "staff/Positions.h"

#include "core/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;
class AppLocalizations;

// The ready-made names the server's default sets use. They stay Vietnamese
// in both languages so that every store names its teams alike and reports do
// not split between variants of a name.
const QStringList &defaultDepartmentNames();
const QStringList &defaultPositionNames();

// The default names the store has not got yet, in the defaults' order.
// Names compare trimmed, in NFC and in Unicode lower case, so "  phục vụ "
// hides "Phục vụ" while "Phuc vu" (without the marks) does not.
QStringList suggestedDefaultNames(const QStringList &defaults, const QStringList &existing);

// The department a position counts under on the organisation page: its
// `department_id` when that is set and, with a department list, names one
// of them; else "" (no department).
QString effectiveDepartmentOf(const Position &position, const std::optional<QList<Department>> &departments);

// The organisation page's choice of department: none (nothing picked), ""
// (the positions without a department) or a department id.
using DepartmentChoice = std::optional<QString>;

// What the page shows from the stored choice and the two lists.
struct OrganisationSelection
{
    DepartmentChoice valid;    // the stored choice checked against the lists
    DepartmentChoice shown;    // none while the departments failed
    DepartmentChoice positionsFilter;  // "*" for every position
    bool clearStored = false;  // the stored choice no longer fits: drop it after the frame
};
OrganisationSelection organisationSelectionOf(const DepartmentChoice &stored,
                                              const AsyncValue<QList<Department>> &departments,
                                              const AsyncValue<QList<Position>> &positions);

// "Cần quyền "…"" / "Requires the "…" permission" for a control that needs
// `key`.
QString requiresPermissionTooltip(const AppLocalizations &texts, const QString &key);

// "3 vị trí" / "1 position", "3 positions".
QString positionCountText(const AppLocalizations &texts, qint64 count);
// A department row's second line; without a position count (list not
// loaded) only the head count.
QString departmentSubtitle(const AppLocalizations &texts, std::optional<qint64> positions, qint64 headCount);
// "25.000đ/ca": the rate and the unit of the pay mode (an unknown or absent
// mode is by the hour).
QString positionPayLabel(const AppLocalizations &texts, qint64 rate, const std::optional<QString> &mode);
// The position form's rate label for a pay mode.
QString payRateFieldLabel(const AppLocalizations &texts, const QString &mode);
// Save is allowed: a name of 1 to 255 characters after trimming and, with a
// pay mode, a rate above 0 and an overtime rate that is empty or not
// negative.
bool isPositionFormValid(const QString &name, const QString &salaryMode, const QString &rate, const QString &otRate);
bool isDepartmentNameValid(const QString &name);

// The writes of the organisation page, under the store's HR path. Failures
// propagate.
QCoro::Task<> createDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString name);
QCoro::Task<> updateDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString departmentId,
                               QString name);
QCoro::Task<> deleteDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString departmentId);
// The new position's id ("" when the reply names none).
QCoro::Task<QString> createPosition(std::shared_ptr<HrRepository> repository, QString storeId, QString name,
                                    QString departmentId);
QCoro::Task<> updatePosition(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
                             QString name, QString departmentId);
QCoro::Task<> deletePosition(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId);
QCoro::Task<> createDefaultDepartments(std::shared_ptr<HrRepository> repository, QString storeId);
QCoro::Task<> createDefaultPositions(std::shared_ptr<HrRepository> repository, QString storeId);

// The position pay requests, which belong to payroll: the shell hands them
// in, since staff may not include that area.
struct PositionPayRequests
{
    std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString storeId, QString positionId, QString mode,
                                qint64 rate, qint64 otRatePerHour)>
        save;
    std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString storeId, QString positionId)> clear;
};

}  // namespace quoven
