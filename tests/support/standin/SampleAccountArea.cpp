#include "SampleAreas.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// The personal details each login keeps on its own employee record.
struct EmployeeDetails
{
    QString phone;
    QString nationalId;
    QString address;
};

class SampleAccountState final : public QObject
{
public:
    explicit SampleAccountState(SampleStore &store)
        : QObject(&store)
    {
        setObjectName(QStringLiteral("sampleAccountState"));
        // The sample owner has a phone on file but not yet the details
        // support verifies with, so the profile shows its warning.
        details.insert(SampleStore::ownerEmail().toLower(), EmployeeDetails{QStringLiteral("0903 123 456"), {}, {}});
    }

    QHash<QString, EmployeeDetails> details;  // by lower-case e-mail
};

QJsonObject accountAreaEmployeeJson(const SampleStore::Account &account, const EmployeeDetails &details)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("emp-") + account.id},
                       {QStringLiteral("full_name"), account.fullName},
                       {QStringLiteral("email"), account.email},
                       {QStringLiteral("phone"), details.phone},
                       {QStringLiteral("national_id"), details.nationalId},
                       {QStringLiteral("address"), details.address}};
}

// The sample owner also works at a second store; any other login works
// where its account belongs.
int workplaceCountOf(const SampleStore::Account &account)
{
    if (account.email.compare(SampleStore::ownerEmail(), Qt::CaseInsensitive) == 0)
        return 2;
    return account.storeId.isEmpty() ? 0 : 1;
}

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
    auto *state = new SampleAccountState(store);

    store.on(QStringLiteral("POST"), QStringLiteral("/me/terms/accept"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        if (!body.value(QStringLiteral("accepted_terms")).toBool() || !body.value(QStringLiteral("accepted_privacy")).toBool())
            return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Both agreements are required"));
        owner->account(account->email)->termsRequired = false;
        return accountAreaSignInReply(*owner, account->email);
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/me/employee"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        return Reply::json(accountAreaEmployeeJson(*account, state->details.value(account->email.toLower())));
    });

    store.on(QStringLiteral("PATCH"), QStringLiteral("/me/employee"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        const EmployeeDetails next{body.value(QStringLiteral("phone")).toString(),
                                   body.value(QStringLiteral("national_id")).toString(),
                                   body.value(QStringLiteral("address")).toString()};
        if (next.phone.trimmed().isEmpty())
            return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("phone is required"));
        if (next.phone.size() > 32 || next.nationalId.size() > 255 || next.address.size() > 255)
            return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("a field is too long"));
        state->details.insert(account->email.toLower(), next);
        return Reply::json(accountAreaEmployeeJson(*account, next));
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/me/account"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        return Reply::json(QJsonObject{{QStringLiteral("workplace_count"), workplaceCountOf(*account)},
                                       {QStringLiteral("reauth_methods"),
                                        QJsonArray{QStringLiteral("password"), QStringLiteral("google")}},
                                       {QStringLiteral("has_identity"), true}});
    });

    store.on(QStringLiteral("DELETE"), QStringLiteral("/me/account"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        const QString method = body.value(QStringLiteral("reauth_method")).toString();
        if (method == u"google")
            return Reply::error(503, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                                QStringLiteral("This verification method is not enabled"));
        if (method != u"password")
            return Reply::error(403, QStringLiteral("REAUTH_METHOD_NOT_ALLOWED"),
                                QStringLiteral("This verification method is not allowed"));
        if (!owner->passwordMatches(account->email, body.value(QStringLiteral("reauth_secret")).toString()))
            return Reply::error(401, QStringLiteral("REAUTH_WRONG_PASSWORD"), QStringLiteral("Wrong password"));
        // The sample store is active and has no other owner.
        if (account->role == u"OWNER")
            return Reply::error(409, QStringLiteral("OWNER_MUST_HANDLE_STORE"),
                                QStringLiteral("Delete the store you solely own first"));
        state->details.remove(account->email.toLower());
        owner->removeAccount(account->email);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace quoven::standin
