/*
 * Answers GET, POST and DELETE on "/stores/{id}/deletion" and keeps the scheduled deletions behind
 * them. The state sits in one child object of the store, created on first use, so the test setters
 * and the routes share it whichever runs first. A POST passes its checks in order (sign-in,
 * ownership, existing schedule, typed name, method, proof) and records the deletion last. GET and
 * POST then build their answer with the same function, while DELETE drops the record. Nothing here
 * removes a store when its time is up; the record just stays at zero days left.
 */
#include "SampleStoreDeletionArea.h"

#include "SampleAreas.h"
#include "SampleAuthArea.h"
#include "SampleStore.h"
#include "StandInLog.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// Days from the request to "purge_after". A deletion requested 10 days ago therefore reports 50
// days left.
constexpr int frozenDays = 60;

struct ScheduledDeletion
{
    QDateTime requestedAt;
    QString requestedByName;
};

// The store is the parent, so this object is freed with it. The class has no Q_OBJECT macro, so
// findChild cannot tell it from another QObject by type; the object name is what identifies it and
// must stay unique among the store's direct children.
class SampleDeletionState final : public QObject
{
public:
    explicit SampleDeletionState(SampleStore &store)
        : QObject(&store)
    {
        setObjectName(QStringLiteral("sampleDeletionState"));
    }

    QHash<QString, ScheduledDeletion> pending;  // by store id
    // No value and an empty list differ in the answer: without a value "reauth_methods" is left
    // out, with an empty list it is sent as []. In both cases a POST is refused, since no method
    // can match.
    std::optional<QStringList> methods = QStringList{QStringLiteral("password"), QStringLiteral("email_otp")};
};

// Finds the state or creates it. The constructor parents and names the new object, which is what
// lets the next call find it instead of starting an empty one.
SampleDeletionState *sampleDeletionStateOf(SampleStore &store)
{
    auto *state = store.findChild<SampleDeletionState *>(QStringLiteral("sampleDeletionState"),
                                                         Qt::FindDirectChildrenOnly);
    return state ? state : new SampleDeletionState(store);
}

// Builds the answer for GET and for a successful POST. A store without a record gets "pending":
// false and none of the date fields.
QJsonObject deletionJson(const SampleDeletionState &state, const QString &storeId)
{
    QJsonObject json{{QStringLiteral("pending"), false}};
    const auto found = state.pending.constFind(storeId);
    if (found != state.pending.constEnd()) {
        const QDateTime purge = found->requestedAt.addDays(frozenDays);
        // daysTo() counts changes of date, not full 24-hour spans: from 23:00 to 01:00 the next
        // day is 1. For a request made 75 days ago it gives -15, which is sent as 0.
        const qint64 left = QDateTime::currentDateTimeUtc().daysTo(purge);
        json = QJsonObject{{QStringLiteral("pending"), true},
                           {QStringLiteral("purge_after"), purge.toString(Qt::ISODate)},
                           {QStringLiteral("days_left"), double(std::max<qint64>(0, left))},
                           {QStringLiteral("requested_at"), found->requestedAt.toString(Qt::ISODate)},
                           {QStringLiteral("requested_by_name"), found->requestedByName}};
    }
    // Added whether or not a deletion is pending, because a client needs the methods before it can
    // ask for one.
    if (state.methods)
        json.insert(QStringLiteral("reauth_methods"), QJsonArray::fromStringList(*state.methods));
    return json;
}

Reply forbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                          {QStringLiteral("Chỉ chủ quán mới làm được việc này."),
                           QStringLiteral("Only the store's owner may do this")});
}

// Why the evidence of `method` does not prove `account`; none when it does.
std::optional<Reply> evidenceRefusal(SampleStore &store, const SampleStore::Account &account, const QString &method,
                                     const QJsonObject &body)
{
    // Counts the proofs by key, whatever method was named. A body with both "password" and "otp"
    // counts 2 and is refused before either value is checked.
    const QStringList evidence{QStringLiteral("password"), QStringLiteral("id_token"), QStringLiteral("otp")};
    int carried = 0;
    for (const QString &key : evidence)
        carried += body.contains(key) ? 1 : 0;
    if (carried > 1)
        return Reply::refusal(400, QStringLiteral("REAUTH_AMBIGUOUS"),
                              {QStringLiteral("Chỉ được gửi một cách xác minh."),
                               QStringLiteral("More than one proof")});
    if (method == u"password") {
        // An absent key is a missing proof (400). A key that is present but empty, or not a
        // string, goes on to the password check as an empty string.
        if (!body.contains(QStringLiteral("password")))
            return Reply::refusal(400, QStringLiteral("REAUTH_MISSING"),
                                  {QStringLiteral("Chưa xác minh danh tính."), QStringLiteral("No proof")});
        if (!store.passwordMatches(account.email, body.value(QStringLiteral("password")).toString()))
            return Reply::refusal(401, QStringLiteral("REAUTH_WRONG_PASSWORD"),
                                  {QStringLiteral("Mật khẩu không đúng."), QStringLiteral("Wrong password")});
        return std::nullopt;
    }
    if (method == u"email_otp") {
        if (!body.contains(QStringLiteral("otp")))
            return Reply::refusal(400, QStringLiteral("REAUTH_MISSING"),
                                  {QStringLiteral("Chưa xác minh danh tính."), QStringLiteral("No proof")});
        // Each outcome other than good has its own error code, so a client can tell a code that
        // was not requested from an expired or a wrong one.
        switch (useReauthCode(store, account.email, body.value(QStringLiteral("otp")).toString())) {
        case ReauthCodeCheck::good: return std::nullopt;
        case ReauthCodeCheck::notRequested:
            return Reply::refusal(400, QStringLiteral("REAUTH_OTP_NOT_REQUESTED"),
                                  {QStringLiteral("Chưa có mã nào được gửi."), QStringLiteral("No code was sent")});
        case ReauthCodeCheck::expired:
            return Reply::refusal(400, QStringLiteral("REAUTH_OTP_EXPIRED"),
                                  {QStringLiteral("Mã đã hết hạn."), QStringLiteral("The code has expired")});
        case ReauthCodeCheck::wrong:
            return Reply::refusal(400, QStringLiteral("REAUTH_OTP_INVALID"),
                                  {QStringLiteral("Mã không đúng."), QStringLiteral("Wrong code")});
        }
    }
    // There is no separate check for an absent "id_token"; it is looked up as an empty string.
    if (method == u"google") {
        const QString identity = sampleGoogleIdentityOf(store, body.value(QStringLiteral("id_token")).toString());
        if (identity.isEmpty())
            return Reply::refusal(401, QStringLiteral("REAUTH_TOKEN_INVALID"),
                                  {QStringLiteral("Mã xác thực không hợp lệ."), QStringLiteral("Unknown token")});
        // The token may belong to a known identity and still not prove this account: the two
        // addresses must be equal, ignoring case.
        if (identity.compare(account.email, Qt::CaseInsensitive) != 0)
            return Reply::refusal(401, QStringLiteral("REAUTH_IDENTITY_MISMATCH"),
                                  {QStringLiteral("Đây là tài khoản khác."), QStringLiteral("Another account")});
        return std::nullopt;
    }
    // Reached when a test offers a method that has no branch above, say "passkey". The POST
    // handler has already refused methods outside the offered list, with another error code.
    return Reply::refusal(400, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                          {QStringLiteral("Chưa được bật."), QStringLiteral("Not enabled")});
}

}  // namespace

void setSampleDeletionMethods(SampleStore &store, std::optional<QStringList> methods)
{
    // Replaces the whole list, for every store id at once. The handlers read it on each request,
    // so a change also works after the routes are installed.
    sampleDeletionStateOf(store)->methods = std::move(methods);
}

// Overwrites an earlier record of the same store and does not check that the store exists. The
// name comes from the account behind ownerEmail(), whatever `storeId` is, with a fixed text when
// there is no such account. With daysAgo = 59 the answer shows 1 day left.
void setSampleStorePendingDeletion(SampleStore &store, const QString &storeId, int daysAgo)
{
    SampleStore::Account *owner = store.account(SampleStore::ownerEmail());
    sampleDeletionStateOf(store)->pending.insert(
        storeId, ScheduledDeletion{QDateTime::currentDateTimeUtc().addDays(-daysAgo),
                                   owner ? owner->fullName : QStringLiteral("Chủ quán")});
}

bool isSampleStorePendingDeletion(SampleStore &store, const QString &storeId)
{
    // A record older than the 60 days still counts as pending, since records go only through
    // DELETE.
    return sampleDeletionStateOf(store)->pending.contains(storeId);
}

void installStoreDeletionArea(SampleStore &store)
{
    // The handlers keep plain pointers. The state is a child of the store, so the two share a
    // lifetime.
    SampleStore *owner = &store;
    SampleDeletionState *state = sampleDeletionStateOf(store);

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/deletion"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QString storeId = request.param(QStringLiteral("id"));
        // Reading needs an account of this store in whatever role; scheduling and restoring below
        // also need the OWNER role.
        if (account->storeId != storeId)
            return forbidden();
        return Reply::json(deletionJson(*state, storeId));
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/deletion"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QString storeId = request.param(QStringLiteral("id"));
        if (account->storeId != storeId || account->role != u"OWNER")
            return forbidden();
        // The ownership check comes first, so an unknown id gets 403. This 404 is left for an
        // account whose own store is not in the sample store.
        if (!owner->hasStore(storeId))
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có quán này."), QStringLiteral("No such store")});
        // Refusing a second request keeps the first date; inserting again would restart the 60
        // days.
        if (state->pending.contains(storeId))
            return Reply::refusal(409, QStringLiteral("CONFLICT"),
                                  {QStringLiteral("Quán này đã được hẹn xoá."),
                                   QStringLiteral("Deletion already scheduled")});
        const QJsonObject body = request.jsonObject();
        const QString typed = body.value(QStringLiteral("store_name")).toString();
        // Case and outer spaces do not count: " demo CAFE " matches "Demo Cafe". An absent name is
        // compared as an empty string. The body of this refusal is built here and holds just a
        // "message".
        if (typed.trimmed().toLower() != owner->storeNameOf(storeId).trimmed().toLower())
            return Reply::worded({QStringLiteral("Tên quán không khớp."), QStringLiteral("The store name does not match")},
                                 [](const QString &text) { return QJsonObject{{QStringLiteral("message"), text}}; }, 400);
        const QString method = body.value(QStringLiteral("reauth_method")).toString();
        if (!state->methods || !state->methods->contains(method))
            return Reply::refusal(400, QStringLiteral("REAUTH_METHOD_UNSUPPORTED"),
                                  {QStringLiteral("Cách xác minh này không được chấp nhận."),
                                   QStringLiteral("This verification method is not accepted")});
        // The method is known to be on offer by now, so this judges the proof alone.
        if (const std::optional<Reply> refusal = evidenceRefusal(*owner, *account, method, body))
            return *refusal;
        // Recorded after the last check, so a refused request leaves no trace in the state.
        state->pending.insert(storeId, ScheduledDeletion{QDateTime::currentDateTimeUtc(), account->fullName});
        qCInfo(lcStandIn).noquote() << QStringLiteral("[standin] store %1 scheduled for deletion").arg(storeId);
        return Reply::json(deletionJson(*state, storeId));
    });

    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/deletion"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QString storeId = request.param(QStringLiteral("id"));
        if (account->storeId != storeId || account->role != u"OWNER")
            return forbidden();
        // Restoring a store with nothing pending gets the same empty answer, which makes a
        // repeated DELETE harmless; the log line is written when a record was really removed.
        if (state->pending.remove(storeId) > 0)
            qCInfo(lcStandIn).noquote() << QStringLiteral("[standin] store %1 restored").arg(storeId);
        return Reply::empty();
    });
}

}  // namespace quoven::standin
