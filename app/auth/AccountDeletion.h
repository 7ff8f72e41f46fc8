#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quoven {

class ApiClient;
class AppLocalizations;

// What the server says before the person's own login is deleted: how many
// workplaces end, which proofs it takes, and whether the account can be
// deleted in the app at all.
struct AccountDeletionPrecheck
{
    int workplaceCount = 0;
    QStringList reauthMethods;  // in the server's order
    bool hasIdentity = true;

    // The count is required: a reply without it fails with RecordParseFailure
    // rather than reading as "no workplaces", which would hide what ends.
    static AccountDeletionPrecheck fromJson(const QJsonValue &json);
    bool operator==(const AccountDeletionPrecheck &) const = default;
};

// The methods this app can work with (password, google, apple), in the
// server's order.
QStringList supportedDeletionMethods(const AccountDeletionPrecheck &precheck);

// The refusals of the deletion request. Anything else the request fails
// with passes through unchanged.
class DeletionFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class DeletionReauthRefused final : public DeletionFailure
{
public:
    explicit DeletionReauthRefused(std::optional<QString> code)
        : DeletionFailure("deletion proof refused")
        , code(std::move(code))
    {
    }
    std::optional<QString> code;
};
class DeletionProviderDisabled final : public DeletionFailure
{
public:
    DeletionProviderDisabled()
        : DeletionFailure("deletion proof method disabled")
    {
    }
};
class DeletionMethodNotAllowed final : public DeletionFailure
{
public:
    DeletionMethodNotAllowed()
        : DeletionFailure("deletion proof method not allowed")
    {
    }
};
class DeletionNoIdentity final : public DeletionFailure
{
public:
    DeletionNoIdentity()
        : DeletionFailure("account has no identity")
    {
    }
};
class DeletionOwnerMustHandleStore final : public DeletionFailure
{
public:
    DeletionOwnerMustHandleStore()
        : DeletionFailure("sole owner of an active store")
    {
    }
};

// The text for a refused proof, by the server's code.
QString deletionReauthMessage(const DeletionReauthRefused &failure, const AppLocalizations &texts);

class AccountDeletionRepository
{
public:
    explicit AccountDeletionRepository(std::shared_ptr<ApiClient> client);

    // GET "/me/account".
    QCoro::Task<AccountDeletionPrecheck> fetchPrecheck();
    // DELETE "/me/account" with the proof. A 401 is a refused proof, never
    // an ended session by itself.
    QCoro::Task<> deleteOwnLogin(QString method, QString secret);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<AccountDeletionRepository>> accountDeletionRepositoryProvider;
// Reloaded by invalidating it.
extern const AsyncProvider<AccountDeletionPrecheck> accountDeletionPrecheckProvider;

}  // namespace quoven
