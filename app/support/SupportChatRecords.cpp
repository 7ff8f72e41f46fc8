/*
 * Turns the JSON of the support conversation into typed records. Each record's fromJson reads its
 * keys through the shared field readers, and the two list functions run one template that checks
 * the reply's shape and calls fromJson for each element. A failure anywhere is thrown as an
 * exception and not caught here, so the caller gets a complete result or none. Texts and kinds the
 * code does not know are not errors; they leave a flag false.
 */
#include "support/SupportChatRecords.h"

#include "core/session/SignedInUser.h"
#include "core/time/Clock.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

#include <QJsonArray>
#include <limits>
#include <string>

namespace quoven {

namespace rf = recordfields;

namespace {

// A count or sequence number; past an int's range it is no count at all.
int wholeNumber(const QJsonObject &json, QLatin1StringView key)
{
    // Read as 64 bits and checked before narrowing: 3000000000 would not fit the int and throws
    // instead of turning into another number.
    const qint64 number = rf::integer(json, key);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw RecordParseFailure("field " + std::string(key.data(), size_t(key.size())) + " is out of range");
    return int(number);
}

// "side" and "kind" are texts; only their exact value counts.
bool textIs(const QJsonObject &json, QLatin1StringView key, QLatin1StringView expected)
{
    return rf::text(json, key) == expected;
}

// T needs a static fromJson taking a QJsonObject. The order of the reply is kept, and `what` only
// names the list in the failure text.
template<class T>
QList<T> listFromReply(const QJsonValue &reply, const char *what)
{
    if (reply.isNull() || reply.isUndefined())
        return {};
    if (!reply.isArray())
        throw RecordParseFailure(std::string(what) + ": reply is not a list");
    const QJsonArray array = reply.toArray();
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw RecordParseFailure(std::string(what) + ": an element is not an object");
        // A throw from here discards the elements already read.
        out.append(T::fromJson(element.toObject()));
    }
    return out;
}

}  // namespace

SupportSession SupportSession::fromJson(const QJsonObject &json)
{
    SupportSession session;
    session.id = rf::text(json, QLatin1StringView("id"));
    session.seq = wholeNumber(json, QLatin1StringView("seq"));
    // This alone decides whether the session is open; with no time it counts as open, whatever
    // resolved_by_name holds.
    session.resolvedAt = rf::optionalTime(json, QLatin1StringView("resolved_at"));
    session.resolvedByName = rf::text(json, QLatin1StringView("resolved_by_name"));
    return session;
}

SupportMessage SupportMessage::fromJson(const QJsonObject &json)
{
    SupportMessage message;
    message.id = rf::text(json, QLatin1StringView("id"));
    message.sessionId = rf::text(json, QLatin1StringView("session_id"));
    // The comparison is case-sensitive: "platform" or an unknown side leaves the flag false, so
    // the message counts as the store's.
    message.fromPlatform = textIs(json, QLatin1StringView("side"), QLatin1StringView("PLATFORM"));
    message.announcement = textIs(json, QLatin1StringView("kind"), QLatin1StringView("NOTICE"));
    message.senderName = rf::text(json, QLatin1StringView("sender_name"));
    message.body = rf::text(json, QLatin1StringView("body"));
    message.imageUrl = rf::text(json, QLatin1StringView("image_url"));
    // The fallback is put on the store's clock. It is worked out even when the reply has a time,
    // as value_or takes a ready value.
    message.createdAt = rf::optionalTime(json, QLatin1StringView("created_at")).value_or(toStoreTime(appClock().now()));
    return message;
}

SupportSummary SupportSummary::fromJson(const QJsonObject &json)
{
    SupportSummary summary;
    summary.id = rf::text(json, QLatin1StringView("id"));
    summary.assigneeName = rf::text(json, QLatin1StringView("assignee_name"));
    summary.awaitingSince = rf::optionalTime(json, QLatin1StringView("awaiting_since"));
    summary.unreadChat = wholeNumber(json, QLatin1StringView("unread_chat"));
    summary.unreadNotice = wholeNumber(json, QLatin1StringView("unread_notice"));
    // Accepted and not kept; a wrong type still fails the read.
    rf::text(json, QLatin1StringView("store_name"));
    // Anything but an object, a missing key included, leaves the latest session unset without
    // failing; an object is read as strictly as a session in a list.
    const QJsonValue latest = json.value(QLatin1StringView("latest_session"));
    if (latest.isObject())
        summary.latestSession = SupportSession::fromJson(latest.toObject());
    return summary;
}

QList<SupportMessage> supportMessagesFromReply(const QJsonValue &reply)
{
    return listFromReply<SupportMessage>(reply, "support messages");
}

QList<SupportSession> supportSessionsFromReply(const QJsonValue &reply)
{
    return listFromReply<SupportSession>(reply, "support sessions");
}

}  // namespace quoven
