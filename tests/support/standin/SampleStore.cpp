/*
 * Holds the sample accounts and their sign-in sessions and answers the health and auth routes. The
 * constructor turns the active staff logins into accounts, and installAll() then registers the
 * routes on the server. A sign-in starts a session, and accountOf() leads a bearer token back
 * through that session to the stored account, which is how the other areas identify their caller.
 * m_sessions and m_refreshIndex must change together, followed by saveSessions() so that the
 * sessions file keeps up. m_rotated remembers spent refresh tokens so that a retried exchange can
 * be answered.
 */
#include "SampleStore.h"

#include "SampleStaffDetails.h"

#include "StandInLog.h"
#include "SampleAreas.h"
#include "StandInServer.h"
#include "SessionFile.h"

#include <QDateTime>
#include <algorithm>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPasswordDigestor>

// Resources of a static library are only linked in when something refers to
// them; Q_INIT_RESOURCE must be called outside any namespace.
static void initStandInResources()
{
    // The static initialiser runs once, however often the constructor and fixture() come through
    // here.
    static const bool done = [] {
        Q_INIT_RESOURCE(standin);
        return true;
    }();
    Q_UNUSED(done);
}

namespace quoven::standin {

namespace {

// Enough to make the digest a real key derivation, few enough that the many
// sign-ins of a test run stay quick.
constexpr int kDigestIterations = 5000;

// Used for session ids and refresh tokens alike. The text carries no data of its own, so it means
// something only while the store can look it up.
QString newOpaqueToken()
{
    return QString::fromLatin1(TokenSigner::base64Url(TokenSigner::randomBytes(32)));
}

Reply validationError(const Wording &message)
{
    return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), message);
}

}  // namespace

// This address and the manager's must match the ones the shared staff logins carry, because
// accounts are looked up by email.
QString SampleStore::ownerEmail()
{
    return QStringLiteral("owner@demo.local");
}

QString SampleStore::managerEmail()
{
    return QStringLiteral("manager@demo.local");
}

QString SampleStore::storeId()
{
    return QStringLiteral("store-demo-1");
}

QString SampleStore::storeName()
{
    return QStringLiteral("Quán Cà Phê Mẫu");
}

QString SampleStore::newStoreOwnerEmail()
{
    return QStringLiteral("new-owner@demo.local");
}

QString SampleStore::newStoreId()
{
    return QStringLiteral("store-new-1");
}

QString SampleStore::newStoreName()
{
    return QStringLiteral("Quán Mới Mở");
}

SampleStore::SampleStore(StandInServer &server, const QString &ownerPassword, QObject *parent)
    : QObject(parent), m_server(&server)
{
    initStandInResources();
    // One list of people: every login of the shared staff list that may
    // sign in is an account here, the owner first.
    for (const QJsonObject &login : sampleStaffAccounts()) {
        // DISABLED and ERASED logins get no account at all, so signing in with one fails just as
        // an unknown address does.
        if (!login.value(QStringLiteral("is_active")).toBool())
            continue;
        Account account;
        account.id = login.value(QStringLiteral("id")).toString();
        account.email = login.value(QStringLiteral("email")).toString();
        account.fullName = login.value(QStringLiteral("full_name")).toString();
        account.role = login.value(QStringLiteral("role")).toString();
        account.storeId = storeId();
        if (account.role == u"OWNER") {
            account.permissions = QStringList{
                QStringLiteral("orders"),  QStringLiteral("orders.history"), QStringLiteral("menu"),
                QStringLiteral("inventory"), QStringLiteral("reports"),      QStringLiteral("hr.read"),
                QStringLiteral("hr.write"), QStringLiteral("hr.operate"),
            };
        } else if (account.role == u"MANAGER") {
            // The manager sees the staff pages read-only: rostering and
            // approvals, never records or pay.
            account.permissions = QStringList{
                QStringLiteral("orders"),  QStringLiteral("orders.history"), QStringLiteral("tables"),
                QStringLiteral("reports"), QStringLiteral("hr.read"),        QStringLiteral("hr.operate"),
                QStringLiteral("tickets"), QStringLiteral("tasks.manage"),
            };
        } else {
            // Every role other than OWNER and MANAGER ends up with this smallest set.
            account.permissions = QStringList{QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("self")};
        }
        // All sample accounts share the one password passed to the constructor.
        addAccount(account, ownerPassword);
        if (account.role == u"OWNER") {
            // The second owner is a copy, so role and permissions stay equal to the first. The
            // email has to differ, or addAccount() would replace the first owner, and the other
            // store id makes the areas' store checks refuse requests across the two stores.
            Account newOwner = account;
            newOwner.id = QStringLiteral("acc-owner-new");
            newOwner.email = newStoreOwnerEmail();
            newOwner.fullName = QStringLiteral("Chủ Quán Mới");
            newOwner.storeId = newStoreId();
            addAccount(newOwner, ownerPassword);
        }
    }
    addStore(storeId(), storeName());
    addStore(newStoreId(), newStoreName());
}

// Adding a known id renames that store in place, so ids stay unique and storeIds() keeps its
// order.
void SampleStore::addStore(const QString &id, const QString &name)
{
    for (auto &[knownId, knownName] : m_stores) {
        if (knownId == id) {
            knownName = name;
            return;
        }
    }
    m_stores.append({id, name});
}

bool SampleStore::hasStore(const QString &id) const
{
    return std::any_of(m_stores.cbegin(), m_stores.cend(), [&id](const auto &known) { return known.first == id; });
}

QString SampleStore::storeNameOf(const QString &id) const
{
    for (const auto &[knownId, knownName] : m_stores) {
        if (knownId == id)
            return knownName;
    }
    return {};
}

QStringList SampleStore::storeIds() const
{
    QStringList ids;
    for (const auto &known : m_stores)
        ids.append(known.first);
    return ids;
}

void SampleStore::installAll()
{
    installHealth();
    installAuth();
    installOrders();
    installSampleAreas(*this);
}

void SampleStore::installHealth()
{
    route(QStringLiteral("GET"), QStringLiteral("/health"), &SampleStore::health);
}

void SampleStore::installAuth()
{
    route(QStringLiteral("POST"), QStringLiteral("/auth/login"), &SampleStore::login);
    route(QStringLiteral("GET"), QStringLiteral("/auth/me"), &SampleStore::me);
    route(QStringLiteral("GET"), QStringLiteral("/auth/permissions"), &SampleStore::permissions);
    route(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), &SampleStore::refresh);
    route(QStringLiteral("POST"), QStringLiteral("/auth/logout"), &SampleStore::logout);
    route(QStringLiteral("POST"), QStringLiteral("/auth/logout-all"), &SampleStore::logoutAll);
}

void SampleStore::installOrders()
{
    installOrdersArea(*this);
}

// Registers a member function as a handler, or does nothing without a server. The server may
// outlive the store, so the handler holds a QPointer and answers 503 once the store is gone
// instead of calling into a destroyed object.
void SampleStore::route(const QString &method, const QString &pattern, Member member)
{
    if (!m_server)
        return;
    QPointer<SampleStore> self(this);
    m_server->on(method, pattern, [self, member](const RecordedRequest &request) {
        if (!self)
            return Reply::refusal(503, QStringLiteral("SAMPLE_STORE_GONE"),
                                  {QStringLiteral("Quán mẫu đã đóng."), QStringLiteral("The sample store has closed.")});
        return (self.data()->*member)(request);
    });
}

// The same guard for handlers from other areas. They may hold a plain pointer to the store,
// because the check here runs before each call.
void SampleStore::on(const QString &method, const QString &pattern,
                     std::function<Reply(const RecordedRequest &)> handler)
{
    if (!m_server)
        return;
    QPointer<SampleStore> self(this);
    m_server->on(method, pattern, [self, handler = std::move(handler)](const RecordedRequest &request) {
        if (!self)
            return Reply::refusal(503, QStringLiteral("SAMPLE_STORE_GONE"),
                                  {QStringLiteral("Quán mẫu đã đóng."), QStringLiteral("The sample store has closed.")});
        return handler(request);
    });
}

Reply SampleStore::unauthorized()
{
    return Reply::refusal(401, QStringLiteral("UNAUTHORIZED"),
                          {QStringLiteral("Bạn cần đăng nhập."), QStringLiteral("Sign-in required")});
}

// Digests are made anew from the password whenever an account is added, and the sessions file does
// not hold them, so changing the iteration count leaves no old data behind.
QByteArray SampleStore::digestOf(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              kDigestIterations, 32);
}

// The email, compared without case, is the key: adding a known address replaces the whole record,
// password included. Sessions refer to accounts by email, so open ones carry on with the new
// record.
void SampleStore::addAccount(const Account &account, const QString &password)
{
    StoredAccount stored;
    stored.account = account;
    // A fresh salt per account gives different digests even though the sample accounts share a
    // password.
    stored.salt = TokenSigner::randomBytes(16);
    stored.digest = digestOf(password, stored.salt);
    for (StoredAccount &existing : m_accounts) {
        if (existing.account.email.compare(account.email, Qt::CaseInsensitive) == 0) {
            existing = stored;
            return;
        }
    }
    m_accounts.append(stored);
}

// As in login(), an unknown address still costs one digest before the answer is false.
bool SampleStore::passwordMatches(const QString &email, const QString &password) const
{
    const StoredAccount *stored = storedAccount(email);
    const QByteArray salt = stored ? stored->salt : QByteArray(16, '\0');
    const QByteArray digest = digestOf(password, salt);
    return stored && TokenSigner::sameBytes(digest, stored->digest);
}

// Returns false for an unknown address. Sessions that are already open stay open; ending them
// takes a separate call.
bool SampleStore::setPassword(const QString &email, const QString &password)
{
    for (StoredAccount &stored : m_accounts) {
        if (stored.account.email.compare(email, Qt::CaseInsensitive) == 0) {
            stored.salt = TokenSigner::randomBytes(16);
            stored.digest = digestOf(password, stored.salt);
            return true;
        }
    }
    return false;
}

// The pointer leads into m_accounts and holds only until an account is added or removed.
const SampleStore::StoredAccount *SampleStore::storedAccount(const QString &email) const
{
    for (const StoredAccount &stored : m_accounts) {
        if (stored.account.email.compare(email, Qt::CaseInsensitive) == 0)
            return &stored;
    }
    return nullptr;
}

// Changes made through this pointer count from the next request on, because accountOf() reads the
// stored account each time. Changing the email would cut the account off from its open sessions,
// which find it by that address.
SampleStore::Account *SampleStore::account(const QString &email)
{
    for (StoredAccount &stored : m_accounts) {
        if (stored.account.email.compare(email, Qt::CaseInsensitive) == 0)
            return &stored.account;
    }
    return nullptr;
}

SampleStore::Account *SampleStore::accountById(const QString &id)
{
    for (StoredAccount &stored : m_accounts) {
        if (stored.account.id == id)
            return &stored.account;
    }
    return nullptr;
}

// Shared by the sign-in reply and /auth/me. Permissions are not part of it, so each caller adds
// them.
QJsonObject SampleStore::userJson(const Account &account)
{
    return QJsonObject{
        {QStringLiteral("id"), account.id},
        {QStringLiteral("store_id"), account.storeId},
        {QStringLiteral("full_name"), account.fullName},
        {QStringLiteral("email"), account.email},
        {QStringLiteral("role"), account.role},
        {QStringLiteral("must_change_password"), account.mustChangePassword},
        {QStringLiteral("terms_required"), account.termsRequired},
    };
}

// Of these claims accountOf() reads only sid and exp. Role and store come from the stored account,
// so a changed role takes effect without a new token.
QString SampleStore::accessTokenFor(const Account &account, const QString &sessionId) const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return m_signer.sign(QJsonObject{
        {QStringLiteral("sub"), account.id},
        {QStringLiteral("role"), account.role},
        {QStringLiteral("store_id"), account.storeId},
        {QStringLiteral("sid"), sessionId},
        {QStringLiteral("iat"), now},
        {QStringLiteral("exp"), now + m_accessLifetime},
        {QStringLiteral("must_change_password"), account.mustChangePassword},
        {QStringLiteral("terms_required"), account.termsRequired},
    });
}

SampleStore::TokenPair SampleStore::startSession(const Account &account)
{
    const QString sessionId = newOpaqueToken();
    Session session;
    session.email = account.email;
    const QString refreshToken = newOpaqueToken();
    // The index and the sessions file work with the digest only. The plain token stays in memory,
    // in session.current, where refresh() needs it to answer a retry.
    session.refreshDigest = refreshTokenDigest(refreshToken);
    session.current = TokenPair{accessTokenFor(account, sessionId), refreshToken};
    m_refreshIndex.insert(session.refreshDigest, sessionId);
    m_sessions.insert(sessionId, session);
    saveSessions();
    return session.current;
}

// Starts a session without asking for a password; an unknown address gives an empty pair.
SampleStore::TokenPair SampleStore::issueTokens(const QString &email)
{
    const StoredAccount *stored = storedAccount(email);
    if (!stored)
        return {};
    return startSession(stored->account);
}

void SampleStore::removeAccount(const QString &email)
{
    m_accounts.removeIf([&email](const StoredAccount &stored) {
        return stored.account.email.compare(email, Qt::CaseInsensitive) == 0;
    });
    // The sessions go with the account, and each takes its index entry along, or a later refresh
    // would find a digest whose session no longer exists.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->email.compare(email, Qt::CaseInsensitive) == 0) {
            m_refreshIndex.remove(it->refreshDigest);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    saveSessions();
}

// Access tokens already handed out stop working at once, because accountOf() wants a live session.
// The accounts themselves stay.
void SampleStore::revokeAllSessions()
{
    m_sessions.clear();
    m_refreshIndex.clear();
    m_rotated.clear();
    saveSessions();
}

// Call this once the accounts exist: a kept session whose email has no account is dropped, and the
// closing save then removes it from the file as well.
void SampleStore::keepSessionsIn(const QString &path)
{
    m_sessionFile = path;
    const std::optional<QList<KeptSession>> read = readSessionFile(path);
    if (!read) {
        // Writing the sessions of this run over it would lose whatever it
        // held without a word; it is kept beside, and the run starts with
        // nobody signed in.
        const QString aside = setSessionFileAside(path, now());
        if (aside.isEmpty()) {
            qCWarning(lcStandIn, "[standin] the sessions file %s does not read and cannot be moved aside; it is left "
                      "as it is and this run's sessions end with it", qPrintable(path));
            // Clearing the path turns saveSessions() off, so the file that could not be moved is
            // not overwritten.
            m_sessionFile.clear();
            return;
        }
        qCWarning(lcStandIn, "[standin] the sessions file %s does not read; kept as %s, starting without sessions",
                  qPrintable(path), qPrintable(aside));
    }
    for (const KeptSession &kept : read.value_or(QList<KeptSession>())) {
        if (!storedAccount(kept.email))
            continue;
        // Only the digest was kept, so current stays empty until the first refresh fills it.
        // m_rotated is not kept either, so an exchange made before a restart cannot be retried
        // after it.
        Session session;
        session.email = kept.email;
        session.refreshDigest = kept.refreshDigest;
        m_sessions.insert(kept.id, session);
        m_refreshIndex.insert(kept.refreshDigest, kept.id);
    }
    saveSessions();
}

// Writes the complete list each time. Without a path the sessions live in memory only, and a
// failed write is logged while the sessions go on.
void SampleStore::saveSessions() const
{
    if (m_sessionFile.isEmpty())
        return;
    QList<KeptSession> kept;
    for (auto it = m_sessions.constBegin(); it != m_sessions.constEnd(); ++it)
        kept.append(KeptSession{it.key(), it->email, it->refreshDigest});
    if (!writeSessionFile(m_sessionFile, kept))
        qCWarning(lcStandIn, "[standin] cannot write the sessions file %s", qPrintable(m_sessionFile));
}

// Resolves the bearer token step by step: signature, expiry, session, account. A failure at one of
// them gives an empty result, which the routes answer with 401.
std::optional<SampleStore::Account> SampleStore::accountOf(const RecordedRequest &request) const
{
    const QString token = request.bearerToken();
    if (token.isEmpty())
        return std::nullopt;
    const std::optional<QJsonObject> claims = m_signer.verify(token);
    if (!claims)
        return std::nullopt;
    // The expiry second itself no longer counts: a token with exp 1000 works at 999 and fails at
    // 1000. A missing exp reads as 0 and fails too.
    if (claims->value(QStringLiteral("exp")).toInteger() <= QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    // This lookup is what makes a logout take effect before the token's own expiry.
    const auto session = m_sessions.constFind(claims->value(QStringLiteral("sid")).toString());
    if (session == m_sessions.constEnd())
        return std::nullopt;
    const StoredAccount *stored = storedAccount(session->email);
    if (!stored)
        return std::nullopt;
    // Returned as a copy, so a handler can keep using it while the stored account changes.
    return stored->account;
}

QJsonObject SampleStore::loginReply(const Account &account, const TokenPair &tokens) const
{
    return QJsonObject{
        {QStringLiteral("access_token"), tokens.accessToken},
        {QStringLiteral("refresh_token"), tokens.refreshToken},
        {QStringLiteral("staff"), userJson(account)},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(account.permissions)},
    };
}

// A missing fixture gives a null value and a warning. Content that is not an object is returned as
// an array, which is empty when the text does not parse.
QJsonValue SampleStore::fixture(const QString &name)
{
    initStandInResources();
    QFile file(QStringLiteral(":/standin/fixtures/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStandIn, "[standin] no fixture named %s", qPrintable(name));
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

Reply SampleStore::health(const RecordedRequest &)
{
    return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
}

Reply SampleStore::login(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    const QJsonValue email = body.value(QStringLiteral("email"));
    const QJsonValue password = body.value(QStringLiteral("password"));
    // Only the type is checked here; empty strings go on to the digest comparison.
    if (!email.isString() || !password.isString())
        return validationError({QStringLiteral("Cần nhập email và mật khẩu."),
                                QStringLiteral("email and password are required")});
    const StoredAccount *stored = storedAccount(email.toString());
    // The digest is worked out even for an unknown address, so both failures
    // take the same time.
    const QByteArray salt = stored ? stored->salt : QByteArray(16, '\0');
    const QByteArray digest = digestOf(password.toString(), salt);
    if (!stored || !TokenSigner::sameBytes(digest, stored->digest)) {
        qCDebug(lcStandIn, "[standin] sign-in refused");
        return Reply::refusal(401, QStringLiteral("INVALID_CREDENTIALS"),
                              {QStringLiteral("Email hoặc mật khẩu không đúng."),
                               QStringLiteral("Incorrect email or password")});
    }
    // Each sign-in adds a session of its own, so one account can be signed in from several places
    // at once.
    return Reply::json(loginReply(stored->account, startSession(stored->account)));
}

Reply SampleStore::me(const RecordedRequest &request)
{
    const std::optional<Account> account = accountOf(request);
    if (!account)
        return unauthorized();
    QJsonObject body = userJson(*account);
    body.insert(QStringLiteral("permissions"), QJsonArray::fromStringList(account->permissions));
    return Reply::json(body);
}

Reply SampleStore::permissions(const RecordedRequest &request)
{
    const std::optional<Account> account = accountOf(request);
    if (!account)
        return unauthorized();
    return Reply::json(QJsonObject{
        {QStringLiteral("permissions"), QJsonArray::fromStringList(account->permissions)}});
}

// Exchanges a refresh token for a new pair within the same session. Each token works once; only a
// retry that repeats the same client_request_id gets an answer again.
Reply SampleStore::refresh(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    const QJsonValue token = body.value(QStringLiteral("refresh_token"));
    if (!token.isString() || token.toString().isEmpty())
        return validationError({QStringLiteral("Cần có refresh_token."), QStringLiteral("refresh_token is required")});
    const QString refreshDigest = refreshTokenDigest(token.toString());
    const QString clientRequestId = body.value(QStringLiteral("client_request_id")).toString();

    const auto known = m_refreshIndex.constFind(refreshDigest);
    if (known == m_refreshIndex.constEnd()) {
        // A retry of an exchange that already happened gets that exchange's
        // answer instead of ending the session.
        const auto rotation = m_rotated.constFind(refreshDigest);
        // If token A was exchanged with id "r1" and the reply got lost, sending A with "r1" again
        // returns the session's current pair; another id, or none, gets 401. The session must
        // still be open, because entries in m_rotated outlive a logout.
        if (rotation != m_rotated.constEnd() && !clientRequestId.isEmpty()
            && rotation->clientRequestId == clientRequestId && m_sessions.contains(rotation->sessionId)) {
            const TokenPair pair = m_sessions.value(rotation->sessionId).current;
            return Reply::json(QJsonObject{{QStringLiteral("access_token"), pair.accessToken},
                                           {QStringLiteral("refresh_token"), pair.refreshToken}});
        }
        return Reply::refusal(401, QStringLiteral("SESSION_REVOKED"),
                              {QStringLiteral("Phiên đăng nhập này đã kết thúc."),
                               QStringLiteral("This session has ended")});
    }

    // Copied out first, because removing the index entry below invalidates the iterator.
    const QString sessionId = known.value();
    // operator[] would create an empty session for an unknown id, so this relies on each index
    // entry having its session.
    Session &session = m_sessions[sessionId];
    const StoredAccount *stored = storedAccount(session.email);
    // The account behind the session is gone, so the session and its index entry are dropped
    // together.
    if (!stored) {
        m_sessions.remove(sessionId);
        m_refreshIndex.remove(refreshDigest);
        saveSessions();
        return Reply::refusal(401, QStringLiteral("SESSION_REVOKED"),
                              {QStringLiteral("Phiên đăng nhập này đã kết thúc."),
                               QStringLiteral("This session has ended")});
    }
    m_refreshIndex.remove(refreshDigest);
    // Recorded with the request id so that the retry branch above can recognise the spent token
    // later.
    m_rotated.insert(refreshDigest, Rotation{clientRequestId, sessionId});
    const QString nextToken = newOpaqueToken();
    session.refreshDigest = refreshTokenDigest(nextToken);
    // The session id stays the same, so an access token issued before the exchange goes on working
    // until it expires.
    session.current = TokenPair{accessTokenFor(stored->account, sessionId), nextToken};
    m_refreshIndex.insert(session.refreshDigest, sessionId);
    saveSessions();
    return Reply::json(QJsonObject{{QStringLiteral("access_token"), session.current.accessToken},
                                   {QStringLiteral("refresh_token"), session.current.refreshToken}});
}

// Needs only the refresh token, not a bearer token. take() gives an empty id for an unknown token,
// so a second logout changes nothing and still answers ok.
Reply SampleStore::logout(const RecordedRequest &request)
{
    const QString refreshToken = request.jsonObject().value(QStringLiteral("refresh_token")).toString();
    const QString sessionId = m_refreshIndex.take(refreshTokenDigest(refreshToken));
    if (!sessionId.isEmpty()) {
        m_sessions.remove(sessionId);
        saveSessions();
    }
    return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

// Ends all sessions of the caller's account, the one making this request included, so the access
// token used here fails on the next call.
Reply SampleStore::logoutAll(const RecordedRequest &request)
{
    const std::optional<Account> account = accountOf(request);
    if (!account)
        return unauthorized();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->email.compare(account->email, Qt::CaseInsensitive) == 0) {
            m_refreshIndex.remove(it->refreshDigest);
            // erase() hands back the next position; advancing as well would skip a session.
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    saveSessions();
    return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

}  // namespace quoven::standin
