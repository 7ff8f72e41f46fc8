/*
 * Turns the JSON of a deletion request into a record, reading each field leniently, and sorts the
 * exception of a failed decision into the few kinds that the page has a sentence for.
 */
#include "staff/requests/AccountDeletionRequest.h"

#include "core/net/HttpFailure.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

#include <QJsonValue>

namespace quoven {

namespace {

QString looseText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1StringView(key));
    return v.isString() ? v.toString() : QString();
}

std::optional<QDateTime> looseLocalTime(const QJsonObject &json, const char *key)
{
    const std::optional<QDateTime> at = recordfields::parseIsoTime(looseText(json, key));
    if (!at)
        return std::nullopt;
    return toStoreTime(*at);
}

}  // namespace

AccountDeletionRequest AccountDeletionRequest::fromJson(const QJsonObject &json)
{
    AccountDeletionRequest r;
    r.id = looseText(json, "id");
    r.staffName = looseText(json, "staff_name");
    r.reason = looseText(json, "reason");
    r.status = looseText(json, "status");
    r.decidedByName = looseText(json, "decided_by_name");
    r.decidedAt = looseLocalTime(json, "decided_at");
    r.note = looseText(json, "note");
    r.createdAt = looseLocalTime(json, "created_at");
    return r;
}

DecideFailure decideFailureOf(const std::exception_ptr &error)
{
    // An exception_ptr gives up its type only by being rethrown and caught. The pointer must not
    // be null, which rethrow_exception does not allow.
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &http) {
        // Tested before the status, which only means something once a response came: no response
        // gives network, 409 alreadyDecided, 500 unknown.
        if (!http.hasResponse())
            return DecideFailure::network;
        if (http.status == 409)
            return DecideFailure::alreadyDecided;
        if (http.status == 404)
            return DecideFailure::notFound;
        return DecideFailure::unknown;
    } catch (...) {
        return DecideFailure::unknown;
    }
}

}  // namespace quoven
