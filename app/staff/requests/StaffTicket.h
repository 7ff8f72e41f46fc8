#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// An internal request a staff member sent to the store's management. Every
// text key holds a text or null (another JSON type fails the read, and with
// it the list); missing ones take the defaults beside them.
struct StaffTicket
{
    QString id;
    QString staffId;  // the sender's user id
    QString staffName;
    QString category = QStringLiteral("OTHER");
    QString title;
    QString body;
    QString status = QStringLiteral("PENDING");
    QString deciderName;
    QString decisionNote;
    std::optional<QDateTime> createdAt;  // none when empty or unparsable

    static StaffTicket fromJson(const QJsonObject &json);
    bool operator==(const StaffTicket &) const = default;
};

bool isPendingTicket(const StaffTicket &ticket);
// Whole hours a pending ticket has waited at `now` (0 when sent in the
// future); none for a ticket that is not pending or has no sent time.
std::optional<qint64> ticketWaitingHours(const StaffTicket &ticket, const QDateTime &now);
// A pending ticket shows how long it has waited from a day on.
constexpr qint64 kTicketWaitingBadgeHours = 24;
// "dd/MM · HH:mm" in the PC's zone, with the year ("dd/MM/yyyy · HH:mm")
// when it was sent in another year than `now`'s.
QString ticketSentTime(const QDateTime &sentAt, const QDateTime &now);
// One's own ticket is someone else's to decide: a signed-in user who is not
// the owner and whose id is the sender's. The server refuses it too.
bool isOwnTicket(const StaffTicket &ticket, const QString &userId, const QString &role, bool signedIn);

}  // namespace quoven
