/*
 * Converts bonus tiers, violation rules and violation counts between JSON and records, and offers
 * the three lists as providers. A read starts at a provider, whose payroll list helper runs the
 * matching fetch coroutine; that coroutine asks for one endpoint, names the key its array sits
 * under, and has recordListOf build the records. The toJsonText methods go the other way, but they
 * only produce the text of a save body and send nothing. Reading and writing are not symmetrical:
 * some fields that are read are left out of the body. The providers share one reset entry at the
 * end.
 */
#include "payroll/BonusRules.h"

#include "payroll/PayrollLists.h"
#include "staff/HrRepository.h"

#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

namespace {

// A kind that is empty as well as missing takes the default.
QString bonusKindOf(const QJsonObject &json, const QString &fallback)
{
    // The read gives an empty text for a missing or null kind, so the single isEmpty test below
    // covers all of these cases.
    const QString kind = recordfields::text(json, QLatin1StringView("kind"));
    return kind.isEmpty() ? fallback : kind;
}

}  // namespace

BonusTier BonusTier::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    BonusTier t;
    t.id = text(json, QLatin1StringView("id"));
    // At this point t.kind still holds the default set in the struct, so the struct is the one
    // place that decides it: {"kind": ""} and {} both give "BONUS".
    t.kind = bonusKindOf(json, t.kind);
    t.label = text(json, QLatin1StringView("label"));
    // A tier without a threshold gets 0.0, which a score of 0 already reaches.
    t.minScore = optionalReal(json, QLatin1StringView("min_score")).value_or(0.0);
    t.amount = integer(json, QLatin1StringView("amount"));
    // The explicit true matters: a record sent without the flag counts as active, while is_system
    // below falls back to false.
    t.isActive = flag(json, QLatin1StringView("is_active"), true);
    t.isSystem = flag(json, QLatin1StringView("is_system"));
    t.slot = text(json, QLatin1StringView("slot"));
    return t;
}

QByteArray BonusTier::toJsonText() const
{
    // The values are kept as finished JSON text, not as QJsonValue, because QJsonValue would write
    // the double 4.0 as 4 and the decimal point of min_score would be lost.
    QList<QPair<QString, QByteArray>> fields;
    // A tier that has not been saved yet has no id, and the key is then left out altogether
    // instead of being sent as "".
    if (!id.isEmpty())
        fields.append({QStringLiteral("id"), compactJsonText(id)});
    fields.append({QStringLiteral("kind"), compactJsonText(kind)});
    fields.append({QStringLiteral("label"), compactJsonText(label)});
    fields.append({QStringLiteral("min_score"), jsonRealText(minScore)});
    fields.append({QStringLiteral("amount"), compactJsonText(amount)});
    fields.append({QStringLiteral("is_active"), compactJsonText(isActive)});
    if (!slot.isEmpty())
        fields.append({QStringLiteral("slot"), compactJsonText(slot)});
    return orderedJsonObjectFromTexts(fields);
}

ViolationRule ViolationRule::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ViolationRule r;
    r.id = text(json, QLatin1StringView("id"));
    r.kind = bonusKindOf(json, r.kind);
    // The default goes in as the fallback of text() itself and not through bonusKindOf, which is
    // why an empty code survives here while an empty kind does not.
    r.code = text(json, QLatin1StringView("code"), r.code);
    r.label = text(json, QLatin1StringView("label"));
    r.amount = integer(json, QLatin1StringView("amount"));
    r.maxPerPeriod = integer(json, QLatin1StringView("max_per_period"));
    r.isActive = flag(json, QLatin1StringView("is_active"), true);
    r.isSystem = flag(json, QLatin1StringView("is_system"));
    return r;
}

QByteArray ViolationRule::toJsonText() const
{
    // Every number here is an integer, so plain QJsonValue entries are enough, and the ready-made
    // texts that BonusTier needs for its real number are not. A list of pairs is used because
    // QJsonObject would sort the keys.
    QList<QPair<QString, QJsonValue>> fields;
    if (!id.isEmpty())
        fields.append({QStringLiteral("id"), id});
    fields.append({QStringLiteral("kind"), kind});
    fields.append({QStringLiteral("code"), code});
    fields.append({QStringLiteral("label"), label});
    fields.append({QStringLiteral("amount"), amount});
    fields.append({QStringLiteral("max_per_period"), maxPerPeriod});
    fields.append({QStringLiteral("is_active"), isActive});
    return orderedJsonObjectText(fields);
}

ViolationCount ViolationCount::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ViolationCount c;
    c.id = text(json, QLatin1StringView("id"));
    c.employeeId = text(json, QLatin1StringView("employee_id"));
    c.employeeName = text(json, QLatin1StringView("employee_name"));
    c.ruleId = text(json, QLatin1StringView("rule_id"));
    c.ruleLabel = text(json, QLatin1StringView("rule_label"));
    c.periodId = text(json, QLatin1StringView("period_id"));
    c.count = integer(json, QLatin1StringView("count"));
    c.note = text(json, QLatin1StringView("note"));
    return c;
}

QByteArray ViolationCount::toJsonText() const
{
    // The body names the row by employee, rule and period and carries no id, even for a count that
    // was read with one. A count of 0 and an empty note are still sent.
    return orderedJsonObjectText({
        {QStringLiteral("employee_id"), employeeId},
        {QStringLiteral("rule_id"), ruleId},
        {QStringLiteral("period_id"), periodId},
        {QStringLiteral("count"), count},
        {QStringLiteral("note"), note},
    });
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList payrollSegmentsOf(const char *name)
{
    // The name is read as Latin-1, so it has to be a plain path word such as "bonus-tiers".
    return {QString::fromLatin1(name)};
}

QueryItems periodQuery(const QString &periodId)
{
    return {{QStringLiteral("period_id"), periodId}};
}

}  // namespace

// The parameters are taken by value on purpose: the coroutine frame keeps its own copies, which
// stay valid while the request is pending. References could dangle after the first suspension.
QCoro::Task<QList<BonusTier>> fetchBonusTiers(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = payrollSegmentsOf("bonus-tiers");
    const QJsonArray list =
        co_await fetchPayrollObjectList(repository, storeId, segments, QueryItems(), QStringLiteral("tiers"));
    co_return recordListOf<BonusTier>(list, "bonus tiers");
}

QCoro::Task<QList<ViolationRule>> fetchViolationRules(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = payrollSegmentsOf("violation-rules");
    const QJsonArray list =
        co_await fetchPayrollObjectList(repository, storeId, segments, QueryItems(), QStringLiteral("rules"));
    co_return recordListOf<ViolationRule>(list, "violation rules");
}

QCoro::Task<QList<ViolationCount>> fetchViolationCounts(std::shared_ptr<HrRepository> repository, QString storeId,
                                                        QString periodId)
{
    // The period is not part of the path; it travels as the query item made by periodQuery.
    const QStringList segments = payrollSegmentsOf("violation-counts");
    const QueryItems query = periodQuery(periodId);
    const QJsonArray list =
        co_await fetchPayrollObjectList(repository, storeId, segments, query, QStringLiteral("counts"));
    co_return recordListOf<ViolationCount>(list, "violation counts");
}

// The fetch is handed over as a function and not called here; loadPayrollList supplies its
// repository and store id.
const AsyncProvider<QList<BonusTier>> bonusTiersProvider("bonusTiers", [](Ref &ref) {
    return loadPayrollList<QList<BonusTier>>(ref, fetchBonusTiers);
});
const AsyncProvider<QList<ViolationRule>> violationRulesProvider("violationRules", [](Ref &ref) {
    return loadPayrollList<QList<ViolationRule>>(ref, fetchViolationRules);
});
// As a family this holds a separate list for each period id. The key goes through
// loadPayrollListOf and becomes the third argument of the fetch.
const AsyncFamily<QList<ViolationCount>> violationCountsProvider(
    "violationCounts", [](Ref &ref, const QString &periodId) {
        return loadPayrollListOf<QList<ViolationCount>>(ref, periodId, fetchViolationCounts);
    });

namespace {
// The entry takes the addresses of the providers defined above it. A provider added to this group
// has to be listed here as well, or an app-wide reset would leave its old data in place.
const AppResetListEntry bonusRulesResetEntry{&bonusTiersProvider, &violationRulesProvider,
                                             &violationCountsProvider};
}  // namespace

}  // namespace quoven
