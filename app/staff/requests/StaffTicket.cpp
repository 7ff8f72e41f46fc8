/*
 * Parses a staff ticket and answers what the ticket screens ask about it: whether it still waits
 * and for how long, how its sent time reads, and whether the viewer sent it. The current time and
 * the user are passed in, so the answers depend on the arguments and the store's clock.
 */
#include "staff/requests/StaffTicket.h"

#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

namespace quoven {

StaffTicket StaffTicket::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    StaffTicket t;
    t.id = text(json, QLatin1StringView("id"));
    t.staffId = text(json, QLatin1StringView("staff_id"));
    t.staffName = text(json, QLatin1StringView("staff_name"));
    t.category = text(json, QLatin1StringView("category"), t.category);
    t.title = text(json, QLatin1StringView("title"));
    t.body = text(json, QLatin1StringView("body"));
    t.status = text(json, QLatin1StringView("status"), t.status);
    t.deciderName = text(json, QLatin1StringView("decider_name"));
    t.decisionNote = text(json, QLatin1StringView("decision_note"));
    t.createdAt = optionalTime(json, QLatin1StringView("created_at"));
    return t;
}

bool isPendingTicket(const StaffTicket &ticket)
{
    return ticket.status == u"PENDING";
}

std::optional<qint64> ticketWaitingHours(const StaffTicket &ticket, const QDateTime &now)
{
    if (!isPendingTicket(ticket) || !ticket.createdAt)
        return std::nullopt;
    // Whole hours, rounded down: sent 90 minutes ago is 5400 seconds and gives 1.
    const qint64 seconds = ticket.createdAt->secsTo(now);
    return seconds <= 0 ? 0 : seconds / 3600;
}

QString ticketSentTime(const QDateTime &sentAt, const QDateTime &now)
{
    const QDateTime local = toStoreTime(sentAt);
    // Both years are taken after conversion to the store's clock, otherwise a ticket sent near New
    // Year could get the wrong format.
    const bool thisYear = local.date().year() == toStoreTime(now).date().year();
    return local.toString(thisYear ? QStringLiteral("dd/MM · HH:mm") : QStringLiteral("dd/MM/yyyy · HH:mm"));
}

bool isOwnTicket(const StaffTicket &ticket, const QString &userId, const QString &role, bool signedIn)
{
    // The empty check keeps a ticket without a sender from matching an empty user id.
    return signedIn && !ticket.staffId.isEmpty() && role != u"OWNER" && userId == ticket.staffId;
}

}  // namespace quoven
