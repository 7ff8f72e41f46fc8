/*
 * Plays the server's sign-up, from proving an e-mail address to creating an owner with a store of
 * its own. The password path mails a code, trades it for a verified mark and spends that mark on
 * registering. The Google path trades an identity token for a ticket and spends the ticket
 * instead. Codes, marks and tickets live in one state object attached to the store, shared by the
 * handlers and by the functions that tests call. Both paths end in the same account creation and
 * the same signed-in reply.
 */
#include "SampleSignUpArea.h"

#include "SampleAreas.h"
#include "SampleAuthArea.h"
#include "SampleStore.h"
#include "SampleStoreArea.h"
#include "StandInLog.h"
#include "TokenSigner.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

namespace quoven::standin {

namespace {

// Counted from the moment of sending; a code exactly 900 seconds old is still accepted.
constexpr qint64 signUpCodeLifetimeSeconds = 15 * 60;
// Least time between two codes to the same address, also told to the client as retry_after.
constexpr qint64 signUpResendWaitSeconds = 60;

// The last code sent to an address and when, in epoch seconds. The sending time serves both the
// resend wait and the expiry.
struct SignUpMailedCode
{
    QString code;
    qint64 sentAt = 0;
};

// Holds the address that Google vouched for between the two OAuth requests, so the second one need
// not take it from the client.
struct SignUpTicket
{
    QString email;
    QString name;
    qint64 expiresAt = 0;
};

// What sign-ups leave behind during the run: codes sent, addresses proven,
// tickets handed out, and a counter for the new stores' ids.
class SampleSignUpState final : public QObject
{
public:
    // The store becomes the parent, so it deletes this state with itself and each store has its
    // own.
    explicit SampleSignUpState(SampleStore &store)
        : QObject(&store)
    {
        setObjectName(QStringLiteral("sampleSignUpState"));
    }

    // While false, no codes are sent and registration does not ask for a verified address.
    bool verificationEnabled = true;
    QHash<QString, SignUpMailedCode> codes;  // by lower-case e-mail
    QSet<QString> verified;                  // lower-case e-mails
    QHash<QString, SignUpTicket> tickets;    // by ticket
    // Only ever goes up, so account ids built from it do not repeat within a store.
    int created = 0;
};

// Finds the state among the store's direct children, or makes it on first use, so it may be called
// before or after the area is installed. The class has no Q_OBJECT, so the object name is what
// picks it out: no other direct child may carry that name.
SampleSignUpState *sampleSignUpStateOf(SampleStore &store)
{
    auto *state = store.findChild<SampleSignUpState *>(QStringLiteral("sampleSignUpState"), Qt::FindDirectChildrenOnly);
    return state ? state : new SampleSignUpState(store);
}

// Whole seconds since the epoch, the unit of every time kept in this state.
qint64 signUpNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Builds the 400 reply with the code given. Any code other than REFERRAL_SELF gets the wording for
// an unknown referral code.
Reply referralRefusal(const QString &code)
{
    return Reply::refusal(400, code,
                          code == u"REFERRAL_SELF"
                              ? Wording{QStringLiteral("Bạn không dùng được mã giới thiệu của chính mình."),
                                        QStringLiteral("You cannot use your own referral code")}
                              : Wording{QStringLiteral("Mã giới thiệu không đúng."), QStringLiteral("Unknown referral code")});
}

// A referral code in a registration: absent is fine, the sample one is fine
// unless the newcomer is its owner.
std::optional<Reply> referralProblem(const QJsonObject &body, const QString &email)
{
    const QJsonValue code = body.value(QStringLiteral("referral_code"));
    // An empty string is not the same as absent: it goes on to the comparison and is refused as
    // invalid.
    if (code.isUndefined() || code.isNull())
        return std::nullopt;
    // Trimmed and upper-cased before comparing, so " quoven24 " is accepted.
    if (code.toString().trimmed().toUpper() != sampleReferralCode())
        return referralRefusal(QStringLiteral("REFERRAL_INVALID"));
    if (email.compare(SampleStore::ownerEmail(), Qt::CaseInsensitive) == 0)
        return referralRefusal(QStringLiteral("REFERRAL_SELF"));
    return std::nullopt;
}

// A new owner and the store that belongs to it, kept for the run.
SampleStore::Account createSampleOwner(SampleStore &store, SampleSignUpState &state, const QString &email,
                                       const QString &ownerName, const QString &storeName, const QString &password)
{
    // Raised before use, so the first new account is "acc-new-1".
    ++state.created;
    SampleStore::Account account;
    account.id = QStringLiteral("acc-new-%1").arg(state.created);
    account.email = email;
    account.fullName = ownerName;
    account.role = QStringLiteral("OWNER");
    // A store id of its own: the sample's second owner already has "store-new-1".
    int suffix = state.created;
    // The account number and the store number can differ: with "store-new-1" taken, the first
    // sign-up gets "acc-new-1" and "store-new-2", the next "acc-new-2" and "store-new-3".
    while (store.hasStore(QStringLiteral("store-new-%1").arg(suffix)))
        ++suffix;
    account.storeId = QStringLiteral("store-new-%1").arg(suffix);
    account.permissions = QStringList{
        QStringLiteral("orders"),  QStringLiteral("orders.history"), QStringLiteral("menu"),
        QStringLiteral("inventory"), QStringLiteral("reports"),      QStringLiteral("hr.read"),
        QStringLiteral("hr.write"), QStringLiteral("hr.operate"),
    };
    store.addStore(account.storeId, storeName);
    // Its settings start with the name alone: no Wi-Fi, no location, so the
    // app treats it as a store still to be set up.
    setSampleStoreSettings(store, account.storeId,
                           QJsonObject{{QStringLiteral("store_name"), storeName}, {QStringLiteral("accepting_orders"), true}});
    store.addAccount(account, password);
    qCInfo(lcStandIn).noquote()
        << QStringLiteral("[standin] new store %1 \"%2\" for %3").arg(account.storeId, storeName, email);
    return account;
}

// Signs the newcomer in straight away. Tokens are issued by e-mail, so call this after
// createSampleOwner has added the account.
QJsonObject signUpReplyFor(SampleStore &store, const SampleStore::Account &account)
{
    const SampleStore::TokenPair tokens = store.issueTokens(account.email);
    return QJsonObject{
        {QStringLiteral("access_token"), tokens.accessToken},
        {QStringLiteral("refresh_token"), tokens.refreshToken},
        {QStringLiteral("staff"), SampleStore::userJson(account)},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(account.permissions)},
    };
}

// A missing or non-string field comes back empty, so callers need just one isEmpty test. The
// password is read without this function, because spaces in it count.
QString signUpText(const QJsonObject &body, const char *key)
{
    return body.value(QLatin1String(key)).toString().trimmed();
}

// Both must be the JSON value true; a missing field or the string "true" counts as no.
bool consentGiven(const QJsonObject &body)
{
    return body.value(QStringLiteral("accepted_terms")).toBool() && body.value(QStringLiteral("accepted_privacy")).toBool();
}

}  // namespace

// Must stay in upper case, since registration upper-cases what the client sends before comparing.
QString sampleReferralCode()
{
    return QStringLiteral("QUOVEN24");
}

QString sampleReferrerName()
{
    return QStringLiteral("Chủ Quán Mẫu");
}

// Lets a test read the mailed code without the console. Empty when no code was sent or it has
// already been used; the age of the code is not looked at.
QString lastEmailVerificationCode(SampleStore &store, const QString &email)
{
    return sampleSignUpStateOf(store)->codes.value(email.trimmed().toLower()).code;
}

// Works at once even after the area is installed, because the handlers read the flag at each
// request.
void setSampleEmailVerificationEnabled(SampleStore &store, bool enabled)
{
    sampleSignUpStateOf(store)->verificationEnabled = enabled;
}

void installSignUpArea(SampleStore &store)
{
    SampleStore *owner = &store;
    // The handlers keep this bare pointer. It stays good as long as the store does, since the
    // store owns the state.
    SampleSignUpState *state = sampleSignUpStateOf(store);

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/send-email-verification"), [state](const RecordedRequest &request) {
        const QString email = signUpText(request.jsonObject(), "email");
        // An '@' is all that is asked of an address here, and registration asks the same.
        if (!email.contains(u'@'))
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần nhập email hợp lệ."),
                                   QStringLiteral("A valid email is required")});
        // Answered before anything is stored, so with verification off there is neither a code nor
        // a wait.
        if (!state->verificationEnabled)
            return Reply::json(QJsonObject{{QStringLiteral("enabled"), false}});
        // Lower case, so that differently typed forms of one address share a code, a wait and a
        // verified mark.
        const QString key = email.toLower();
        const qint64 now = signUpNow();
        const auto sent = state->codes.constFind(key);
        if (sent != state->codes.constEnd() && now - sent->sentAt < signUpResendWaitSeconds) {
            // What is left of the wait: a code sent 20 seconds ago gives 40. After exactly 60
            // seconds a new one may be sent.
            const qint64 wait = signUpResendWaitSeconds - (now - sent->sentAt);
            // The reply is built by hand because retry_after has to stand beside the error object
            // and not inside it.
            return Reply::worded({QStringLiteral("Mã vừa được gửi, hãy chờ rồi gửi lại."),
                                  QStringLiteral("A code was just sent; wait before asking again.")},
                                 [wait](const QString &text) {
                                     return QJsonObject{{QStringLiteral("error"),
                                                         QJsonObject{{QStringLiteral("code"), QStringLiteral("RATE_LIMITED")},
                                                                     {QStringLiteral("message"), text}}},
                                                        {QStringLiteral("retry_after"), wait}};
                                 },
                                 429);
        }
        // Drawn from 0 to 999999 and padded with zeros, so 42 becomes "000042". It is kept as
        // text, as a number would lose the zeros.
        const SignUpMailedCode mailed{
            QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0')), now};
        // Takes the place of an earlier code for this address, so only the newest one works.
        state->codes.insert(key, mailed);
        // Asking for a new code withdraws an earlier proof; the address must be verified again
        // before registering.
        state->verified.remove(key);
        // The stand-in has no mail: its console is the inbox.
        qCInfo(lcStandIn).noquote() << QStringLiteral("[standin] mail to %1: sign-up verification code %2").arg(email, mailed.code);
        return Reply::json(QJsonObject{{QStringLiteral("enabled"), true}, {QStringLiteral("retry_after"), signUpResendWaitSeconds}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/verify-email"), [state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        const QString key = signUpText(body, "email").toLower();
        const QString code = signUpText(body, "code");
        const auto sent = state->codes.constFind(key);
        // The end test has to come first, as the later ones read through the iterator. An unknown
        // address, an empty code, a wrong one and an old one all get the same answer.
        if (sent == state->codes.constEnd() || code.isEmpty() || sent->code != code
            || signUpNow() - sent->sentAt > signUpCodeLifetimeSeconds) {
            return Reply::refusal(400, QStringLiteral("EMAIL_CODE_INVALID"),
                                  {QStringLiteral("Mã xác minh không đúng hoặc đã hết hạn"),
                                   QStringLiteral("The verification code is wrong or has expired")});
        }
        // A code works once. Removing it ends the use of the iterator, so nothing may read through
        // sent after this.
        state->codes.remove(key);
        state->verified.insert(key);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/auth/referral/{code}"), [](const RecordedRequest &request) {
        // Compared exactly as it stands in the path, with no trimming or change of case, unlike
        // the code in a registration.
        if (request.param(QStringLiteral("code")) != sampleReferralCode())
            return Reply::refusal(404, QStringLiteral("REFERRAL_NOT_FOUND"),
                                  {QStringLiteral("Mã giới thiệu không đúng."),
                                   QStringLiteral("Unknown referral code")});
        return Reply::json(QJsonObject{{QStringLiteral("code"), sampleReferralCode()},
                                       {QStringLiteral("display_name"), sampleReferrerName()}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/register"), [owner, state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        const QString email = signUpText(body, "email");
        const QString password = body.value(QStringLiteral("password")).toString();
        const QString storeName = signUpText(body, "store_name");
        const QString ownerName = signUpText(body, "owner_name");
        // The checks run in a fixed order and the first failure is the one reported: with no
        // consent and no phone, the client hears about the consent only.
        if (!consentGiven(body))
            return Reply::refusal(400, QStringLiteral("TERMS_NOT_ACCEPTED"),
                                  {QStringLiteral("Cần đồng ý cả hai điều khoản."),
                                   QStringLiteral("Both consents are required")});
        if (signUpText(body, "phone").isEmpty())
            return Reply::refusal(400, QStringLiteral("REGISTER_PHONE_REQUIRED"),
                                  {QStringLiteral("Cần nhập số điện thoại."),
                                   QStringLiteral("A phone number is required")});
        if (storeName.isEmpty() || ownerName.isEmpty() || !email.contains(u'@'))
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Thiếu thông tin hoặc thông tin không hợp lệ."),
                                   QStringLiteral("Missing or invalid fields")});
        // Counted in code points and not in QString's UTF-16 units, so an emoji that takes two
        // units counts as one character.
        if (password.toUcs4().size() < 8)
            return Reply::refusal(400, QStringLiteral("PASSWORD_TOO_SHORT"),
                                  {QStringLiteral("Mật khẩu quá ngắn."), QStringLiteral("Password is too short")});
        // This limit is in UTF-8 bytes: 25 characters of three bytes each make 75 and are refused,
        // while 72 plain letters pass.
        if (password.toUtf8().size() > 72)
            return Reply::refusal(400, QStringLiteral("PASSWORD_TOO_LONG"),
                                  {QStringLiteral("Mật khẩu quá dài."), QStringLiteral("Password is too long")});
        // Comes before the account lookup, so the sample owner's address sent with the sample code
        // is told REFERRAL_SELF and not EMAIL_TAKEN.
        if (const std::optional<Reply> refusal = referralProblem(body, email))
            return *refusal;
        if (owner->account(email))
            return Reply::refusal(409, QStringLiteral("EMAIL_TAKEN"),
                                  {QStringLiteral("Email này đã được dùng."),
                                   QStringLiteral("This email is already in use")});
        // Looked up in lower case, the form in which verify-email stored it.
        if (state->verificationEnabled && !state->verified.contains(email.toLower()))
            return Reply::refusal(400, QStringLiteral("EMAIL_NOT_VERIFIED"),
                                  {QStringLiteral("Hãy xác minh email trước."),
                                   QStringLiteral("Verify the email first")});
        // The proof is spent only when every check has passed, so a refused registration can be
        // corrected and sent again without a new code.
        state->verified.remove(email.toLower());
        const SampleStore::Account account = createSampleOwner(*owner, *state, email, ownerName, storeName, password);
        return Reply::json(signUpReplyFor(*owner, account), 201);
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/oauth/start"), [owner, state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        if (body.value(QStringLiteral("provider")).toString() != u"google")
            return Reply::refusal(400, QStringLiteral("OAUTH_PROVIDER_UNSUPPORTED"),
                                  {QStringLiteral("Không hỗ trợ nhà cung cấp này."),
                                   QStringLiteral("Unsupported provider")});
        // An empty address is how an unusable token shows itself here.
        const QString email = sampleGoogleIdentityOf(*owner, body.value(QStringLiteral("id_token")).toString());
        if (email.isEmpty())
            return Reply::refusal(401, QStringLiteral("GOOGLE_TOKEN_INVALID"),
                                  {QStringLiteral("Đăng nhập Google không hợp lệ hoặc đã hết hạn."),
                                   QStringLiteral("Google sign-in is invalid or has expired")});
        // An address that already has an account gets no ticket, so the sign-up cannot go on from
        // here.
        if (owner->account(email))
            return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("EXISTS")},
                                           {QStringLiteral("email"), email}});
        // 24 random bytes come to 32 base64url characters, which need no escaping in JSON or in an
        // address.
        const QString ticket = QString::fromLatin1(TokenSigner::base64Url(TokenSigner::randomBytes(24)));
        const QString name = QStringLiteral("Khách Mới");
        // The ticket keeps its own end time, 900 seconds from now, where mailed codes keep their
        // sending time.
        state->tickets.insert(ticket, SignUpTicket{email, name, signUpNow() + 15 * 60});
        return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("NEW")},
                                       {QStringLiteral("ticket"), ticket},
                                       {QStringLiteral("email"), email},
                                       {QStringLiteral("is_private_email"), false},
                                       {QStringLiteral("name"), name}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/register/oauth"), [owner, state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        const auto found = state->tickets.constFind(body.value(QStringLiteral("ticket")).toString());
        // A ticket is still good in the very second it ends. A missing, unknown or outdated one
        // gets the same refusal.
        if (found == state->tickets.constEnd() || found->expiresAt < signUpNow())
            return Reply::refusal(400, QStringLiteral("OAUTH_TICKET_INVALID"),
                                  {QStringLiteral("Phiếu đã hết hạn."), QStringLiteral("The ticket has expired")});
        // Copied, because the entry is removed from the hash further down while the address is
        // still needed.
        const SignUpTicket ticket = *found;
        if (!consentGiven(body))
            return Reply::refusal(400, QStringLiteral("TERMS_NOT_ACCEPTED"),
                                  {QStringLiteral("Cần đồng ý cả hai điều khoản."),
                                   QStringLiteral("Both consents are required")});
        // Refusals from here on leave the ticket in place, so the client can fill in what is
        // missing and send it again until the ticket ends.
        if (signUpText(body, "owner_name").isEmpty())
            return Reply::refusal(400, QStringLiteral("FULL_NAME_REQUIRED"),
                                  {QStringLiteral("Cần nhập tên."), QStringLiteral("A name is required")});
        if (signUpText(body, "phone").isEmpty())
            return Reply::refusal(400, QStringLiteral("REGISTER_PHONE_REQUIRED"),
                                  {QStringLiteral("Cần nhập số điện thoại."),
                                   QStringLiteral("A phone number is required")});
        if (signUpText(body, "store_name").isEmpty())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần nhập tên quán."), QStringLiteral("A store name is required")});
        // Only an absent or null e-mail is accepted; even an empty string or the very same address
        // is refused.
        const QJsonValue realEmail = body.value(QStringLiteral("email"));
        if (!realEmail.isNull() && !realEmail.isUndefined())
            return Reply::refusal(400, QStringLiteral("OAUTH_EMAIL_NOT_ALLOWED"),
                                  {QStringLiteral("Không đổi được email của tài khoản đăng ký bằng Google."),
                                   QStringLiteral("The email of a Google sign-up cannot be changed")});
        // The owner check uses the ticket's address, as the body may not carry one.
        if (const std::optional<Reply> refusal = referralProblem(body, ticket.email))
            return *refusal;
        // Asked again although the start request did so, because the address may have been
        // registered since the ticket was given out.
        if (owner->account(ticket.email))
            return Reply::refusal(409, QStringLiteral("OAUTH_ACCOUNT_EXISTS"),
                                  {QStringLiteral("Email này đã có tài khoản."),
                                   QStringLiteral("This email has an account")});
        // Removed just before the account is made, so one ticket gives one store.
        state->tickets.remove(body.value(QStringLiteral("ticket")).toString());
        // No password: the account signs in with Google until one is set.
        const QString unusable = QString::fromLatin1(TokenSigner::base64Url(TokenSigner::randomBytes(32)));
        // The address comes from the ticket, but the names of owner and store come from the form.
        const SampleStore::Account account = createSampleOwner(*owner, *state, ticket.email, signUpText(body, "owner_name"),
                                                               signUpText(body, "store_name"), unusable);
        return Reply::json(signUpReplyFor(*owner, account), 201);
    });
}

}  // namespace quoven::standin
