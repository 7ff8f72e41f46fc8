/*
 * Plays both the browser sign-in provider and the server's password routes, with all state in
 * memory on one object attached to the store. Browser sign-in is a chain in which each step gives
 * out a random key that the next one consumes: the account page makes a visit, approval turns it
 * into a code, the exchange turns the code into an id token, and /auth/google trades that for the
 * store's own tokens. Password reset and re-authentication instead use six-digit codes written to
 * the log. The free functions let other code read or use the same state without going through
 * HTTP.
 */
#include "SampleAuthArea.h"

#include "SampleAreas.h"
#include "SampleStore.h"
#include "StandInLog.h"
#include "TokenSigner.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace quoven::standin {

namespace {

// One account page visit, until the person chooses (or refuses).
struct PendingAuthorization
{
    // Passed on to the issued code, because the exchange must present exactly the same text again.
    QString redirectUri;
    // Belongs to the app and is sent back unchanged on approval and on denial, so the app can
    // match the answer to its request.
    QString state;
    QString codeChallenge;
};

// A one-time code the exchange redeems once, for the same redirect address
// and the verifier behind its challenge.
struct IssuedCode
{
    // Fixed when the person chooses an account. It travels from here to the id token, so the
    // exchange request has no say in who signs in.
    QString email;
    QString redirectUri;
    QString codeChallenge;
};

// Serves both password reset and re-authentication. The maps hold one per address, so a newer code
// replaces the older one at once.
struct MailedCode
{
    QString code;
    // Seconds since the epoch. A code is good only while this is greater than the current time, so
    // it has already expired in the second they are equal.
    qint64 expiresAt = 0;
    // Stays 0 for reset codes, which have no waiting time; only the re-authentication route sets
    // and reads it.
    qint64 sentAt = 0;
};

// A second re-authentication code is refused for this long after one.
constexpr qint64 reauthCodeWaitSeconds = 60;

// The sign-in extras of the sample store: browser sign-in with its own
// account page, password change and reset, re-authentication codes.
class SampleAuthState final : public QObject
{
public:
    // The store becomes the parent and owns this object, so the raw pointers captured by the
    // handlers stay valid while the store exists.
    explicit SampleAuthState(SampleStore &store)
        : QObject(&store)
    {
        // Without Q_OBJECT the name is all findChild can match on, so it must equal the one in
        // sampleAuthStateOf and be unique among the store's direct children.
        setObjectName(QStringLiteral("sampleAuthState"));
    }

    // An entry goes away on the first approval or denial; an abandoned visit stays until the store
    // is destroyed.
    QHash<QString, PendingAuthorization> pending;  // by visit id
    QHash<QString, IssuedCode> codes;              // by code
    QHash<QString, QString> idTokens;              // id token -> e-mail
    QHash<QString, MailedCode> resetCodes;         // by lower-case e-mail
    // Keyed by lower-case e-mail as well. A used entry stays with its text emptied, because sentAt
    // is still needed for the waiting time.
    QHash<QString, MailedCode> reauthCodes;
};

// Creates the state on first use, so the helper functions below also work before installAuthArea
// has run and share the same object with it.
SampleAuthState *sampleAuthStateOf(SampleStore &store)
{
    auto *state = store.findChild<SampleAuthState *>(QStringLiteral("sampleAuthState"), Qt::FindDirectChildrenOnly);
    return state ? state : new SampleAuthState(store);
}

// 24 bytes is a multiple of three, so base64url gives 32 characters with no padding needed.
QString sampleOpaque()
{
    return QString::fromLatin1(TokenSigner::base64Url(TokenSigner::randomBytes(24)));
}

// Draws from 0 to 999999 and pads with zeros on the left, so 42 becomes "000042". The code has to
// remain a string, since a number would lose those zeros.
QString sixDigits()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// The S256 transform of PKCE: SHA-256, then base64url without padding, 43 characters in all. The
// result is compared as text, so a challenge sent with "=" at its end would never match.
QString challengeOf(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only a loopback listener of the app may receive a code: "http://127.0.0.1:<port>/".
bool isLoopbackRedirect(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"http" && url.host() == u"127.0.0.1" && url.port() > 0
           && url.path() == u"/" && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

Reply accountPage(const QString &visitId, const QString &email, const QString &newcomer)
{
    const QString choose = QStringLiteral("/o/oauth2/v2/approve?visit=") + visitId;
    // Already written with "&amp;" for use inside an attribute, so it goes into the page without
    // htmlEscaped; escaping it again would break the link.
    const QString chooseNew = choose + QStringLiteral("&amp;as=new");
    // The values are filled in by a single arg() call, which replaces all places in one pass, so a
    // percent sign within a value is not taken for another placeholder. %1 is used twice, for the
    // owner's link and for the deny link.
    const QString html = QStringLiteral(
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Quoven stand-in · Google</title></head>"
        "<body style=\"font-family:sans-serif;max-width:420px;margin:12vh auto;text-align:center\">"
        "<h2>Chọn tài khoản / Choose an account</h2>"
        "<p>Trang đăng nhập thử của máy chủ giả lập. / The stand-in's test sign-in page.</p>"
        "<p><a id=\"chon-tai-khoan\" href=\"%1\" style=\"display:block;padding:14px;border:1px solid #ccc;"
        "border-radius:10px;text-decoration:none\">%2</a></p>"
        "<p><a id=\"chon-tai-khoan-moi\" href=\"%3\" style=\"display:block;padding:14px;border:1px solid #ccc;"
        "border-radius:10px;text-decoration:none\">%4<br><small>chưa có tài khoản Quoven / no Quoven account yet</small>"
        "</a></p>"
        "<p><a id=\"tu-choi\" href=\"%1&amp;deny=1\">Từ chối / Deny</a></p></body></html>")
                             .arg(htmlEscaped(choose), htmlEscaped(email), chooseNew, htmlEscaped(newcomer));
    return Reply::raw(html.toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"));
}

// A refusal the browser shows: in both languages at once, as the account
// page is, since the browser's language need not be the app's.
Reply browserRefusal(const QString &text)
{
    return Reply::raw(text.toUtf8(), QByteArrayLiteral("text/plain; charset=utf-8"), 400);
}

// Only the values are percent-encoded, so names must already be fit for a URL. A code "4/abc" is
// sent as "code=4%2Fabc". The address must not have a query yet, which isLoopbackRedirect has
// ensured for visits.
Reply redirectTo(const QString &redirectUri, const QList<std::pair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[name, value] : items)
        parts.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return Reply::empty(302).withHeader(QByteArrayLiteral("Location"), (redirectUri + u'?' + parts.join(u'&')).toUtf8());
}

// The e-mail must belong to an account, since the pointer is used without a check; /auth/google
// tests this before calling.
QJsonObject signInReplyFor(SampleStore &store, const QString &email)
{
    const SampleStore::TokenPair tokens = store.issueTokens(email);
    const SampleStore::Account *account = store.account(email);
    return QJsonObject{
        {QStringLiteral("access_token"), tokens.accessToken},
        {QStringLiteral("refresh_token"), tokens.refreshToken},
        {QStringLiteral("staff"), SampleStore::userJson(*account)},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(account->permissions)},
    };
}

// Gives one answer for an absent, empty, wrong or expired code, so the caller cannot tell them
// apart. It does not use the code up; the reset route removes it itself.
bool codeStillGood(const QHash<QString, MailedCode> &codes, const QString &email, const QString &code)
{
    const auto found = codes.constFind(email.toLower());
    return found != codes.constEnd() && !code.isEmpty() && found->code == code
           && found->expiresAt > QDateTime::currentSecsSinceEpoch();
}

std::optional<Reply> newPasswordRefusal(const QString &password)
{
    // The minimum counts code points and the maximum counts UTF-8 bytes. Eight times "ậ" is 8
    // characters and 24 bytes and passes, while 25 of them make 75 bytes and are too long. An
    // emoji of one code point counts as one here, although QString stores it as two units.
    if (password.toUcs4().size() < 8)
        return Reply::refusal(400, QStringLiteral("PASSWORD_TOO_SHORT"),
                              {QStringLiteral("Mật khẩu quá ngắn."), QStringLiteral("Password is too short")});
    if (password.toUtf8().size() > 72)
        return Reply::refusal(400, QStringLiteral("PASSWORD_TOO_LONG"),
                              {QStringLiteral("Mật khẩu quá dài."), QStringLiteral("Password is too long")});
    return std::nullopt;
}

}  // namespace

QString sampleNewGoogleEmail()
{
    return QStringLiteral("khach.moi@gmail.test");
}

// Only looks: the token can still be redeemed at /auth/google afterwards. An unknown or already
// redeemed token gives an empty string.
QString sampleGoogleIdentityOf(SampleStore &store, const QString &idToken)
{
    return sampleAuthStateOf(store)->idTokens.value(idToken);
}

// A shortcut past the account page and the code exchange. The token lands in the same map, so it
// is redeemed and used up like one obtained through the browser.
QString issueSampleGoogleIdToken(SampleStore &store, const QString &email)
{
    const QString idToken = sampleOpaque();
    sampleAuthStateOf(store)->idTokens.insert(idToken, email);
    return idToken;
}

// Given out by /auth/google/desktop and demanded by the account page, so both must take it from
// here.
QString sampleGoogleDesktopClientId()
{
    return QStringLiteral("quoven-standin-desktop.apps.example");
}

// Does not check the expiry, so an outdated code is still returned. It gives an empty string if
// none was mailed or the reset has succeeded.
QString lastPasswordResetCode(SampleStore &store, const QString &email)
{
    return sampleAuthStateOf(store)->resetCodes.value(email.toLower()).code;
}

QString lastReauthCode(SampleStore &store, const QString &email)
{
    return sampleAuthStateOf(store)->reauthCodes.value(email.toLower()).code;
}

// Tests in a fixed order: no code, then expired, then wrong. An expired code is therefore reported
// as expired even if the text is wrong too. A wrong attempt leaves the code in place for another
// try.
ReauthCodeCheck useReauthCode(SampleStore &store, const QString &email, const QString &code)
{
    QHash<QString, MailedCode> &codes = sampleAuthStateOf(store)->reauthCodes;
    const auto found = codes.find(email.toLower());
    if (found == codes.end() || found->code.isEmpty())
        return ReauthCodeCheck::notRequested;
    if (found->expiresAt <= QDateTime::currentSecsSinceEpoch())
        return ReauthCodeCheck::expired;
    if (found->code != code)
        return ReauthCodeCheck::wrong;
    // Clears only the text, so a second use reports notRequested while sentAt goes on holding back
    // new codes. After a code sent at second 1000 and used at 1010, a request at 1030 still has 30
    // seconds to wait; removing the entry would end that wait.
    found->code.clear();
    return ReauthCodeCheck::good;
}

// Captures pointers to the store and to its state in the handlers, so both must exist whenever a
// request is served.
void installAuthArea(SampleStore &store)
{
    SampleStore *owner = &store;
    SampleAuthState *state = sampleAuthStateOf(store);

    store.on(QStringLiteral("GET"), QStringLiteral("/auth/google/desktop"), [](const RecordedRequest &) {
        return Reply::json(QJsonObject{{QStringLiteral("client_id"), sampleGoogleDesktopClientId()}});
    });

    // The stand-in's own account page in place of Google's: one click on the
    // sample owner sends the browser back to the app's loopback listener.
    store.on(QStringLiteral("GET"), QStringLiteral("/o/oauth2/v2/auth"), [state](const RecordedRequest &request) {
        // A request that fails is answered in the browser and not by a redirect, because the
        // address to redirect to is itself one of the things being checked. Nothing is stored
        // until all checks pass.
        const QString redirectUri = request.queryValue(QStringLiteral("redirect_uri"));
        if (request.queryValue(QStringLiteral("client_id")) != sampleGoogleDesktopClientId()
            || request.queryValue(QStringLiteral("response_type")) != u"code"
            || request.queryValue(QStringLiteral("code_challenge_method")) != u"S256"
            || request.queryValue(QStringLiteral("code_challenge")).isEmpty()
            || request.queryValue(QStringLiteral("state")).isEmpty() || !isLoopbackRedirect(redirectUri)) {
            return browserRefusal(QStringLiteral("Yêu cầu đăng nhập không hợp lệ / invalid_request"));
        }
        const QString visitId = sampleOpaque();
        state->pending.insert(visitId, PendingAuthorization{redirectUri, request.queryValue(QStringLiteral("state")),
                                                            request.queryValue(QStringLiteral("code_challenge"))});
        return accountPage(visitId, SampleStore::ownerEmail(), sampleNewGoogleEmail());
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/o/oauth2/v2/approve"), [state](const RecordedRequest &request) {
        const auto visit = state->pending.constFind(request.queryValue(QStringLiteral("visit")));
        if (visit == state->pending.constEnd())
            return browserRefusal(QStringLiteral("Lượt đăng nhập này không còn / unknown visit"));
        // Copied before the erase, which invalidates the iterator. Both answers end the visit, so
        // going back and clicking again gets the "unknown visit" refusal.
        const PendingAuthorization chosen = *visit;
        state->pending.erase(visit);
        if (request.hasQueryItem(QStringLiteral("deny"))) {
            return redirectTo(chosen.redirectUri, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                                   {QStringLiteral("state"), chosen.state}});
        }
        const QString code = QStringLiteral("4/") + sampleOpaque();
        // Only the exact value "new" selects the newcomer; a missing or different value means the
        // owner.
        const QString chosenEmail =
            request.queryValue(QStringLiteral("as")) == u"new" ? sampleNewGoogleEmail() : SampleStore::ownerEmail();
        // Ties the code to the visit's address and challenge, so the exchange can be checked
        // without the visit, which is gone by now.
        state->codes.insert(code, IssuedCode{chosenEmail, chosen.redirectUri, chosen.codeChallenge});
        return redirectTo(chosen.redirectUri, {{QStringLiteral("code"), code},
                                               {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                                               {QStringLiteral("state"), chosen.state}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/google/desktop/token"), [state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        const QString code = body.value(QStringLiteral("code")).toString();
        const auto issued = state->codes.constFind(code);
        if (issued == state->codes.constEnd())
            return Reply::refusal(400, QStringLiteral("GOOGLE_CODE_INVALID"),
                                  {QStringLiteral("Mã không đúng hoặc đã được dùng."),
                                   QStringLiteral("Unknown or used code")});
        // Copied out first, since the checks below still need the contents after the entry is
        // erased.
        const IssuedCode used = *issued;
        state->codes.erase(issued);  // a code is redeemed once, right or wrong
        // The address must match letter for letter, and the verifier must hash to the challenge
        // from the account page. A missing field reads as an empty string and so fails the
        // comparison.
        if (body.value(QStringLiteral("redirect_uri")).toString() != used.redirectUri
            || challengeOf(body.value(QStringLiteral("code_verifier")).toString()) != used.codeChallenge) {
            return Reply::refusal(400, QStringLiteral("GOOGLE_CODE_INVALID"),
                                  {QStringLiteral("Mã kiểm tra hoặc địa chỉ chuyển hướng không khớp."),
                                   QStringLiteral("Verifier or redirect differs")});
        }
        const QString idToken = sampleOpaque();
        state->idTokens.insert(idToken, used.email);
        return Reply::json(QJsonObject{{QStringLiteral("id_token"), idToken}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/google"), [owner, state](const RecordedRequest &request) {
        // take() removes the token while reading it, so it works once and is spent even when the
        // address turns out to have no account. An unknown token gives an empty e-mail and the
        // same refusal.
        const QString email = state->idTokens.take(request.jsonObject().value(QStringLiteral("id_token")).toString());
        if (email.isEmpty() || !owner->account(email)) {
            return Reply::refusal(401, QStringLiteral("GOOGLE_TOKEN_INVALID"),
                                  {QStringLiteral("Đăng nhập Google không hợp lệ hoặc đã hết hạn."),
                                   QStringLiteral("Google sign-in is invalid or has expired")});
        }
        return Reply::json(signInReplyFor(*owner, email));
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/change-password"), [owner](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const QJsonObject body = request.jsonObject();
        const QString next = body.value(QStringLiteral("new_password")).toString();
        // The mere presence of the key is enough, whatever its value, and it is answered before
        // any password is looked at.
        if (body.contains(QStringLiteral("reauth_method"))) {
            return Reply::refusal(400, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                                  {QStringLiteral("Cách xác minh này chưa được bật."),
                                   QStringLiteral("This verification method is not enabled")});
        }
        const QString old = body.value(QStringLiteral("old_password")).toString();
        if (old.isEmpty()) {
            return Reply::refusal(400, QStringLiteral("CURRENT_PASSWORD_REQUIRED"),
                                  {QStringLiteral("Cần nhập mật khẩu hiện tại."),
                                   QStringLiteral("The current password is required")});
        }
        // The current password is proved before the new one is judged, so a caller with a wrong
        // current password learns nothing else about the request.
        if (!owner->passwordMatches(account->email, old))
            return Reply::refusal(400, QStringLiteral("WRONG_PASSWORD"),
                                  {QStringLiteral("Mật khẩu không đúng."), QStringLiteral("Wrong password")});
        if (const std::optional<Reply> refusal = newPasswordRefusal(next))
            return *refusal;
        if (next == old) {
            return Reply::refusal(400, QStringLiteral("PASSWORD_UNCHANGED"),
                                  {QStringLiteral("Mật khẩu mới phải khác mật khẩu hiện tại."),
                                   QStringLiteral("The new password must differ from the current one")});
        }
        owner->setPassword(account->email, next);
        // accountOf returned a copy, so the flag has to be changed through the store's own record;
        // setting it on the local account would be lost.
        owner->account(account->email)->mustChangePassword = false;
        const SampleStore::TokenPair tokens = owner->issueTokens(account->email);
        return Reply::json(QJsonObject{{QStringLiteral("access_token"), tokens.accessToken},
                                       {QStringLiteral("refresh_token"), tokens.refreshToken}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"), [owner, state](const RecordedRequest &request) {
        const QString email = request.jsonObject().value(QStringLiteral("email")).toString().trimmed();
        if (email.isEmpty())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần nhập email."), QStringLiteral("email is required")});
        // The same answer whether the address exists or not.
        if (owner->account(email)) {
            // Good for 15 * 60 = 900 seconds. sentAt is left at 0, so a new code can be requested
            // at once, and it replaces the previous one.
            const MailedCode mailed{sixDigits(), QDateTime::currentSecsSinceEpoch() + 15 * 60};
            state->resetCodes.insert(email.toLower(), mailed);
            // The stand-in has no mail: its console is the inbox.
            qCInfo(lcStandIn).noquote() << QStringLiteral("[standin] mail to %1: password reset code %2").arg(email, mailed.code);
        }
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/reset-password"), [owner, state](const RecordedRequest &request) {
        const QJsonObject body = request.jsonObject();
        const QString email = body.value(QStringLiteral("email")).toString();
        const QString next = body.value(QStringLiteral("new_password")).toString();
        if (!codeStillGood(state->resetCodes, email, body.value(QStringLiteral("code")).toString())) {
            return Reply::refusal(400, QStringLiteral("RESET_CODE_INVALID"),
                                  {QStringLiteral("Mã đặt lại không đúng hoặc đã hết hạn."),
                                   QStringLiteral("The reset code is wrong or has expired")});
        }
        if (const std::optional<Reply> refusal = newPasswordRefusal(next))
            return *refusal;
        // Reached only after the new password has been accepted. If it was too short or too long,
        // the code remains and can be sent again with a better password until it expires.
        state->resetCodes.remove(email.toLower());
        owner->setPassword(email, next);
        owner->account(email)->mustChangePassword = false;
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/auth/reauth-otp"), [owner, state](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // With no earlier code, value() gives a default entry whose sentAt is 0, which the next
        // test treats as never sent.
        const MailedCode last = state->reauthCodes.value(account->email.toLower());
        if (last.sentAt > 0 && now - last.sentAt < reauthCodeWaitSeconds) {
            // The seconds left: with a code sent at 1000 and a request at 1020, 60 - 20 = 40. At
            // 1060 the difference is no longer below 60 and a new code is sent.
            const qint64 wait = reauthCodeWaitSeconds - (now - last.sentAt);
            return Reply::refusal(429, QStringLiteral("REAUTH_OTP_COOLDOWN"),
                                  {QStringLiteral("Mã vừa được gửi."), QStringLiteral("A code was just sent")},
                                  QJsonObject{{QStringLiteral("retry_after"), double(wait)}});
        }
        // Valid for 10 * 60 = 600 seconds, far longer than the wait, so a newer code can replace
        // one that is still good.
        const MailedCode mailed{sixDigits(), now + 10 * 60, now};
        state->reauthCodes.insert(account->email.toLower(), mailed);
        qCInfo(lcStandIn).noquote()
            << QStringLiteral("[standin] mail to %1: verification code %2").arg(account->email, mailed.code);
        // Tells the client the full wait right away, so it can count down without first running
        // into the 429 answer.
        return Reply::json(QJsonObject{{QStringLiteral("retry_after"), double(reauthCodeWaitSeconds)}});
    });
}

}  // namespace quoven::standin
