#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The support conversation's records, read strictly: a text or number key
// holding the wrong JSON type fails the whole reply (RecordParseFailure), so
// a screen never shows half a conversation.

// One numbered session of the conversation; open while it has no resolved
// time.
struct SupportSession
{
    QString id;
    int seq = 0;
    std::optional<QDateTime> resolvedAt;
    QString resolvedByName;

    bool isResolved() const { return resolvedAt.has_value(); }
    static SupportSession fromJson(const QJsonObject &json);
    bool operator==(const SupportSession &) const = default;
};

// One entry of the conversation: a chat message of the store or of the
// staff, or an announcement of the service.
struct SupportMessage
{
    QString id;
    QString sessionId;
    bool fromPlatform = false;  // "side" is exactly "PLATFORM"
    bool announcement = false;  // "kind" is exactly "NOTICE"
    QString senderName;
    QString body;
    QString imageUrl;
    QDateTime createdAt;  // the moment of reading when missing or unparsable

    static SupportMessage fromJson(const QJsonObject &json);
    bool operator==(const SupportMessage &) const = default;
};

// The store's conversation at a glance. The empty summary (no id, nothing
// unread) stands for no store chosen.
struct SupportSummary
{
    QString id;
    QString assigneeName;
    std::optional<QDateTime> awaitingSince;
    int unreadChat = 0;
    int unreadNotice = 0;
    std::optional<SupportSession> latestSession;

    int unreadTotal() const { return unreadChat + unreadNotice; }
    bool latestSessionClosed() const { return latestSession && latestSession->isResolved(); }
    static SupportSummary fromJson(const QJsonObject &json);
    bool operator==(const SupportSummary &) const = default;
};

// A reply that must be a list of objects (null counts as empty), each read
// with `read`; RecordParseFailure otherwise.
QList<SupportMessage> supportMessagesFromReply(const QJsonValue &reply);
QList<SupportSession> supportSessionsFromReply(const QJsonValue &reply);

}  // namespace quoven
