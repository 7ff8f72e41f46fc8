#pragma once

#include "payroll/EmployeeSalaryConfig.h"
#include "staff/Positions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;
class ProviderContainer;

// The agreed pay of the employee edit form: the two fields it shows and
// what it keeps of the set-up it read, to send back unchanged.
struct EmployeeFormPayState
{
    QString salaryText;                      // as typed; grouped when the form writes it
    QString unit = QStringLiteral("HOUR");  // HOUR, SHIFT, DAY, MONTH
    qint64 loadedRate = 0;
    QString loadedUnit = QStringLiteral("HOUR");
    qint64 otRatePerHour = 0;
    bool deductAbsent = false;
    QStringList componentIds;
    // The employee has no rate of their own (the read rate is below 1).
    bool followsPosition = false;
    // The set-up was read: only then are the fields open and saved.
    bool loaded = false;
    // The salary text is the position's rate, written by the form, not one
    // the user typed.
    bool rateFromPosition = false;

    bool operator==(const EmployeeFormPayState &) const = default;
};

// A read set-up into the state: its kept values; an own rate (1 or more)
// into the fields, else the chosen position's rate when it has one.
void applyLoadedPay(EmployeeFormPayState &state, const EmployeeSalaryConfig &config,
                    const std::optional<Position> &chosenPosition);

// After the position or the department changed: while the employee follows
// the position, its rate and mode go into the fields (over anything typed).
// A position without a rate, or none, empties fields that still hold the
// previous position's rate, so that Save never writes a rate nobody typed;
// a typed rate stays. Answers whether the state changed.
bool prefillPayFromPosition(EmployeeFormPayState &state, const std::optional<Position> &chosenPosition);

// What Save writes after the employee record was saved, given the chosen
// position as the fresh list has it: none when nothing is to be written
// (not loaded, unchanged, or the fields still hold the untouched pre-fill
// from the position). The position's own rate and mode typed back
// become rate 0 and mode "": the employee follows the position again.
std::optional<EmployeeSalaryConfig> employeeFormPayWrite(const EmployeeFormPayState &state,
                                                         const std::optional<Position> &position);

// The pay of one open edit form, for the load that fills it after the form
// has opened. The form sets the chosen position and marks itself closed;
// a load that ends later changes nothing.
class EmployeeFormPay final : public QObject
{
    Q_OBJECT
public:
    EmployeeFormPay(QString employeeId, QString positionId, QObject *parent = nullptr);

    const QString &employeeId() const { return m_employeeId; }
    const EmployeeFormPayState &state() const { return m_state; }
    // Replaces the state; changed() when it differs.
    void setState(const EmployeeFormPayState &state);
    const QString &positionId() const { return m_positionId; }
    void setPositionId(const QString &positionId) { m_positionId = positionId; }
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }
    // The load has answered (either way) while the form was open: a form
    // whose pay stays closed now stays closed for good.
    bool loadEnded() const { return m_loadEnded; }
    void markLoadEnded() { m_loadEnded = true; }

Q_SIGNALS:
    void changed();

private:
    QString m_employeeId;
    QString m_positionId;
    EmployeeFormPayState m_state;
    bool m_open = true;
    bool m_loadEnded = false;
};

// Reads the employee's pay set-up (GET "/employees/{id}/salary-components")
// and, while the form is still open, fills it: the kept values and the
// fields (the chosen position looked up in the positions held now), then
// loaded. A failure leaves loaded false, so the fields stay closed. Never
// fails; start it after the form has opened, never inside the opening.
QCoro::Task<> loadEmployeeFormPay(ProviderContainer &container, QPointer<EmployeeFormPay> form);

// Save's pay step, after the employee record was saved: the chosen
// position looked up in the positions Save fetched afresh, then
// employeeFormPayWrite's set-up written with the kept component ids (PUT),
// nothing when it gives none or the employee id is empty. Failures
// propagate.
QCoro::Task<> saveEmployeeFormPay(ProviderContainer &container, std::shared_ptr<HrRepository> repository,
                                  QString storeId, QString employeeId, EmployeeFormPayState state,
                                  QString positionId, QList<Position> freshPositions);

}  // namespace quoven
