#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QTest>

using namespace quoven::standin;
using namespace quoven::standin::test;

class StandInRoutesTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;

    // Waits for the answer before it returns, so calls made one after another reach the server in
    // that order. The queue and failure tests below count on this.
    Answer get(StandInServer &server, const QString &path)
    {
        return awaitAnswer(m_network.get(QNetworkRequest(server.url(path))));
    }

private slots:
    // Each row names the route that should answer and the id it should see. A pattern has to cover
    // the whole path: one segment more, an empty segment where {id} stands, or a trailing slash
    // gives a 404. The right path with another method gives a 404 too, not a 405.
    void matchesPatternsAndAnswers404Otherwise_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("route");   // which route answered, "" for none
        QTest::addColumn<QString>("storeId"); // the {id} value it saw

        QTest::newRow("exact") << "GET" << "/health" << 200 << "health" << "";
        QTest::newRow("param segment") << "GET" << "/stores/s-1/orders" << 200 << "orders" << "s-1";
        QTest::newRow("encoded param") << "GET" << "/stores/a%20b/orders" << 200 << "orders" << "a b";
        QTest::newRow("literal beats param") << "GET" << "/stores/current/orders" << 200 << "current" << "";
        QTest::newRow("other method") << "POST" << "/health" << 404 << "" << "";
        QTest::newRow("extra segment") << "GET" << "/stores/s-1/orders/9" << 404 << "" << "";
        QTest::newRow("empty param") << "GET" << "/stores//orders" << 404 << "" << "";
        QTest::newRow("trailing slash differs") << "GET" << "/health/" << 404 << "" << "";
        QTest::newRow("unknown") << "GET" << "/nowhere" << 404 << "" << "";
    }

    void matchesPatternsAndAnswers404Otherwise()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, route);
        QFETCH(QString, storeId);

        StandInServer server;
        QVERIFY(server.listen());
        // Makes a handler that reports its own name and the {id} it saw, so the answer itself
        // tells which route was chosen. For a pattern without {id} the rows expect an empty id.
        auto answerAs = [](const QString &name) {
            return [name](const RecordedRequest &request) {
                return Reply::json(QJsonObject{{QStringLiteral("route"), name},
                                               {QStringLiteral("id"), request.param(QStringLiteral("id"))}});
            };
        };
        server.on(QStringLiteral("GET"), QStringLiteral("/health"), answerAs(QStringLiteral("health")));
        server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders"), answerAs(QStringLiteral("orders")));
        // Both this pattern and the one above fit "/stores/current/orders". The row for it expects
        // "current" with an empty id, so the literal segment has to win over {id}.
        server.on(QStringLiteral("GET"), QStringLiteral("/stores/current/orders"),
                  answerAs(QStringLiteral("current")));

        // One call sends whichever method the row names. The POST row carries a small body, the
        // GET rows an empty one.
        const Answer answer = awaitAnswer(m_network.sendCustomRequest(
            QNetworkRequest(server.url(path)), method.toLatin1(), method == QLatin1String("POST") ? "{}" : ""));
        QCOMPARE(answer.status, status);
        // A row without a route expects the server's own 404, which is known by its error code and
        // not by the status alone.
        if (route.isEmpty()) {
            QCOMPARE(answer.errorCode(), QStringLiteral("NOT_FOUND"));
        } else {
            QCOMPARE(answer.json().value(QStringLiteral("route")).toString(), route);
            QCOMPARE(answer.json().value(QStringLiteral("id")).toString(), storeId);
        }
    }

    // A refusal of the stand-in's own speaks the request's language; a test's
    // one-language canned answer stays as it is.
    void refusalsSpeakTheRequestsLanguage_data()
    {
        QTest::addColumn<QByteArray>("acceptLanguage");  // empty: no header at all
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("unknownPath");

        const QString vi = QStringLiteral("Không được phép");
        const QString en = QStringLiteral("Not allowed");
        const QString viPath = QStringLiteral("Máy chủ không có đường dẫn này.");
        const QString enPath = QStringLiteral("The server has no such path.");
        QTest::newRow("no header") << QByteArray() << vi << viPath;
        QTest::newRow("vi") << QByteArray("vi") << vi << viPath;
        QTest::newRow("en") << QByteArray("en") << en << enPath;
        QTest::newRow("region tags") << QByteArray("en-US,en;q=0.9") << en << enPath;
        QTest::newRow("vi first") << QByteArray("vi-VN, en;q=0.8") << vi << viPath;
        QTest::newRow("weighted English first") << QByteArray("vi;q=0.3, en;q=0.8") << en << enPath;
        QTest::newRow("unknown language") << QByteArray("fr-FR") << vi << viPath;
        QTest::newRow("unknown, then English") << QByteArray("fr, en;q=0.5") << en << enPath;
        QTest::newRow("English refused") << QByteArray("en;q=0") << vi << viPath;
        QTest::newRow("any") << QByteArray("*") << vi << viPath;
    }

    void refusalsSpeakTheRequestsLanguage()
    {
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(QString, refused);
        QFETCH(QString, unknownPath);

        StandInServer server;
        QVERIFY(server.listen());
        // A refusal is registered with both wordings and the server chooses between them for each
        // request. The error reply below has one wording, which is sent whatever the header says.
        server.on(QStringLiteral("POST"), QStringLiteral("/refused"),
                  Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                 {QStringLiteral("Không được phép"), QStringLiteral("Not allowed")},
                                 QJsonObject{{QStringLiteral("retry_after"), 3}}));
        server.on(QStringLiteral("POST"), QStringLiteral("/canned"),
                  Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("Kỳ lương đã chốt")));
        // On a bare socket: Qt's own client adds the PC's language to a
        // request that has none.
        const auto post = [&](const QString &path) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, server.port());
            // "Connection: close" makes the server hang up after its answer, and the wait below
            // takes that as the end of the answer. The head is left open here so that one more
            // header can be added.
            QByteArray request = "POST " + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 2\r\n";
            // An empty value leaves the header out altogether, which is the "no header" row; a
            // header with nothing in it would be a different case.
            if (!acceptLanguage.isEmpty())
                request += "Accept-Language: " + acceptLanguage + "\r\n";
            // The blank line ends the head, and the two bytes after it are the body that
            // Content-Length announced. The socket may still be connecting; Qt keeps the bytes
            // until it is connected.
            socket.write(request + "\r\n{}");
            // The wait runs the event loop, which the server needs in order to answer. What has
            // arrived stays readable after the socket is closed.
            QTest::qWaitFor([&socket] { return socket.state() == QAbstractSocket::UnconnectedState; }, 20000);
            const QByteArray bytes = socket.readAll();
            Answer answer;
            // "HTTP/1.1 " is nine characters long, so the status is the three characters from
            // index 9: "403" in "HTTP/1.1 403".
            answer.status = bytes.mid(9, 3).toInt();
            answer.body = bytes.mid(bytes.indexOf("\r\n\r\n") + 4);
            return answer;
        };

        const Answer answer = post(QStringLiteral("/refused"));
        QCOMPARE(answer.status, 403);
        // The whole object is compared, so the extra field has to sit inside "error" beside the
        // code and the message, and nothing else may be there.
        QCOMPARE(answer.json(),
                 QJsonObject({{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), QStringLiteral("FORBIDDEN")},
                                                                    {QStringLiteral("message"), refused},
                                                                    {QStringLiteral("retry_after"), 3}}}}));
        const QJsonObject unknown = post(QStringLiteral("/nowhere")).json().value(QStringLiteral("error")).toObject();
        QCOMPARE(unknown.value(QStringLiteral("message")).toString(), unknownPath);
        const QJsonObject canned = post(QStringLiteral("/canned")).json().value(QStringLiteral("error")).toObject();
        QCOMPARE(canned.value(QStringLiteral("message")).toString(), QStringLiteral("Kỳ lương đã chốt"));
    }

    // The same method and pattern are registered twice and the second answers. One removal then
    // leads to a 404, which shows that the first registration was replaced and not merely covered.
    void laterRegistrationReplacesEarlier()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/v"), Reply::json(QJsonObject{{QStringLiteral("v"), 1}}));
        server.on(QStringLiteral("GET"), QStringLiteral("/v"), Reply::json(QJsonObject{{QStringLiteral("v"), 2}}));
        QCOMPARE(get(server, QStringLiteral("/v")).json().value(QStringLiteral("v")).toInt(), 2);
        server.removeRoute(QStringLiteral("GET"), QStringLiteral("/v"));
        QCOMPARE(get(server, QStringLiteral("/v")).status, 404);
    }

    void cannedReplyCarriesHeadersAndRawBody()
    {
        StandInServer server;
        QVERIFY(server.listen());
        // The body is given with its length and compared byte for byte, since it isn't text. Each
        // withHeader adds to the reply, so both headers have to arrive, along with the status and
        // content type given to raw().
        server.on(QStringLiteral("GET"), QStringLiteral("/logo"),
                  Reply::raw(QByteArray("\x89PNG\r\n\x1a\n", 8), "image/png", 201)
                      .withHeader("Retry-After", "7")
                      .withHeader("X-Request-Id", "abc"));

        const Answer answer = get(server, QStringLiteral("/logo"));
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QCOMPARE(answer.status, 201);
        QCOMPARE(answer.body, QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(answer.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(answer.header("retry-after"), QByteArray("7"));
        QCOMPARE(answer.header("X-Request-Id"), QByteArray("abc"));
    }

    // A delayed reply must not hold up the event loop: a later request to
    // another route is answered first.
    void delayedReplyDoesNotBlockOthers()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/slow"),
                  Reply::json(QJsonObject{{QStringLiteral("slow"), true}}).withDelay(3000));
        server.on(QStringLiteral("GET"), QStringLiteral("/fast"), Reply::json(QJsonObject{}));

        // Started before the slow request goes out, so the time measured at the end can't be
        // shorter than the reply's own delay.
        QElapsedTimer elapsed;
        elapsed.start();
        // Sent without waiting. The fast request that follows waits for its own answer, and the
        // slow one has to be unfinished when that answer is in.
        QNetworkReply *slow = m_network.get(QNetworkRequest(server.url(QStringLiteral("/slow"))));
        const Answer fast = get(server, QStringLiteral("/fast"));
        QCOMPARE(fast.status, 200);
        QVERIFY(!slow->isFinished());

        const Answer slowAnswer = awaitAnswer(slow);
        QCOMPARE(slowAnswer.status, 200);
        QVERIFY2(elapsed.elapsed() >= 3000, qPrintable(QString::number(elapsed.elapsed())));
    }

    // A held answer stays back, while others go out, until it is let go;
    // the hold then ends, so the next request on the path is answered.
    void aHeldAnswerWaitsForItsRelease()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("POST"), QStringLiteral("/orders/{id}"), Reply::json(QJsonObject{{QStringLiteral("ok"), true}}));
        server.on(QStringLiteral("GET"), QStringLiteral("/fast"), Reply::json(QJsonObject{}));
        // Without a count the hold lasts until it is released. It is set by pattern, so it takes
        // in "/orders/7" below.
        server.holdAnswers(QStringLiteral("/orders/{id}"));

        QNetworkReply *held = m_network.post(jsonRequest(server.url(QStringLiteral("/orders/7"))), QByteArray("{}"));
        // Wait until the server really holds the answer. Checked earlier, the reply would be
        // unfinished merely because the request was still on its way, and the test would prove
        // nothing.
        QTRY_COMPARE_WITH_TIMEOUT(server.answersHeld(), 1, 20000);
        // A held answer isn't counted among the pending ones; the two counts are separate.
        QCOMPARE(server.answersPending(), 0);
        QCOMPARE(get(server, QStringLiteral("/fast")).status, 200);
        QVERIFY(!held->isFinished());

        server.releaseHeldAnswers();
        const Answer answer = awaitAnswer(held);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json(), (QJsonObject{{QStringLiteral("ok"), true}}));
        QCOMPARE(server.answersHeld(), 0);
        // Another id under the same pattern, to show that the release ended the hold itself and
        // didn't just let one answer through.
        QCOMPARE(awaitAnswer(m_network.post(jsonRequest(server.url(QStringLiteral("/orders/8"))), QByteArray("{}"))).status,
                 200);
    }

    // A counted hold keeps back only that many answers: a later request on
    // the same path is answered while the first still waits.
    void aCountedHoldLetsLaterAnswersGo()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/messages"), Reply::json(QJsonObject{{QStringLiteral("ok"), true}}));
        // Keeps back a single answer. The hold names the path without a query, and both requests
        // below fall under it whatever their session value.
        server.holdAnswers(QStringLiteral("/messages"), 1);

        QNetworkReply *held = m_network.get(QNetworkRequest(server.url(QStringLiteral("/messages?session=a"))));
        // The first request has to use up the hold before the second is sent; otherwise either of
        // the two could be the one held.
        QTRY_COMPARE_WITH_TIMEOUT(server.answersHeld(), 1, 20000);
        const Answer later = get(server, QStringLiteral("/messages?session=b"));
        QCOMPARE(later.status, 200);
        QCOMPARE(server.answersHeld(), 1);
        QVERIFY(!held->isFinished());

        server.releaseHeldAnswers();
        const Answer answer = awaitAnswer(held);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json(), (QJsonObject{{QStringLiteral("ok"), true}}));
        QCOMPARE(server.answersHeld(), 0);
    }

    // Queued replies go out one at a time, ahead of the route. When the queue runs dry a path with
    // a route goes back to it, so /r gives 503, 502, 200, 200. A path with nothing but a queue
    // repeats its last reply, so /q gives 503, 204, 204, 204.
    void queuedRepliesThenRouteOrLastRepeats()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/r"), Reply::json(QJsonObject{}, 200));
        server.enqueue(QStringLiteral("GET"), QStringLiteral("/r"),
                       {Reply::error(503, QStringLiteral("BUSY")), Reply::error(502, QStringLiteral("BUSY"))});
        server.enqueue(QStringLiteral("GET"), QStringLiteral("/q"),
                       {Reply::error(503, QStringLiteral("BUSY")), Reply::empty(204)});

        QList<int> withRoute;
        QList<int> queueOnly;
        // The two paths take turns, so a queue shared between them would mix up both lists.
        for (int i = 0; i < 4; ++i) {
            withRoute.append(get(server, QStringLiteral("/r")).status);
            queueOnly.append(get(server, QStringLiteral("/q")).status);
        }
        QCOMPARE(withRoute, QList<int>({503, 502, 200, 200}));
        QCOMPARE(queueOnly, QList<int>({503, 204, 204, 204}));
    }

    // The failure is limited to "/b" and to two requests. The request to "/a" comes first and
    // doesn't use up one of them: "/b" still fails twice, and its third request gets the route's
    // 200.
    void failNextOverridesOnlyMatchingRequests()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/a"), Reply::json(QJsonObject{}));
        server.on(QStringLiteral("GET"), QStringLiteral("/b"), Reply::json(QJsonObject{}));
        server.failNext(2, Reply::error(401, QStringLiteral("SESSION_REVOKED")), QStringLiteral("/b"));

        QCOMPARE(get(server, QStringLiteral("/a")).status, 200);
        const Answer first = get(server, QStringLiteral("/b"));
        QCOMPARE(first.status, 401);
        QCOMPARE(first.errorCode(), QStringLiteral("SESSION_REVOKED"));
        QCOMPARE(get(server, QStringLiteral("/b")).status, 401);
        QCOMPARE(get(server, QStringLiteral("/b")).status, 200);
    }
};

QUOVEN_TEST(StandInRoutesTest)
#include "StandInRoutesTest.moc"
