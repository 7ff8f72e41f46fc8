#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// An allowance or deduction that can be ticked for each employee. Missing
// or null values take the defaults beside them (only a missing or null kind
// or calc takes its default); a value of the wrong JSON type fails the read
// with RecordParseFailure.
struct SalaryComponent
{
    QString id;  // goes in the path of an edit, never in the body
    QString name;
    QString kind = QStringLiteral("ALLOWANCE");  // or "DEDUCTION"
    QString calc = QStringLiteral("FIXED");      // or "PERCENT" of gross earnings
    qint64 amount = 0;    // whole đồng, when FIXED
    double percent = 0.0;  // 12.5 means 12.5 %, when PERCENT
    bool isActive = true;

    static SalaryComponent fromJson(const QJsonObject &json);
    // The body of a create or an edit: name, kind, calc, amount, percent
    // (always with its point), is_active, in that order.
    QByteArray toJsonText() const;
    bool operator==(const SalaryComponent &) const = default;
};

// GET "/salary-components" under the store's HR base.
QCoro::Task<QList<SalaryComponent>> fetchSalaryComponents(std::shared_ptr<HrRepository> repository,
                                                          QString storeId);

// The store's salary components. Stays loading while no store is chosen; on
// the app-wide reset list.
extern const AsyncProvider<QList<SalaryComponent>> salaryComponentsProvider;

}  // namespace quoven
