/*
 * Registers the routes by which a signed-in user accepts the terms, reads facts about the account
 * and deletes it. Each handler first resolves the request to an account and answers unauthorized
 * when there is none. What it gets there is its own copy, so changes go through the pointer from
 * owner->account() or through removeAccount. The handlers capture a plain pointer to the store,
 * which must therefore outlive them.
 */
#include "SampleAreas.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// The sample owner also works at a second store; any other login works
// where its account belongs.
int workplaceCountOf(const SampleStore::Account &account)
{
    if (account.email.compare(SampleStore::ownerEmail(), Qt::CaseInsensitive) == 0)
        return 2;
    // An account without a store id works nowhere and counts as 0.
    return account.storeId.isEmpty() ? 0 : 1;
}

// The account is dereferenced unchecked, so email must belong to an existing one; the caller
// passes the email of the account it has just resolved.
Reply accountAreaSignInReply(SampleStore &store, const QString &email)
{
    const SampleStore::TokenPair tokens = store.issueTokens(email);
    const SampleStore::Account *account = store.account(email);
    return Reply::json(QJsonObject{{QStringLiteral("access_token"), tokens.accessToken},
                                   {QStringLiteral("refresh_token"), tokens.refreshToken},
                                   {QStringLiteral("staff"), SampleStore::userJson(*account)},
                                   {QStringLiteral("permissions"), QJsonArray::fromStringList(account->permissions)}});
}

}  // namespace

void installAccountArea(SampleStore &store)
{
    SampleStore *owner = &store;

    store.on(QStringLiteral("POST"), QStringLiteral("/me/terms/accept"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        // Both must be JSON true. toBool gives false for a missing key, the number 1 or the string
        // "true", so these are refused as well.
        if (!body.value(QStringLiteral("accepted_terms")).toBool() || !body.value(QStringLiteral("accepted_privacy")).toBool())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần đồng ý cả hai điều khoản."),
                                   QStringLiteral("Both agreements are required")});
        // Cleared before the reply is built, so that userJson reads the account with its terms
        // already accepted.
        owner->account(account->email)->termsRequired = false;
        return accountAreaSignInReply(*owner, account->email);
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/me/account"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        // Both methods are listed for any account, but the DELETE route answers google with 503,
        // so only password gets further there.
        return Reply::json(QJsonObject{{QStringLiteral("workplace_count"), workplaceCountOf(*account)},
                                       {QStringLiteral("reauth_methods"),
                                        QJsonArray{QStringLiteral("password"), QStringLiteral("google")}},
                                       {QStringLiteral("has_identity"), true}});
    });

    store.on(QStringLiteral("DELETE"), QStringLiteral("/me/account"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        const QString method = body.value(QStringLiteral("reauth_method")).toString();
        // The checks run in a fixed order: method, password, role. An owner who sends a wrong
        // password gets 401 and meets the 409 only with the right one.
        if (method == u"google")
            return Reply::refusal(503, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                                  {QStringLiteral("Cách xác minh này chưa được bật."),
                                   QStringLiteral("This verification method is not enabled")});
        // A missing or non-string reauth_method reads as an empty string and ends here too.
        if (method != u"password")
            return Reply::refusal(403, QStringLiteral("REAUTH_METHOD_NOT_ALLOWED"),
                                  {QStringLiteral("Cách xác minh này không được phép."),
                                   QStringLiteral("This verification method is not allowed")});
        if (!owner->passwordMatches(account->email, body.value(QStringLiteral("reauth_secret")).toString()))
            return Reply::refusal(401, QStringLiteral("REAUTH_WRONG_PASSWORD"),
                                  {QStringLiteral("Mật khẩu không đúng."), QStringLiteral("Wrong password")});
        // The sample store is active and has no other owner.
        if (account->role == u"OWNER")
            return Reply::refusal(409, QStringLiteral("OWNER_MUST_HANDLE_STORE"),
                                  {QStringLiteral("Hãy xoá quán mà bạn là chủ duy nhất trước."),
                                   QStringLiteral("Delete the store you solely own first")});
        // The email comes from this handler's copy, so the argument does not depend on the record
        // being removed.
        owner->removeAccount(account->email);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace quoven::standin
