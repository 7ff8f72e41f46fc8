/*
 * Loads the customer ratings of the chosen store and publishes them as one provider. The coroutine
 * behind the provider waits for a store, requests the list through the HR repository and converts
 * it element by element with CustomerRating::fromJson. Parsing is strict about types and lenient
 * about absence: a missing field takes its default, but one malformed element or tag fails the
 * whole list.
 */
#include "payroll/CustomerRating.h"

#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <QJsonArray>

namespace quoven {

namespace {

QStringList customerRatingTagsOf(const QJsonObject &json)
{
    // Absent and null both mean no tags, whereas any other non-array value is an error. For
    // example ["A", "", "B"] gives two tags, and ["A", 3] throws.
    const QJsonValue value = json.value(QLatin1StringView("tags"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw RecordParseFailure("customer rating: \"tags\" is not a list");
    QStringList tags;
    for (const QJsonValue &tag : value.toArray()) {
        if (!tag.isString())
            throw RecordParseFailure("customer rating: a tag is not text");
        if (!tag.toString().isEmpty())
            tags.append(tag.toString());
    }
    return tags;
}

}  // namespace

CustomerRating CustomerRating::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    CustomerRating r;
    r.staffName = text(json, QLatin1StringView("staff_name"));
    r.score = integer(json, QLatin1StringView("score"));
    r.comment = text(json, QLatin1StringView("comment"));
    r.tags = customerRatingTagsOf(json);
    r.createdAt = optionalTime(json, QLatin1StringView("created_at"));
    r.scope = text(json, QLatin1StringView("scope"));
    return r;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList customerRatingsSegments()
{
    return {QStringLiteral("performance"), QStringLiteral("ratings")};
}

QCoro::Task<QList<CustomerRating>> fetchCustomerRatingsOf(Ref &ref)
{
    storeScopedKeepAlive(ref);
    // The store id is watched, so choosing another store loads the list again; the repository is
    // only read and does not cause a reload.
    const QString storeId = ref.watch(currentStoreIdProvider);
    // Waiting here keeps the provider in its loading state, so no request goes out with an empty
    // store id.
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    const QStringList segments = customerRatingsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    QList<CustomerRating> ratings;
    ratings.reserve(list.size());
    for (const QJsonValue &element : list) {
        // toObject() on a non-object would quietly give an empty object, and so a rating made only
        // of defaults; the check turns that into a failure.
        if (!element.isObject())
            throw RecordParseFailure("customer ratings: an element is not an object");
        ratings.append(CustomerRating::fromJson(element.toObject()));
    }
    co_return ratings;
}

}  // namespace

const AsyncProvider<QList<CustomerRating>> customerRatingsProvider("customerRatings", fetchCustomerRatingsOf);

namespace {
const AppResetListEntry customerRatingsResetEntry{&customerRatingsProvider};
}  // namespace

}  // namespace quoven
