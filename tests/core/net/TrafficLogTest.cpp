/*
 * Signs in and verifies an e-mail address against a scripted server while network logging is
 * captured, then searches the captured text for values that must not be there. The server replies
 * are set up first, the capture covers both requests, and the joined lines are checked after it
 * stops. A separate table runs the field-name rule on its own, so a wrong mask can be traced to
 * the name that caused it.
 */
#include "core/net/NetLog.h"
#include "core/net/NetTestKit.h"
#include "core/net/Redaction.h"
#include "support/TestRegistry.h"
#include "support/TrafficCapture.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

class TrafficLogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls slots in declaration order, so this looks at the category before a
    // TrafficCapture in this class has been created.
    void isOffUnlessSwitchedOn() { QVERIFY(!lcNetTraffic().isDebugEnabled()); }

    // A sign-in written to the development log: no password, no token, no
    // Authorization value, neither from the request nor from the reply.
    void loginIsRedacted()
    {
        NetFixture f;
        // Tokens are stored before the request so that an Authorization header goes out; its
        // masked form is looked for below.
        f.storeTokens(QStringLiteral("access-secret-1"), QStringLiteral("refresh-secret-1"));
        f.server.on(QStringLiteral("POST"), QStringLiteral("/auth/login"),
                    Reply::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-secret-2")},
                                            {QStringLiteral("refresh_token"), QStringLiteral("refresh-secret-2")},
                                            {QStringLiteral("staff"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")}}}})
                        .withHeader("Set-Cookie", "sid=cookie-secret"));
        // An error reply sends the second exchange down the failure path, whose body is logged
        // too.
        f.server.on(QStringLiteral("POST"), QStringLiteral("/auth/verify-email"),
                    Reply::error(400, QStringLiteral("OTP_INVALID"), QStringLiteral("Mã sai")));

        TrafficCapture traffic;
        settle(f.client()->post(QStringLiteral("/auth/login"),
                                QJsonObject{{QStringLiteral("email"), QStringLiteral("chu@quan.vn")},
                                            {QStringLiteral("password"), QStringLiteral("Mat-khau-bi-mat")}}));
        // The query string is a third place a secret can travel, besides headers and JSON bodies.
        RequestOptions withOtp;
        withOtp.query = {{QStringLiteral("otp"), QStringLiteral("111222")}};
        // Only completion is checked, since the scripted answer is a 400.
        Pending<ApiReply> code(f.client()->post(
            QStringLiteral("/auth/verify-email"),
            QJsonObject{{QStringLiteral("code"), QStringLiteral("482913")}, {QStringLiteral("national_id"), QStringLiteral("079123456789")}},
            withOtp));
        QVERIFY(code.waitDone());
        traffic.stop();

        const QStringList lines = TrafficCapture::lines();
        const QString log = lines.join(u'\n');
        // Without this check an empty log would pass each "does not contain" test below.
        QVERIFY2(!lines.isEmpty(), "nothing was logged");
        // The secret doubles as the failure message, so a failing run names the value that leaked.
        for (const char *secret : {"Mat-khau-bi-mat", "access-secret-1", "access-secret-2", "refresh-secret-2",
                                   "cookie-secret", "482913", "079123456789", "111222"})
            QVERIFY2(!log.contains(QLatin1String(secret)), secret);
        QVERIFY(log.contains(QStringLiteral("Authorization: ***")));
        // The field name stays and only its value is masked; the match also expects compact JSON,
        // with no space after the colon.
        QVERIFY(log.contains(QStringLiteral("\"password\":\"***\"")));
        QVERIFY(log.contains(QStringLiteral("chu@quan.vn")));
        // The server's error code stays readable.
        QVERIFY(log.contains(QStringLiteral("OTP_INVALID")));
    }

    void secretFieldNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        // Snake case and camel case must both match, as in new_password and currentPassword.
        for (const char *name : {"password", "new_password", "currentPassword", "refresh_token", "id_token", "otp_code",
                                 "code", "checksum_key", "api_key", "client_secret", "national_id", "pin", "client_id", "clientId"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Near misses that a plain substring search would mask: "shipping" contains "pin",
        // "footprint_size" contains "otp", and "client_request_id" has both words of client_id but
        // not side by side.
        for (const char *name : {"email", "store_id", "full_name", "client_request_id", "shipping", "footprint_size"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void secretFieldNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(isSecretField(name), secret);
    }
};

QUOVEN_TEST(TrafficLogTest)
#include "TrafficLogTest.moc"
