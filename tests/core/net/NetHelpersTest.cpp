/*
 * Exercises the small helpers around the HTTP client, mostly through tables of input and expected
 * result: JSON text with kept key order, JWT claims, UUIDs, tunnel headers, path encoding and the
 * rules for the API base URL. The helpers are called directly and no request is sent. Two tests go
 * one step further and check that a helper's result survives in the client's settings or in the
 * final request URL.
 */
#include "core/net/ApiBaseUrl.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpTransport.h"
#include "core/net/Jwt.h"
#include "core/net/OrderedJson.h"
#include "core/net/UrlTools.h"
#include "core/net/Uuid.h"
#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace quoven;

namespace {

// JWT parts use the URL alphabet and carry no "=" padding, so test tokens are encoded the same
// way.
QString b64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

class NetHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void orderedObjectKeepsKeyOrderAndRealPoints_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // A whole double keeps its point, so 12.0 is not mistaken for the integer 12.
        QTest::newRow("whole") << 12.0 << QByteArray("12.0");
        QTest::newRow("negative whole") << -3.0 << QByteArray("-3.0");
        QTest::newRow("fraction") << 0.25 << QByteArray("0.25");
        // The exponent already marks this as a real number, so no ".0" is added.
        QTest::newRow("large") << 1e21 << QByteArray("1e+21");
        // JSON has no way to write infinity, so null takes its place.
        QTest::newRow("not finite") << qInf() << QByteArray("null");
    }
    void orderedObjectKeepsKeyOrderAndRealPoints()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(jsonRealText(value), text);
        // "z" comes before "a" to show that keys keep the order given and are not sorted. The
        // quote inside the second key is escaped, while the value texts are inserted as they are.
        QCOMPARE(orderedJsonObjectFromTexts({{QStringLiteral("z"), jsonRealText(value)},
                                             {QStringLiteral("a\"b"), QByteArray("true")}}),
                 QByteArray("{\"z\":") + text + QByteArray(",\"a\\\"b\":true}"));
        // This variant takes JSON values instead of ready texts, and an integer is written without
        // a point.
        QCOMPARE(orderedJsonObjectText({{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("x")}}),
                 QByteArray(R"({"b":1,"a":"x"})"));
    }

    void readJwtClaim_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("expected");

        const QString header = b64url(R"({"alg":"HS256"})");
        // 13 bytes: its base64 needs "==", which the token leaves out.
        const QString unpadded = b64url(R"({"sub":"abc"})");
        // Three parts are required, but the signature is not verified: "sig" is enough for the
        // claim to be read.
        QTest::newRow("three parts, unpadded payload") << header + u'.' + unpadded + QStringLiteral(".sig") << true << "abc";
        QTest::newRow("two parts") << header + u'.' + unpadded << false << "";
        QTest::newRow("four parts") << header + u'.' + unpadded + QStringLiteral(".a.b") << false << "";
        // The base64 is well formed here; it is the decoded bytes that are not valid UTF-8.
        QTest::newRow("payload not UTF-8") << header + u'.' + b64url("{\"sub\":\"\xff\xfe\"}") + QStringLiteral(".s")
                                           << false << "";
        QTest::newRow("payload not an object") << header + u'.' + b64url("[1,2]") + QStringLiteral(".s") << false << "";
        QTest::newRow("payload not base64") << header + QStringLiteral(".@@@@.s") << false << "";
        QTest::newRow("claim absent") << header + u'.' + b64url(R"({"iat":1})") + QStringLiteral(".s") << false << "";
        QTest::newRow("empty token") << QString() << false << "";
    }
    void readJwtClaim()
    {
        QFETCH(QString, token);
        QFETCH(bool, found);
        QFETCH(QString, expected);
        // Qualified because this test slot has the same name and would hide the free function.
        const std::optional<QJsonValue> claim = quoven::readJwtClaim(token, QStringLiteral("sub"));
        QCOMPARE(claim.has_value(), found);
        if (found)
            QCOMPARE(claim->toString(), expected);
    }

    void newUuidV4HasTheVersionAndVariantBits()
    {
        // The third group starts with the version, 4. The fourth starts with 8, 9, a or b, the
        // four hex digits whose top two bits are 10.
        static const QRegularExpression shape(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QRandomGenerator seeded(42);
        for (int i = 0; i < 200; ++i) {
            // Even rounds draw from the seeded generator and odd rounds from the default source,
            // so both ways of calling are held to the same shape.
            const QString id = i % 2 ? newUuidV4() : newUuidV4(&seeded);
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
        }
        QVERIFY(newUuidV4() != newUuidV4());
    }

    void tunnelHostMatchesInAnyCase_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("tunnel");
        QTest::newRow("free app") << "https://ab-12.ngrok-free.app" << true;
        QTest::newRow("upper case") << "https://AB.NGROK.IO/api" << true;
        QTest::newRow("dev") << "https://x.ngrok.dev" << true;
        // The tunnel's name is only the front of this host; the domain is example.com, so a plain
        // substring search would be wrong here.
        QTest::newRow("look-alike") << "https://ngrok.app.example.com" << false;
        QTest::newRow("plain host") << "https://api.quoven.example" << false;
        QTest::newRow("unparsable") << "http://[::1" << false;
    }
    void tunnelHostMatchesInAnyCase()
    {
        QFETCH(QString, url);
        QFETCH(bool, tunnel);
        const HeaderItems headers = ngrokHeadersFor(url);
        QCOMPARE(!headers.isEmpty(), tunnel);
        if (tunnel)
            QCOMPARE(headers, (HeaderItems{{"ngrok-skip-browser-warning", "true"}}));
        // The client's own default headers carry it for such a base URL.
        const HttpClientSettings settings = defaultHttpClientSettings(url);
        // Compares name and value together, and also proves that the header is absent for ordinary
        // hosts.
        QCOMPARE(settings.defaultHeaders.contains(QPair<QByteArray, QByteArray>("ngrok-skip-browser-warning", "true")),
                 tunnel);
    }

    void tryParseUriGivesNoneForFormatErrors()
    {
        QVERIFY(tryParseUri(QStringLiteral("https://api.quoven.example/x?y=1")).has_value());
        // The bracket of the IPv6 host is never closed.
        QVERIFY(!tryParseUri(QStringLiteral("http://[::1")).has_value());
        QVERIFY(!tryParseUri(QStringLiteral("http://exa mple.com")).has_value());
    }

    void pathSegmentsAreEncoded()
    {
        // A slash, question mark or hash inside an id is escaped, so the id stays one segment. A
        // percent sign is escaped too: "%2e" becomes "%252e" and cannot turn into a dot when
        // decoded once.
        QCOMPARE(apiPath({u"stores", QStringLiteral("s/1?x#y"), u"orders", QStringLiteral("%2e")}),
                 QStringLiteral("/stores/s%2F1%3Fx%23y/orders/%252e"));
        // Letters outside ASCII are escaped byte by byte from their UTF-8 form, so "á" becomes
        // %C3%A1, and a blank becomes %20 rather than a plus.
        QCOMPARE(apiPath(QStringList{QStringLiteral("stores"), QStringLiteral("Quán ăn")}),
                 QStringLiteral("/stores/Qu%C3%A1n%20%C4%83n"));
        // Dots are not changed by percent-encoding, so a segment that is just ".." would still
        // climb a level; it is refused, as is an empty one.
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, apiPath({u"stores", u".."}));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, apiPath({u"stores", QString()}));
        // The encoding survives the trip into a request URL.
        HttpTransport transport(defaultHttpClientSettings(QStringLiteral("https://api.quoven.example")));
        RequestOptions options;
        // Dots within a longer segment are allowed, since the escaped slashes keep them from
        // standing alone.
        options.path = apiPath({u"stores", QStringLiteral("a/../b")});
        // A bare plus in a query is often read as a blank, so it has to leave as %2B and the real
        // blank as %20.
        options.query = {{QStringLiteral("q"), QStringLiteral("a+b c")}};
        QCOMPARE(transport.urlFor(options).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://api.quoven.example/stores/a%2F..%2Fb?q=a%2Bb%20c"));
    }

    void baseUrlCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https, release") << "https://api.quoven.example" << true << true;
        // In release even loopback needs https; the next row accepts the same address in
        // development.
        QTest::newRow("http loopback, release") << "http://127.0.0.1:8080" << true << false;
        QTest::newRow("http loopback, development") << "http://127.0.0.1:8080" << false << true;
        QTest::newRow("http ::1, development") << "http://[::1]:8080" << false << true;
        QTest::newRow("http loopback spelt short, development") << "http://127.1:8080" << false << true;
        QTest::newRow("http ::1 spelt long, development") << "http://[0:0:0:0:0:0:0:1]/" << false << true;
        QTest::newRow("http other loopback, development") << "http://127.0.0.2:8080" << false << false;
        QTest::newRow("http localhost, development") << "http://localhost:8080" << false << true;
        QTest::newRow("http LAN, development") << "http://192.168.1.5:8080" << false << false;
        QTest::newRow("http look-alike, development") << "http://127.0.0.1.evil.example" << false << false;
        // What stands before the "@" is user info; the host that would be contacted is
        // evil.example.
        QTest::newRow("http user info, development") << "http://127.0.0.1@evil.example" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void baseUrlCheck()
    {
        QFETCH(QString, url);
        QFETCH(bool, release);
        QFETCH(bool, accepted);
        QCOMPARE(isAcceptedBaseUrl(url, release), accepted);
    }

    void refusedBaseUrlNamesTheReleaseRule()
    {
        try {
            requireSecureBaseUrl(QStringLiteral("http://api.quoven.example"));
            // QFAIL records the failure and returns from the test, so the handler below sees only
            // what the check itself throws.
            QFAIL("an http base URL was accepted");
        } catch (const InsecureBaseUrl &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Bản phát hành phải dùng https:// — đang là http://api.quoven.example"));
        }
        // Passes by returning normally; an exception escaping here would fail the test.
        requireSecureBaseUrl(QStringLiteral("https://api.quoven.example"));
    }
};

QUOVEN_TEST(NetHelpersTest)
#include "NetHelpersTest.moc"
