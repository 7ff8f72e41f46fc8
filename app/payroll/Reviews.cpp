/*
 * Reads reviews, review criteria and review cycles from the store's HR lists and offers them as
 * providers. Each provider hands its fetch function to a shared payroll loader; the fetch builds
 * the path, awaits the JSON list and passes it to recordListOf with the record type and a name for
 * the list. The fromJson readers then go through the fields, and many of their calls are made just
 * for the type check, with the result dropped. Criteria alone keep values and can be written back
 * as JSON.
 */
#include "payroll/Reviews.h"

#include "payroll/PayrollLists.h"
#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

ReviewScore ReviewScore::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    optionalText(json, QLatin1StringView("criteria_id"));
    optionalText(json, QLatin1StringView("criteria_name"));
    optionalInteger(json, QLatin1StringView("weight"));
    optionalInteger(json, QLatin1StringView("score"));
    return {};
}

Review Review::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    for (const char *key : {"id", "cycle_id", "employee_id", "employee_name", "reviewer_name", "status", "comment"})
        optionalText(json, QLatin1StringView(key));
    optionalReal(json, QLatin1StringView("overall"));
    // The parsed scores are dropped, but the call has to stay: a wrong type inside one score fails
    // the review that holds it.
    for (const QJsonObject &score : objectList(json, QLatin1StringView("scores")))
        ReviewScore::fromJson(score);
    // With no fields kept, any two reviews compare equal, so two lists of reviews differ only by
    // their length.
    return {};
}

ReviewCriterion ReviewCriterion::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ReviewCriterion c;
    optionalText(json, QLatin1StringView("id"));
    c.name = text(json, QLatin1StringView("name"));
    // The fallback is the member's own initial value, so the default lives in one place, the
    // struct: without "weight" this gives 1, while a sent 0 stays 0.
    c.weight = integer(json, QLatin1StringView("weight"), c.weight);
    c.sortOrder = integer(json, QLatin1StringView("sort_order"));
    // A criterion that does not say whether it is active counts as active.
    c.isActive = flag(json, QLatin1StringView("is_active"), true);
    return c;
}

QByteArray ReviewCriterion::toJsonText() const
{
    // A QJsonObject would sort the keys and start with is_active, so the text is written by the
    // ordered writer instead.
    return orderedJsonObjectText({
        {QStringLiteral("name"), name},
        {QStringLiteral("weight"), weight},
        {QStringLiteral("sort_order"), sortOrder},
        {QStringLiteral("is_active"), isActive},
    });
}

ReviewCycle ReviewCycle::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    optionalText(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("name"));
    optionalText(json, QLatin1StringView("status"));
    optionalInteger(json, QLatin1StringView("review_count"));
    return {};
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList reviewSegmentsOf(const char *name)
{
    return {QString::fromLatin1(name)};
}

QueryItems cycleQuery(const QString &cycleId)
{
    // Kept as a query item and not a path segment: the path is the same for each cycle.
    return {{QStringLiteral("cycle_id"), cycleId}};
}

}  // namespace

QCoro::Task<QList<Review>> fetchReviews(std::shared_ptr<HrRepository> repository, QString storeId, QString cycleId)
{
    const QStringList segments = reviewSegmentsOf("reviews");
    const QueryItems query = cycleQuery(cycleId);
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    // The list is converted after the await in one go, so the caller gets either the converted
    // list or the failure.
    co_return recordListOf<Review>(list, "reviews");
}

QCoro::Task<QList<ReviewCriterion>> fetchReviewCriteria(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = reviewSegmentsOf("review-criteria");
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<ReviewCriterion>(list, "review criteria");
}

QCoro::Task<QList<ReviewCycle>> fetchReviewCycles(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = reviewSegmentsOf("review-cycles");
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<ReviewCycle>(list, "review cycles");
}

const AsyncFamily<QList<Review>> reviewsProvider("reviews", [](Ref &ref, const QString &cycleId) {
    // The family's key is the cycle id, so each cycle has a list of its own; the two providers
    // below have no key and hold one list each.
    return loadPayrollListOf<QList<Review>>(ref, cycleId, fetchReviews);
});
const AsyncProvider<QList<ReviewCriterion>> reviewCriteriaProvider("reviewCriteria", [](Ref &ref) {
    return loadPayrollList<QList<ReviewCriterion>>(ref, fetchReviewCriteria);
});
const AsyncProvider<QList<ReviewCycle>> reviewCyclesProvider("reviewCycles", [](Ref &ref) {
    return loadPayrollList<QList<ReviewCycle>>(ref, fetchReviewCycles);
});

namespace {
// A provider added to this file has to be named here too, or the app-wide reset passes it by.
const AppResetListEntry reviewsResetEntry{&reviewsProvider, &reviewCriteriaProvider, &reviewCyclesProvider};
}  // namespace

}  // namespace quoven
