#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace quoven {

// The answer to a request for an e-mailed sign-up code: whether the server
// checks addresses at all, and how long before another code may be asked for.
struct EmailVerificationAnswer
{
    bool enabled = false;
    int retryAfter = 0;  // whole seconds

    static EmailVerificationAnswer fromJson(const QJsonValue &json);
    bool operator==(const EmailVerificationAnswer &) const = default;
};

// What the server says about a Google (or Apple) identity at the start of a
// sign-up: an existing account ("EXISTS"), or a one-time ticket to finish.
struct OAuthStartResult
{
    bool exists = false;
    QString ticket;
    QString email;
    bool privateEmail = false;
    QString name;

    static OAuthStartResult fromJson(const QJsonObject &json);
    bool operator==(const OAuthStartResult &) const = default;
};

// A new owner with a password: the account and its store in one request.
struct OwnerRegistration
{
    QString storeName;
    QString ownerName;
    QString email;
    QString password;
    QString phone;
    QString referralCode;  // left out of the request when empty
    bool acceptedTerms = false;
    bool acceptedPrivacy = false;

    // The request body, keys in the order the server documents.
    QByteArray bodyText() const;
};

// A new owner with a Google (or Apple) identity, redeeming its ticket.
struct TicketRegistration
{
    QString ticket;
    QString storeName;
    QString ownerName;
    QString phone;
    QString referralCode;          // left out of the request when empty
    std::optional<QString> email;  // a real address in place of a hidden one; null otherwise
    bool acceptedTerms = false;
    bool acceptedPrivacy = false;

    QByteArray bodyText() const;
};

}  // namespace quoven
