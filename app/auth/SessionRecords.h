#pragma once

#include "core/session/SignedInUser.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace quoven {

// A set of permission keys, first order kept, no duplicates.
using PermissionSet = QStringList;

// The "permissions" list of a reply as a set; none when the reply carries no
// list (which differs from an empty list: the caller then asks the server).
// An element that is not text fails the parse.
std::optional<PermissionSet> parsePermissionSet(const QJsonObject &json);

// Reply of GET "/auth/me".
struct MeReply
{
    SignedInUser user;
    std::optional<PermissionSet> permissions;

    static MeReply fromJson(const QJsonObject &json);
    bool operator==(const MeReply &) const = default;
};

// Reply of every sign-in request (password, Google, Apple, sign-up, sign-up
// finish, terms acceptance).
struct LoginReply
{
    QString accessToken;   // required
    QString refreshToken;  // "" when absent or null
    SignedInUser user;     // "staff", required
    std::optional<PermissionSet> permissions;

    static LoginReply fromJson(const QJsonObject &json);
    bool operator==(const LoginReply &) const = default;
};

}  // namespace quoven
