/*
 * Decides what the pay fields of the employee edit form show and what saving them writes.
 * loadEmployeeFormPay reads the set-up and applyLoadedPay puts it into the state;
 * prefillPayFromPosition adjusts the fields when another position is chosen; saveEmployeeFormPay
 * asks employeeFormPayWrite whether anything has to be written. The flags in EmployeeFormPayState
 * link these steps, above all rateFromPosition, which tells a pre-filled rate from one the user
 * typed. A rate of 0 stands for an employee who follows the position.
 */
#include "payroll/EmployeeFormPay.h"

#include "payroll/PositionPay.h"
#include "staff/HrRepository.h"
#include "staff/StaffLog.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/Format.h"

namespace quoven {

namespace {

QString positionModeOf(const Position &position)
{
    // An absent mode counts as empty in this test, so the dereference is reached only when a mode
    // is present.
    return position.salaryMode.value_or(QString()).isEmpty() ? QStringLiteral("HOUR") : *position.salaryMode;
}

qint64 positionRateOf(const std::optional<Position> &position)
{
    // 0 covers both no position and a position without a rate; callers test for a rate above 0
    // before they dereference the position.
    return position ? position->salaryRate.value_or(0) : 0;
}

}  // namespace

void applyLoadedPay(EmployeeFormPayState &state, const EmployeeSalaryConfig &config,
                    const std::optional<Position> &chosenPosition)
{
    // The form does not edit these values. They are kept because a save sends the set-up as a
    // whole, and leaving them out would overwrite them with defaults.
    state.componentIds = config.componentIds;
    state.otRatePerHour = config.otRatePerHour;
    state.deductAbsent = config.deductAbsent;
    state.loadedRate = config.salaryRate;
    state.loadedUnit = config.salaryMode;
    // With a read rate of 0 and a position paying 30000, the field shows 30000 and is marked as
    // coming from the position, while loadedRate stays 0.
    if (config.salaryRate < 1) {
        state.followsPosition = true;
        const qint64 rate = positionRateOf(chosenPosition);
        if (rate > 0) {
            state.salaryText = groupThousands(rate);
            state.unit = positionModeOf(*chosenPosition);
            state.rateFromPosition = true;
        }
    } else {
        state.salaryText = groupThousands(config.salaryRate);
        state.unit = config.salaryMode;
        state.rateFromPosition = false;
    }
    state.loaded = true;
}

bool prefillPayFromPosition(EmployeeFormPayState &state, const std::optional<Position> &chosenPosition)
{
    // Before the load has finished followsPosition is still false, so an early change of position
    // does nothing here; the load looks up the position itself when it ends.
    if (!state.followsPosition || state.loadedRate >= 1)
        return false;
    // The copy is compared at the end, so choosing a position with the same rate and mode reports
    // no change.
    const EmployeeFormPayState before = state;
    const qint64 rate = positionRateOf(chosenPosition);
    if (rate > 0) {
        state.salaryText = groupThousands(rate);
        state.unit = positionModeOf(*chosenPosition);
        state.rateFromPosition = true;
    } else if (state.rateFromPosition) {
        // The previous position's rate would otherwise be saved as the
        // employee's own.
        state.salaryText.clear();
        state.unit = QStringLiteral("HOUR");
        state.rateFromPosition = false;
    }
    return !(state == before);
}

std::optional<EmployeeSalaryConfig> employeeFormPayWrite(const EmployeeFormPayState &state,
                                                         const std::optional<Position> &position)
{
    // Fields still holding the position's rate as the form wrote it: the
    // employee goes on following the position. Compared with a fresher list
    // they could differ (the rate changed elsewhere meanwhile), and writing
    // them would pin the employee to a rate nobody typed.
    if (!state.loaded || state.rateFromPosition)
        return std::nullopt;
    // Text that cannot be read as money counts as 0, the same as an emptied field.
    qint64 entered = parseMoneyInput(state.salaryText).value_or(0);
    QString unit = state.unit;
    const qint64 positionRate = positionRateOf(position);
    // This has to come before the comparison with the loaded values. With a position paying 30000
    // per hour, an employee loaded at 35000 who is set to 30000 gives 0, which differs from 35000
    // and is written; one loaded at 0 also gives 0, and nothing is written.
    if (positionRate > 0 && entered == positionRate && unit == positionModeOf(*position)) {
        entered = 0;
        unit.clear();
    }
    // The unit counts only beside a rate: with loadedRate 0 and an empty field, switching from
    // HOUR to MONTH alone writes nothing.
    if (entered == state.loadedRate && (entered == 0 || unit == state.loadedUnit))
        return std::nullopt;
    EmployeeSalaryConfig config;
    config.salaryRate = entered;
    config.salaryMode = unit;
    config.deductAbsent = state.deductAbsent;
    config.otRatePerHour = state.otRatePerHour;
    config.componentIds = state.componentIds;
    return config;
}

EmployeeFormPay::EmployeeFormPay(QString employeeId, QString positionId, QObject *parent)
    : QObject(parent)
    , m_employeeId(std::move(employeeId))
    , m_positionId(std::move(positionId))
{
}

void EmployeeFormPay::setState(const EmployeeFormPayState &state)
{
    // An equal state is dropped, so listeners are not told of changes that did not happen.
    // Otherwise the state is stored before the signal, and a slot reading state() sees the new
    // one.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT changed();
}

QCoro::Task<> loadEmployeeFormPay(ProviderContainer &container, QPointer<EmployeeFormPay> form)
{
    if (!form)
        co_return;
    // The container and the form can both be gone by the time the request answers. The weak token
    // and the QPointer show this after the wait without touching either object.
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    const QString employeeId = form->employeeId();
    // Declared outside the try block so that it stays empty on any failure, which the code after
    // the wait uses to tell the two outcomes apart.
    std::optional<EmployeeSalaryConfig> config;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        const EmployeeSalaryConfig read = co_await fetchEmployeeSalaryConfig(repository, storeId, employeeId);
        config = read;
    } catch (...) {
        qCInfo(lcStaff).noquote() << "[staff] mức lương của nhân viên không đọc được";
    }
    // The token is tested first because c must not be used once the container has gone; a closed
    // form is left unchanged even if it still exists.
    if (alive.expired() || !form || !form->isOpen())
        co_return;
    // Marked before setState, so a slot connected to changed() already finds loadEnded() true.
    form->markLoadEnded();
    EmployeeFormPayState state = form->state();
    if (!config) {
        state.loaded = false;
        form->setState(state);
        co_return;
    }
    // The position id is read after the wait, so a position chosen while the request was running
    // is the one used.
    const std::optional<Position> position = findPositionById(*c, form->positionId());
    applyLoadedPay(state, *config, position);
    form->setState(state);
}

QCoro::Task<> saveEmployeeFormPay(ProviderContainer &container, std::shared_ptr<HrRepository> repository,
                                  QString storeId, QString employeeId, EmployeeFormPayState state,
                                  QString positionId, QList<Position> freshPositions)
{
    // Without a loaded set-up the kept values are only defaults, and writing them would replace
    // the employee's real ones.
    if (!state.loaded || employeeId.isEmpty())
        co_return;
    const std::optional<Position> position = findPositionById(container, positionId, freshPositions);
    const std::optional<EmployeeSalaryConfig> write = employeeFormPayWrite(state, position);
    if (!write)
        co_return;
    // The component ids are passed separately besides the set-up. The other arguments are moved
    // because this is their last use.
    co_await saveEmployeeSalaryConfig(std::move(repository), std::move(storeId), std::move(employeeId), *write,
                                      write->componentIds);
}

}  // namespace quoven
