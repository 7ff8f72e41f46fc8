#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

namespace quoven {

// The signed-in account as the server describes it.
struct SignedInUser
{
    QString id;
    QString storeId;
    QString fullName;
    QString email;
    QString role;  // OWNER, MANAGER, other staff roles
    bool mustChangePassword = false;
    bool termsRequired = false;

    bool isOwner() const { return role == QLatin1String("OWNER"); }
    bool isManager() const { return role == QLatin1String("MANAGER"); }
    bool isOwnerOrManager() const { return isOwner() || isManager(); }

    bool operator==(const SignedInUser &) const = default;
};

// Thrown when a reply does not have the shape a record needs.
class RecordParseFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "id" and "role" are required texts; the rest default when absent or null;
// a value of the wrong JSON type under any key fails the parse.
SignedInUser parseSignedInUser(const QJsonObject &json);

}  // namespace quoven
