#pragma once

#include "RecordedRequest.h"
#include "Reply.h"
#include "TokenSigner.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace quoven::standin {

class StandInServer;

// A small demo store served by a StandInServer: one owner account, a store,
// tables, menu, orders and staff from the fixtures (":/standin/fixtures/"),
// and real sign-in with rotating tokens. Each area installs its routes with
// its own install… method; the handlers are members, so a new area is a new
// install method plus its handlers.
class SampleStore : public QObject {
    Q_OBJECT

public:
    struct Account {
        QString id;
        QString email;
        QString fullName;
        QString role;  // "OWNER", "MANAGER" …
        QString storeId;
        bool mustChangePassword = false;
        bool termsRequired = false;
        QStringList permissions;
    };
    struct TokenPair {
        QString accessToken;
        QString refreshToken;
    };

    static QString ownerEmail();
    static QString storeId();
    static QString storeName();
    // A second owner, whose store is new: nothing of its set-up is done.
    // Signs in with the same password as the demo owner.
    static QString newStoreOwnerEmail();
    static QString newStoreId();
    static QString newStoreName();
    // The demo store's manager: role MANAGER with "orders", "orders.history",
    // "tables", "reports", "hr.read", "hr.operate", "tickets" and
    // "tasks.manage", never "hr.write" (tests that need less set its
    // permissions through account()). Signs in with the demo owner's
    // password; owner-only routes refuse it with 403.
    static QString managerEmail();

    // The owner's password comes from the caller (a test, or the program's
    // settings); it is kept only as a salted PBKDF2 digest.
    SampleStore(StandInServer &server, const QString &ownerPassword, QObject *parent = nullptr);

    void installAll();
    // The server the store answers on (none once it is gone).
    StandInServer *server() const { return m_server; }
    // The moment the store stamps on what it makes now (a top-up link's
    // expiry): the real now, unless a test hands it its virtual clock so
    // that what the app counts down from it is exact.
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTimeUtc(); }
    void setNowSource(std::function<QDateTime()> now) { m_now = std::move(now); }
    void installHealth();
    void installAuth();
    void installOrders();

    // Registers a handler of an area kept in its own file (SampleAreas.h);
    // it answers 503 once the store is gone.
    void on(const QString &method, const QString &pattern,
            std::function<Reply(const RecordedRequest &)> handler);

    void addAccount(const Account &account, const QString &password);
    // Whether `password` is the account's (worked out the same way for an
    // unknown address); and a new one for it, kept as a digest.
    bool passwordMatches(const QString &email, const QString &password) const;
    bool setPassword(const QString &email, const QString &password);
    // For tests that change an account (flags, permissions) between requests.
    Account *account(const QString &email);
    // The same by the account's id; none for an id no login has.
    Account *accountById(const QString &id);
    // The login is gone: its sessions end and its password no longer works.
    void removeAccount(const QString &email);

    // The stores the sample knows by id: the demo store and those that
    // sign-ups created during the run. A new store has a name and nothing
    // else (no Wi-Fi, no location), so it counts as not set up yet.
    void addStore(const QString &id, const QString &name);
    bool hasStore(const QString &id) const;
    // The store's name; "" for an unknown id.
    QString storeNameOf(const QString &id) const;
    QStringList storeIds() const;

    // A signed-in session without a request, for tests that start signed in.
    TokenPair issueTokens(const QString &email);
    // Ends every session: their access and refresh tokens stop working.
    void revokeAllSessions();
    // Keeps the sessions in a file of their own from now on, after taking
    // up those a previous run left there (of accounts this store knows), so
    // that the program's restart signs nobody out. Tests leave it off.
    void keepSessionsIn(const QString &path);
    // Seconds an access token stays valid (15 minutes unless changed).
    void setAccessTokenLifetime(qint64 seconds) { m_accessLifetime = seconds; }

    // The account behind a request's bearer token; none when the token is
    // missing, not issued by this store, expired or of an ended session.
    std::optional<Account> accountOf(const RecordedRequest &request) const;

    // A fixture document, "orders" for ":/standin/fixtures/orders.json".
    static QJsonValue fixture(const QString &name);

    static QJsonObject userJson(const Account &account);

    // 401 {"error":{"code":"UNAUTHORIZED"}} when the request has no valid
    // bearer token.
    static Reply unauthorized();

protected:
    using Member = Reply (SampleStore::*)(const RecordedRequest &);
    // Registers a member handler; it answers 503 once the store is gone.
    void route(const QString &method, const QString &pattern, Member member);

    Reply health(const RecordedRequest &request);
    Reply login(const RecordedRequest &request);
    Reply me(const RecordedRequest &request);
    Reply permissions(const RecordedRequest &request);
    Reply refresh(const RecordedRequest &request);
    Reply logout(const RecordedRequest &request);
    Reply logoutAll(const RecordedRequest &request);

private:
    struct StoredAccount {
        Account account;
        QByteArray salt;
        QByteArray digest;
    };
    struct Session {
        QString email;
        // The current refresh token's SHA-256: the index and the sessions
        // file hold only this.
        QString refreshDigest;
        TokenPair current;  // empty for a session taken up from the file
    };
    // A refresh token already exchanged, kept so that a retry of the same
    // exchange (same client_request_id) gets the same answer.
    struct Rotation {
        QString clientRequestId;
        QString sessionId;
    };

    static QByteArray digestOf(const QString &password, const QByteArray &salt);
    const StoredAccount *storedAccount(const QString &email) const;
    QString accessTokenFor(const Account &account, const QString &sessionId) const;
    TokenPair startSession(const Account &account);
    QJsonObject loginReply(const Account &account, const TokenPair &tokens) const;
    void saveSessions() const;

    QPointer<StandInServer> m_server;
    std::function<QDateTime()> m_now;
    TokenSigner m_signer;
    QList<StoredAccount> m_accounts;
    QList<std::pair<QString, QString>> m_stores;  // id, name; the demo store first
    QHash<QString, Session> m_sessions;        // by session id
    QHash<QString, QString> m_refreshIndex;    // refresh token digest -> session id
    QHash<QString, Rotation> m_rotated;        // exchanged refresh token digest -> rotation
    QString m_sessionFile;                     // none: sessions end with the run
    qint64 m_accessLifetime = 15 * 60;
};

}  // namespace quoven::standin
