/*
 * Asks the server what deleting the signed-in person's login would end, sends the deletion with a
 * proof of identity, and turns the server's refusals into typed exceptions. The precheck provider
 * runs fetchPrecheck on the kept repository, and fromJson checks the reply before it is handed
 * out. supportedDeletionMethods narrows the proofs on offer, and deleteOwnLogin sends the chosen
 * one. A refused proof surfaces as DeletionReauthRefused, whose code deletionReauthMessage turns
 * into text.
 */
#include "auth/AccountDeletion.h"

#include "auth/ReauthProof.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace quoven {

namespace {

const QString ownAccountPath = QStringLiteral("/me/account");

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QJsonObject deletionProofBody(const QString &method, const QString &secret)
{
    return QJsonObject{{QStringLiteral("reauth_method"), method}, {QStringLiteral("reauth_secret"), secret}};
}

}  // namespace

AccountDeletionPrecheck AccountDeletionPrecheck::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        throw RecordParseFailure("GET /me/account: thân phản hồi không phải Map");
    const QJsonObject object = json.toObject();
    const QJsonValue count = object.value(QStringLiteral("workplace_count"));
    if (!count.isDouble() || !std::isfinite(count.toDouble()))
        throw RecordParseFailure("GET /me/account: thiếu `workplace_count` — không được suy ra 0.");
    // A count past the range of int is no count: read as the wrong type.
    if (std::abs(count.toDouble()) >= 2147483648.0)
        throw RecordParseFailure("GET /me/account: `workplace_count` ngoài khoảng số nguyên");
    AccountDeletionPrecheck precheck;
    // The cast is defined only because the range check above ran first. A fraction is cut toward
    // zero: 3.9 reads as 3.
    precheck.workplaceCount = int(std::trunc(count.toDouble()));
    const QJsonValue methods = object.value(QStringLiteral("reauth_methods"));
    // Entries that are not strings are skipped, so a list of "password" and 5 leaves one method. A
    // missing or null list leaves reauthMethods empty; another type throws.
    if (methods.isArray()) {
        for (const QJsonValue &method : methods.toArray()) {
            if (method.isString())
                precheck.reauthMethods << method.toString();
        }
    } else if (!methods.isUndefined() && !methods.isNull()) {
        throw RecordParseFailure("GET /me/account: `reauth_methods` không phải danh sách");
    }
    const QJsonValue identity = object.value(QStringLiteral("has_identity"));
    // Missing or null keeps the default true, so only an explicit false says that the account has
    // no identity.
    if (identity.isBool())
        precheck.hasIdentity = identity.toBool();
    else if (!identity.isUndefined() && !identity.isNull())
        throw RecordParseFailure("GET /me/account: `has_identity` không phải bool");
    return precheck;
}

QStringList supportedDeletionMethods(const AccountDeletionPrecheck &precheck)
{
    QStringList methods;
    for (const QString &method : precheck.reauthMethods) {
        // A method outside these three is dropped, so the result can be empty even when the server
        // listed something.
        if (method == reauth::password || method == reauth::google || method == reauth::apple)
            methods << method;
    }
    return methods;
}

QString deletionReauthMessage(const DeletionReauthRefused &failure, const AppLocalizations &t)
{
    // A refusal without a code becomes the empty string, matches no case and gets the general text
    // at the end.
    const QString code = failure.code.value_or(QString());
    if (code == u"UNAUTHORIZED")
        return pickText(t,
                        QStringLiteral("Phiên đăng nhập đã hết hạn. Hãy đăng nhập lại rồi mở lại màn này — mật khẩu của "
                                       "bạn không có gì sai."),
                        QStringLiteral("Your session has expired. Sign in again and reopen this screen — there is "
                                       "nothing wrong with your password."));
    if (code == u"REAUTH_WRONG_PASSWORD")
        return pickText(t, QStringLiteral("Mật khẩu chưa đúng. Kiểm tra lại rồi thử lại."),
                        QStringLiteral("That password is not correct. Check it and try again."));
    if (code == u"REAUTH_IDENTITY_MISMATCH")
        return pickText(t, QStringLiteral("Tài khoản Google hoặc Apple bạn vừa chọn không phải tài khoản này."),
                        QStringLiteral("The Google or Apple account you just chose is not this account."));
    return pickText(t, QStringLiteral("Không xác nhận được. Kiểm tra lại rồi thử lại."),
                    QStringLiteral("Could not confirm. Check and try again."));
}

AccountDeletionRepository::AccountDeletionRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<AccountDeletionPrecheck> AccountDeletionRepository::fetchPrecheck()
{
    // The local copy keeps the client alive in the coroutine frame even if the repository is
    // destroyed while the request waits.
    const auto client = m_client;
    const ApiReply reply = co_await client->get(ownAccountPath);
    co_return AccountDeletionPrecheck::fromJson(reply.json);
}

QCoro::Task<> AccountDeletionRepository::deleteOwnLogin(QString method, QString secret)
{
    const auto client = m_client;
    RequestOptions options;
    // A 401 on this request speaks of the proof, so it is marked as a business answer and becomes
    // DeletionReauthRefused below.
    options.extras.insert(extra::business401, true);
    const QJsonObject body = deletionProofBody(method, secret);
    try {
        co_await client->del(ownAccountPath, body, options);
    } catch (const HttpFailure &failure) {
        const std::optional<QString> code = failure.hasResponse() ? apiErrorCode(failure.json) : std::nullopt;
        // The status alone decides here, and the code, if there is one, travels along. The cases
        // below need status and code together: a 409 with an unlisted code reaches the final throw
        // as the original HttpFailure.
        if (failure.status == 401)
            throw DeletionReauthRefused(code);
        if (failure.status == 503 && code == u"REAUTH_PROVIDER_DISABLED")
            throw DeletionProviderDisabled();
        if (failure.status == 403 && code == u"REAUTH_METHOD_NOT_ALLOWED")
            throw DeletionMethodNotAllowed();
        if (failure.status == 409 && code == u"NO_PLATFORM_IDENTITY")
            throw DeletionNoIdentity();
        if (failure.status == 409 && code == u"OWNER_MUST_HANDLE_STORE")
            throw DeletionOwnerMustHandleStore();
        throw;
    }
}

const Provider<std::shared_ptr<AccountDeletionRepository>> accountDeletionRepositoryProvider(
    "accountDeletionRepository",
    [](Ref &ref) { return std::make_shared<AccountDeletionRepository>(ref.read(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const AsyncProvider<AccountDeletionPrecheck> accountDeletionPrecheckProvider(
    "accountDeletionPrecheck",
    [](Ref &ref) -> QCoro::Task<AccountDeletionPrecheck> {
        // The frame holds the repository by its own pointer, and ref is not touched after the
        // request starts waiting.
        const std::shared_ptr<AccountDeletionRepository> repository = ref.read(accountDeletionRepositoryProvider);
        co_return co_await repository->fetchPrecheck();
    });

}  // namespace quoven
