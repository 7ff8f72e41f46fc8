#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace quoven {

class HrRepository;

// One employee's pay set-up. A rate below 1 means the employee follows
// their position's pay; a mode of "" sent by the client says the same.
struct EmployeeSalaryConfig
{
    QString salaryMode = QStringLiteral("HOUR");  // HOUR, SHIFT, DAY, MONTH
    qint64 salaryRate = 0;
    // Monthly pay only: each absent day is deducted.
    bool deductAbsent = false;
    qint64 otRatePerHour = 0;  // 0: the position's overtime rate
    QStringList componentIds;  // the ticked allowances and deductions

    // Fails with RecordParseFailure on a mistyped value.
    static EmployeeSalaryConfig fromJson(const QJsonObject &json);
    bool operator==(const EmployeeSalaryConfig &) const = default;
};

// The write body: `salary_rate`, `salary_mode`, `deduct_absent`,
// `ot_rate_per_hour`, `component_ids` in this order; the ticked ids are
// given apart from the record.
QByteArray employeeSalaryConfigBody(const EmployeeSalaryConfig &config, const QStringList &componentIds);

// GET and PUT "/employees/{id}/salary-components" under the HR base.
// Failures propagate; the PUT's answer is not read.
QCoro::Task<EmployeeSalaryConfig> fetchEmployeeSalaryConfig(std::shared_ptr<HrRepository> repository,
                                                            QString storeId, QString employeeId);
QCoro::Task<> saveEmployeeSalaryConfig(std::shared_ptr<HrRepository> repository, QString storeId,
                                       QString employeeId, EmployeeSalaryConfig config, QStringList componentIds);

}  // namespace quoven
