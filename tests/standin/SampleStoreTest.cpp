#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleSignUpArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/StandInServer.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimeZone>
#include <memory>

using namespace quoven::standin;
using namespace quoven::standin::test;

namespace {
// Shared by the stores made here, so login() still works after a restart, and the second store in
// the "foreign" row differs by its key rather than by its password.
const QString kPassword = QStringLiteral("test-pass-9");

// Decodes the middle part of a token without looking at the signature. A token without exactly
// three parts, such as "a.b", gives an empty object, and so does a payload that is not a JSON
// object; the claim checks then fail on missing values.
QJsonObject payloadOf(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return {};
    // The token's parts carry no '=' padding; fromBase64 decodes them without it.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding)).object();
}
}  // namespace

class SampleStoreTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    // Declared before the store, so that the store, which is built on this server, is destroyed
    // first even if cleanup() did not run.
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<SampleStore> m_store;

    // Waits for the answer before returning, so a test can look at the store or the sessions file
    // straight afterwards. It needs a live m_server: do not call it between a reset and the next
    // init().
    Answer post(const QString &path, const QJsonObject &body, const QString &bearer = {})
    {
        return awaitAnswer(m_network.post(jsonRequest(m_server->url(path), bearer), jsonBytes(body)));
    }
    Answer get(const QString &path, const QString &bearer = {})
    {
        return awaitAnswer(m_network.get(jsonRequest(m_server->url(path), bearer)));
    }
    // Opens a new session at each call, even for the same account; the restart test signs in twice
    // and ends just one of the two.
    Answer login()
    {
        return post(QStringLiteral("/auth/login"), {{QStringLiteral("email"), SampleStore::ownerEmail()},
                                                    {QStringLiteral("password"), kPassword}});
    }

private slots:
    // Also called by hand in the restart tests, after both objects were reset. The server has to
    // exist before the store that is built on it, and the store answers no route until
    // installAll().
    void init()
    {
        m_server = std::make_unique<StandInServer>();
        QVERIFY(m_server->listen());
        m_store = std::make_unique<SampleStore>(*m_server, kPassword);
        m_store->installAll();
    }

    void cleanup()
    {
        // The reverse of init(): the store goes while the server it was given still exists.
        m_store.reset();
        m_server.reset();
    }

    void health()
    {
        // Compares the whole object, so an extra field fails as well as a missing one.
        QCOMPARE(get(QStringLiteral("/health")).json(), QJsonObject({{QStringLiteral("status"), QStringLiteral("ok")}}));
    }

    // The account is described twice, in the staff object of the body and in the claims of the
    // access token, and both have to name the same id, role and store.
    void loginSucceedsWithSignedTokens()
    {
        const Answer answer = login();
        QCOMPARE(answer.status, 200);
        const QJsonObject body = answer.json();
        const QJsonObject staff = body.value(QStringLiteral("staff")).toObject();
        QCOMPARE(staff.value(QStringLiteral("id")).toString(), QStringLiteral("acc-owner-1"));
        QCOMPARE(staff.value(QStringLiteral("role")).toString(), QStringLiteral("OWNER"));
        QCOMPARE(staff.value(QStringLiteral("store_id")).toString(), SampleStore::storeId());
        QCOMPARE(staff.value(QStringLiteral("email")).toString(), SampleStore::ownerEmail());
        QVERIFY(body.value(QStringLiteral("permissions")).toArray().contains(QStringLiteral("orders")));
        QVERIFY(!body.value(QStringLiteral("refresh_token")).toString().isEmpty());

        const QString access = body.value(QStringLiteral("access_token")).toString();
        // Token parts are base64url without padding, so a '=' here would mean that a part was
        // encoded with the default options.
        QVERIFY(!access.contains(QLatin1Char('=')));
        const QJsonObject claims = payloadOf(access);
        QCOMPARE(claims.value(QStringLiteral("sub")).toString(), QStringLiteral("acc-owner-1"));
        QCOMPARE(claims.value(QStringLiteral("role")).toString(), QStringLiteral("OWNER"));
        QCOMPARE(claims.value(QStringLiteral("store_id")).toString(), SampleStore::storeId());
        // Both sides are seconds since the epoch. The comparison is strict: a token that expires
        // in the current second would fail.
        QVERIFY(claims.value(QStringLiteral("exp")).toInteger() > QDateTime::currentSecsSinceEpoch());
        // Compared as a JSON value and not through toBool(), which would turn a missing claim into
        // false and let the test pass without it.
        QCOMPARE(claims.value(QStringLiteral("must_change_password")), QJsonValue(false));
        QCOMPARE(claims.value(QStringLiteral("terms_required")), QJsonValue(false));
    }

    // A wrong password and an unknown email must give the same status and code, so the answer does
    // not tell whether an address has an account. A missing password is another matter: the
    // request itself is incomplete, hence 400 even though the email is a good one.
    void loginFailures_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        QTest::newRow("wrong password") << QJsonObject{{QStringLiteral("email"), SampleStore::ownerEmail()},
                                                       {QStringLiteral("password"), QStringLiteral("nope")}}
                                        << 401 << QStringLiteral("INVALID_CREDENTIALS");
        QTest::newRow("unknown email") << QJsonObject{{QStringLiteral("email"), QStringLiteral("x@demo.local")},
                                                      {QStringLiteral("password"), kPassword}}
                                       << 401 << QStringLiteral("INVALID_CREDENTIALS");
        QTest::newRow("no password") << QJsonObject{{QStringLiteral("email"), SampleStore::ownerEmail()}} << 400
                                     << QStringLiteral("VALIDATION_ERROR");
    }

    void loginFailures()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const Answer answer = post(QStringLiteral("/auth/login"), body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.errorCode(), code);
        // A refusal must not carry a token beside its error code.
        QVERIFY(!answer.json().contains(QStringLiteral("access_token")));
    }

    // The kind says how the bearer of a real sign-in is spoiled before /auth/me is asked. "valid"
    // matches no branch in the test, so its bearer goes out as it was issued and shows that the
    // other rows fail for their own reason.
    void meNeedsAValidBearer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("valid") << QStringLiteral("valid") << 200;
        QTest::newRow("none") << QStringLiteral("none") << 401;
        QTest::newRow("tampered payload") << QStringLiteral("tampered") << 401;
        QTest::newRow("other run's key") << QStringLiteral("foreign") << 401;
        QTest::newRow("expired") << QStringLiteral("expired") << 401;
        QTest::newRow("after logout") << QStringLiteral("logged out") << 401;
    }

    void meNeedsAValidBearer()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);

        // Has to come before login(): the token must be issued under the negative lifetime to be
        // past its expiry by the time it is used.
        if (kind == QLatin1String("expired"))
            m_store->setAccessTokenLifetime(-1);
        const QJsonObject session = login().json();
        QString bearer = session.value(QStringLiteral("access_token")).toString();
        if (kind == QLatin1String("none")) {
            bearer.clear();
        } else if (kind == QLatin1String("tampered")) {
            // Keeps the header and the signature and swaps in a payload with another role. The
            // signature then no longer matches what it signed.
            QList<QByteArray> parts = bearer.toLatin1().split('.');
            QJsonObject claims = payloadOf(bearer);
            claims.insert(QStringLiteral("role"), QStringLiteral("MANAGER"));
            // Encoded the way the store does it, unpadded base64url, so that the changed claim is
            // what gets refused and not a malformed part.
            parts[1] = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(
                QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            bearer = QString::fromLatin1(parts.join('.'));
        } else if (kind == QLatin1String("foreign")) {
            // This server does not listen and its store installs no routes; it is there to sign a
            // token for the same email with its own key. The token is well formed and names a
            // known account, yet the store under test must refuse it.
            StandInServer other;
            SampleStore otherStore(other, kPassword);
            bearer = otherStore.issueTokens(SampleStore::ownerEmail()).accessToken;
        } else if (kind == QLatin1String("logged out")) {
            // Logout is given the refresh token, yet the access token of that session must stop
            // working too. Its signature and expiry are still good at this point, so checking
            // those two alone would not be enough to pass this row.
            QCOMPARE(post(QStringLiteral("/auth/logout"),
                          {{QStringLiteral("refresh_token"), session.value(QStringLiteral("refresh_token"))}})
                         .status,
                     200);
        }

        const Answer me = get(QStringLiteral("/auth/me"), bearer);
        QCOMPARE(me.status, status);
        if (status == 200) {
            QCOMPARE(me.json().value(QStringLiteral("id")).toString(), QStringLiteral("acc-owner-1"));
            QCOMPARE(me.json().value(QStringLiteral("role")).toString(), QStringLiteral("OWNER"));
            QVERIFY(me.json().value(QStringLiteral("permissions")).isArray());
            // The two routes must agree for the same bearer; a change to the permissions in one of
            // them has to reach the other.
            QCOMPARE(get(QStringLiteral("/auth/permissions"), bearer).json().value(QStringLiteral("permissions")),
                     me.json().value(QStringLiteral("permissions")));
        } else {
            QCOMPARE(me.errorCode(), QStringLiteral("UNAUTHORIZED"));
        }
    }

    // Walks one refresh token through its life: "r-1" trades the first token for a second, "r-1"
    // again returns that same pair, and "r-2" with the first token gets 401. The request id is
    // what separates a client repeating a request whose answer was lost from a second use of a
    // spent token.
    void refreshRotatesAndRejectsTheOldToken()
    {
        const QString first = login().json().value(QStringLiteral("refresh_token")).toString();
        const QJsonObject request{{QStringLiteral("refresh_token"), first},
                                  {QStringLiteral("client_request_id"), QStringLiteral("r-1")}};
        const Answer rotated = post(QStringLiteral("/auth/refresh"), request);
        QCOMPARE(rotated.status, 200);
        const QString second = rotated.json().value(QStringLiteral("refresh_token")).toString();
        const QString access = rotated.json().value(QStringLiteral("access_token")).toString();
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        // Asked before the spent token is sent again, while the session is still alive.
        QCOMPARE(get(QStringLiteral("/auth/me"), access).status, 200);

        // A retry of the same exchange gets the same pair...
        QCOMPARE(post(QStringLiteral("/auth/refresh"), request).json(), rotated.json());
        // ...anything else with the spent token ends the session.
        const Answer spent = post(QStringLiteral("/auth/refresh"),
                                  {{QStringLiteral("refresh_token"), first},
                                   {QStringLiteral("client_request_id"), QStringLiteral("r-2")}});
        QCOMPARE(spent.status, 401);
        QCOMPARE(spent.errorCode(), QStringLiteral("SESSION_REVOKED"));
    }

    // The program keeps its sessions in a file: after a restart (a new
    // server and store over the same file) a refresh token it issued still
    // answers, one that signed out does not, and the file holds no token.
    void aRestartKeepsTheSessions()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sessions.json"));
        // The file does not exist yet, which is a normal first start. Set before the sign-ins
        // below, so that both sessions go into it.
        m_store->keepSessionsIn(file);
        const QString kept = login().json().value(QStringLiteral("refresh_token")).toString();
        const QString ended = login().json().value(QStringLiteral("refresh_token")).toString();
        QCOMPARE(post(QStringLiteral("/auth/logout"), {{QStringLiteral("refresh_token"), ended}}).status, 200);

        // Read while the store is still alive: the file has to be up to date after each change,
        // not just when the store is destroyed.
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The email is looked for as well, because a file without the token proves little if it
        // holds no session at all.
        QVERIFY(!bytes.contains(kept.toLatin1()));
        QVERIFY(bytes.contains(SampleStore::ownerEmail().toLatin1()));
        // The mask leaves just the read bits of group and others, and both must be off; what the
        // owner may do is not compared.
        QCOMPARE(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions{});

        // The restart: the old store and its signing key are gone.
        m_store.reset();
        m_server.reset();
        init();
        // The new store starts without sessions and learns of the old ones through this call.
        m_store->keepSessionsIn(file);

        const Answer refreshed = post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), kept}});
        QCOMPARE(refreshed.status, 200);
        QCOMPARE(get(QStringLiteral("/auth/me"), refreshed.json().value(QStringLiteral("access_token")).toString())
                     .json()
                     .value(QStringLiteral("email"))
                     .toString(),
                 SampleStore::ownerEmail());
        // Signing out has to reach the file too, or the ended session would come back with the
        // restart.
        QCOMPARE(post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), ended}}).status, 401);

        // The rotated token is what the next restart knows.
        const QString next = refreshed.json().value(QStringLiteral("refresh_token")).toString();
        // A second restart, now with the refresh done since the first one in the file: "kept" was
        // spent by it and "next" took its place.
        m_store.reset();
        m_server.reset();
        init();
        m_store->keepSessionsIn(file);
        // The order matters: "next" is tried after the spent token was refused, so it also shows
        // that this refusal does not end the session.
        QCOMPARE(post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), kept}}).status, 401);
        QCOMPARE(post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), next}}).status, 200);
    }

    // A sessions file that does not read is not written over: it is said in
    // the log with its path, kept beside under another name (an earlier one
    // set aside stays as it was), and the run starts with nobody signed in,
    // issuing new sessions that the next start takes up again.
    void anUnreadableSessionsFileIsSetAside_data()
    {
        // The rows break at different depths: the JSON syntax, the outermost value, the "sessions"
        // value and one entry in the list. The last is a file that exists with zero bytes, which
        // counts as unreadable too.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"sessions\": [ {\"id\": \"s-1\", \"email\"");
        QTest::newRow("an array") << QByteArray("[{\"id\":\"s-1\"}]");
        QTest::newRow("sessions not a list") << QByteArray("{\"sessions\":{\"id\":\"s-1\"}}");
        QTest::newRow("a session not an object") << QByteArray("{\"sessions\":[\"s-1\"]}");
        QTest::newRow("empty") << QByteArray();
    }
    void anUnreadableSessionsFileIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sessions.json"));
        const QByteArray earlier("an earlier unreadable file");
        // Reports a short write as well as a failed open. The file is closed when the lambda
        // returns, so the store can read or rename it next.
        const auto write = [](const QString &path, const QByteArray &content) {
            QFile out(path);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        };
        // Two starts in the same second: both files are kept.
        m_store->setNowSource([] { return QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::utc()); });
        // The suffix is the fixed clock written out: 4 March 2025, 05:06:07 becomes
        // 20250304-050607. This name is taken beforehand to force the store to find another.
        const QString firstAside = file + QStringLiteral(".unreadable-20250304-050607");
        QVERIFY(write(firstAside, earlier));
        QVERIFY(write(file, bytes));

        // Has to be set up before the call that logs. It also fails the test if the warning does
        // not come. The path is escaped because characters such as the dot in "sessions.json" mean
        // something else in a pattern.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[standin\\] the sessions file ")
                                                + QRegularExpression::escape(file) + QStringLiteral(" does not read")));
        m_store->keepSessionsIn(file);

        // The plain name is occupied, so the file gets "-2" and must hold the same bytes as
        // before.
        QFile aside(firstAside + QStringLiteral("-2"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        QFile first(firstAside);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), earlier);

        // From here on the original path has to work as a new sessions file, which the restart
        // below proves.
        const QString token = login().json().value(QStringLiteral("refresh_token")).toString();
        QVERIFY(!token.isEmpty());
        m_store.reset();
        m_server.reset();
        init();
        m_store->keepSessionsIn(file);
        QCOMPARE(post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), token}}).status, 200);
        // The three are the new sessions file, the earlier one set aside and the "-2" one. A
        // fourth would mean that the second start rejected the file the first had written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    // Without a file (as in every other test) nothing outlives the store.
    void withoutAFileSessionsEndWithTheRun()
    {
        // The same steps as a restart but without keepSessionsIn(): the token was good a moment
        // ago, and the new store has no record of it.
        const QString token = login().json().value(QStringLiteral("refresh_token")).toString();
        m_store.reset();
        m_server.reset();
        init();
        QCOMPARE(post(QStringLiteral("/auth/refresh"), {{QStringLiteral("refresh_token"), token}}).status, 401);
    }

    void ordersAreScopedToTheSignedInStore()
    {
        // Taken straight from the store, since signing in is not what is tested here.
        const QString access = m_store->issueTokens(SampleStore::ownerEmail()).accessToken;
        const Answer pending =
            get(QStringLiteral("/stores/%1/orders?status=PENDING").arg(SampleStore::storeId()), access);
        QCOMPARE(pending.status, 200);
        const QJsonArray orders = pending.json().value(QStringLiteral("orders")).toArray();
        // Must come before the loop, which would pass on an empty list, and before orders.first()
        // below, which needs an element.
        QVERIFY(!orders.isEmpty());
        for (const QJsonValue &order : orders)
            QCOMPARE(order.toObject().value(QStringLiteral("status")).toString(), QStringLiteral("PENDING"));
        // The token is valid but belongs to another store, hence 403 and not 401.
        QCOMPARE(get(QStringLiteral("/stores/another/orders"), access).status, 403);
        const QJsonObject detail =
            get(QStringLiteral("/orders/%1").arg(orders.first().toObject().value(QStringLiteral("id")).toString()), access)
                .json();
        QVERIFY(!detail.value(QStringLiteral("items")).toArray().isEmpty());
        // The detail leaves out the id, so a caller has to remember the one it asked with.
        QVERIFY(!detail.contains(QStringLiteral("id")));
    }

    // Whatever the hour, the sample store has orders waiting to be taken:
    // the live board and the attention counts start from them.
    void pendingOrdersAtEveryHour_data()
    {
        QTest::addColumn<int>("storeMinute");
        // Minutes since midnight, spread over the day and close to both of its ends. For example 6
        // * 60 + 40 is 400, which the row name turns back into 06:40.
        for (int minute : {5, 30, 6 * 60 + 40, 9 * 60 + 10, 11 * 60 + 25, 14 * 60, 18 * 60 + 50, 23 * 60 + 55})
            QTest::addRow("%02d:%02d", minute / 60, minute % 60) << minute;
    }
    void pendingOrdersAtEveryHour()
    {
        QFETCH(int, storeMinute);
        // Store time at UTC+7, with the date fixed so that the result does not depend on when the
        // test runs. The 00:05 row is 17:05 on the day before in UTC, so mixing up the two dates
        // would show there.
        const QDateTime now(QDate(2026, 12, 17), QTime(storeMinute / 60, storeMinute % 60), QTimeZone(7 * 3600));
        const SampleOrdersData data = makeSampleOrders(now);
        qsizetype pending = 0;
        // The comparison counts as 0 or 1.
        for (const QJsonObject &order : data.orders)
            pending += order.value(QStringLiteral("status")).toString() == u"PENDING";
        QVERIFY2(pending >= 2, qPrintable(QString::number(pending)));
    }

    // Every sample order adds up: what the lines come to, less the discount,
    // plus the delivery fee, is the total.
    void sampleOrdersAddUp()
    {
        const SampleOrdersData *data = sampleOrdersOf(*m_store);
        QVERIFY(data && !data->orders.isEmpty());
        for (const QJsonObject &order : data->orders) {
            // The floor applies after the fee is added: a subtotal of 50 with 60 off and a fee of
            // 5 gives -5, so the total is 0.
            const double expected = std::max(0.0, order.value(QStringLiteral("subtotal")).toDouble()
                                                      - order.value(QStringLiteral("discount_amount")).toDouble()
                                                      + order.value(QStringLiteral("shipping_fee")).toDouble());
            // QCOMPARE allows doubles a tiny relative difference, so rounding in the sum does no
            // harm; an expected 0 still has to be met exactly.
            QCOMPARE(order.value(QStringLiteral("total_amount")).toDouble(), expected);
        }
    }

    // A store made by a sign-up has an id of its own and none of the demo
    // store's orders.
    void aSignedUpStoreIsItsOwn()
    {
        // With the email check off, the registration below makes the account at once and it can be
        // looked up right after the answer.
        setSampleEmailVerificationEnabled(*m_store, false);
        const Answer made = post(QStringLiteral("/auth/register"),
                                 {{QStringLiteral("email"), QStringLiteral("moi@example.test")},
                                  {QStringLiteral("password"), QStringLiteral("mat-khau-dai-9")},
                                  {QStringLiteral("store_name"), QStringLiteral("Quán Thử")},
                                  {QStringLiteral("owner_name"), QStringLiteral("Chủ Thử")},
                                  {QStringLiteral("phone"), QStringLiteral("0909000222")},
                                  {QStringLiteral("accepted_terms"), true},
                                  {QStringLiteral("accepted_privacy"), true}});
        QCOMPARE(made.status, 201);
        const SampleStore::Account *account = m_store->account(QStringLiteral("moi@example.test"));
        QVERIFY(account);
        // Both built-in store ids are ruled out, the demo store's and that of the ready-made new
        // store, so the id has to be one made for this sign-up.
        QVERIFY(account->storeId != SampleStore::newStoreId());
        QVERIFY(account->storeId != SampleStore::storeId());

        // The ready-made new store is held to the same rule as the one just signed up.
        for (const QString &email : {QStringLiteral("moi@example.test"), SampleStore::newStoreOwnerEmail()}) {
            const QString access = m_store->issueTokens(email).accessToken;
            const QString storeId = m_store->account(email)->storeId;
            const Answer orders = get(QStringLiteral("/stores/%1/orders").arg(storeId), access);
            // An empty store still answers 200 with an empty list; without this check an error
            // body, which has no "orders", would look the same.
            QCOMPARE(orders.status, 200);
            QVERIFY(orders.json().value(QStringLiteral("orders")).toArray().isEmpty());
            const Answer unpaid = get(QStringLiteral("/stores/%1/reports/unpaid-orders").arg(storeId), access);
            QVERIFY(unpaid.json().value(QStringLiteral("orders")).toArray().isEmpty());
        }
    }
};

QUOVEN_TEST(SampleStoreTest)
#include "SampleStoreTest.moc"
