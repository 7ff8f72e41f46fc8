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

// A score-based bonus or penalty: an amount once the score reaches a
// threshold. Missing or null values take the defaults beside them (an
// empty kind also reads "BONUS"); a value of the wrong JSON type fails the
// read with RecordParseFailure.
struct BonusTier
{
    QString id;
    QString kind = QStringLiteral("BONUS");  // or "PENALTY"
    QString label;
    double minScore = 0.0;
    qint64 amount = 0;  // whole đồng
    bool isActive = true;
    bool isSystem = false;  // comes with the system; never written
    QString slot;  // the server's, sent back unchanged on an edit

    static BonusTier fromJson(const QJsonObject &json);
    // The body of a save: id (only when not empty), kind, label, min_score
    // (always with its point, 4.0), amount, is_active, slot (only when not
    // empty), in that order.
    QByteArray toJsonText() const;
    bool operator==(const BonusTier &) const = default;
};

// A count-based reward or penalty, an amount per occurrence. Missing or
// null values take the defaults beside them (an empty kind also reads
// "PENALTY"; only a missing or null code reads "LATE", an empty one stays
// empty); a value of the wrong JSON type fails the read with
// RecordParseFailure.
struct ViolationRule
{
    QString id;
    QString kind = QStringLiteral("PENALTY");  // or "BONUS"
    QString code = QStringLiteral("LATE");     // "EARLY_LEAVE", "ABSENT", "OTHER"
    QString label;
    qint64 amount = 0;        // whole đồng per occurrence
    qint64 maxPerPeriod = 0;  // 0: no cap
    bool isActive = true;
    bool isSystem = false;  // never written

    static ViolationRule fromJson(const QJsonObject &json);
    // The body of a save: id (only when not empty), kind, code, label,
    // amount, max_per_period, is_active, in that order.
    QByteArray toJsonText() const;
    bool operator==(const ViolationRule &) const = default;
};

// How many times one rule applied to one employee in one pay period.
// Missing or null values take the defaults beside them; a value of the
// wrong JSON type fails the read with RecordParseFailure.
struct ViolationCount
{
    QString id;
    QString employeeId;
    QString employeeName;  // never written
    QString ruleId;
    QString ruleLabel;  // never written
    QString periodId;
    qint64 count = 0;
    QString note;

    static ViolationCount fromJson(const QJsonObject &json);
    // The body of a save: employee_id, rule_id, period_id, count, note, in
    // that order.
    QByteArray toJsonText() const;
    bool operator==(const ViolationCount &) const = default;
};

// GET "/bonus-tiers" ({"tiers": […]}), "/violation-rules" ({"rules": […]})
// and "/violation-counts?period_id=" ({"counts": […]}) under the store's HR
// base.
QCoro::Task<QList<BonusTier>> fetchBonusTiers(std::shared_ptr<HrRepository> repository, QString storeId);
QCoro::Task<QList<ViolationRule>> fetchViolationRules(std::shared_ptr<HrRepository> repository, QString storeId);
QCoro::Task<QList<ViolationCount>> fetchViolationCounts(std::shared_ptr<HrRepository> repository, QString storeId,
                                                        QString periodId);

// The store's bonus tiers, its violation rules, and the counts of a period
// keyed by its id ("" is an empty list, nothing sent). Each stays loading
// while no store is chosen; on the app-wide reset list.
extern const AsyncProvider<QList<BonusTier>> bonusTiersProvider;
extern const AsyncProvider<QList<ViolationRule>> violationRulesProvider;
extern const AsyncFamily<QList<ViolationCount>> violationCountsProvider;

}  // namespace quoven
