#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QTest>

using namespace quoven::standin;
using namespace quoven::standin::test;

class StandInRecordingTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;

private slots:
    void recordsMethodPathHeadersQueryAndJson()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/orders"), Reply::json(QJsonObject{}, 201));
        // A spy counts the signals sent after it is made, so it has to exist before the request
        // goes out.
        QSignalSpy received(&server, &StandInServer::requestReceived);

        // "%2B" is a plus sign; the bare "+" is a space, as web servers read it.
        QNetworkRequest request = jsonRequest(
            server.url(QStringLiteral("/stores/s%201/orders?from=2024-05-01&q=a+b&phone=%2B84")),
            QStringLiteral("tok"));
        request.setRawHeader("Idempotency-Key", "k-1");
        const Answer answer = awaitAnswer(
            m_network.post(request, jsonBytes(QJsonObject{{QStringLiteral("table_number"), QStringLiteral("4")}})));
        QCOMPARE(answer.status, 201);

        QCOMPARE(received.size(), 1);
        const auto seen = received.first().first().value<RecordedRequest>();
        // Asked for in lower case and by pattern, though the request came as POST to a concrete
        // path: the method matches in either case, and {id} takes in the encoded segment.
        const QList<RecordedRequest> all = server.requestsTo(QStringLiteral("post"), QStringLiteral("/stores/{id}/orders"));
        QCOMPARE(all.size(), 1);
        const RecordedRequest &recorded = all.first();
        QCOMPARE(seen.body, recorded.body);
        QCOMPARE(recorded.method, QStringLiteral("POST"));
        // The recorded path is decoded and no longer has its query: "s%201" became "s 1", and the
        // id taken from it reads the same.
        QCOMPARE(recorded.path, QStringLiteral("/stores/s 1/orders"));
        QCOMPARE(recorded.param(QStringLiteral("id")), QStringLiteral("s 1"));
        QCOMPARE(recorded.queryValue(QStringLiteral("from")), QStringLiteral("2024-05-01"));
        QCOMPARE(recorded.queryValue(QStringLiteral("q")), QStringLiteral("a b"));
        QCOMPARE(recorded.queryValue(QStringLiteral("phone")), QStringLiteral("+84"));
        // Sent as "Idempotency-Key" and looked up in lower case; the next line does the reverse
        // with capitals. Header names match without case.
        QCOMPARE(recorded.header("idempotency-key"), QByteArray("k-1"));
        QCOMPARE(recorded.header("AUTHORIZATION"), QByteArray("Bearer tok"));
        QCOMPARE(recorded.bearerToken(), QStringLiteral("tok"));
        QVERIFY(!recorded.hasHeader("X-Missing"));
        QCOMPARE(recorded.jsonObject().value(QStringLiteral("table_number")).toString(), QStringLiteral("4"));
        QVERIFY(recorded.receivedAt.isValid());

        QVERIFY(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders")).isEmpty());
        server.clearRequests();
        QVERIFY(server.requests().isEmpty());
    }

    void recordsMultipartParts()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/uploads/{kind}"), Reply::json(QJsonObject{}));

        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"note\""));
        field.setBody("ảnh; món mới");
        QHttpPart file;
        // The semicolon inside the quotes is part of the file name. Splitting this header at each
        // semicolon would cut the name short.
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"dish;1.png\""));
        file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        // The bytes imitate multipart syntax, with a blank line and leading dashes, and hold a
        // NUL. The length is given because a constructor without it would stop at that NUL; 32
        // also takes in the literal's own closing NUL.
        const QByteArray image("\x89PNG\r\n\x1a\n\r\n--not-a-boundary\0tail", 32);
        file.setBody(image);
        multi->append(field);
        multi->append(file);

        QNetworkReply *reply = m_network.post(QNetworkRequest(server.url(QStringLiteral("/stores/s1/uploads/menu"))), multi);
        // The network manager doesn't take the multipart over, and it must live as long as the
        // reply that reads from it. As the reply's child it is deleted together with it.
        multi->setParent(reply);
        QCOMPARE(awaitAnswer(reply).status, 200);

        const RecordedRequest recorded = server.requests().last();
        QCOMPARE(recorded.parts.size(), 2);
        QCOMPARE(recorded.parts.at(0).name, QStringLiteral("note"));
        QCOMPARE(QString::fromUtf8(recorded.parts.at(0).data), QStringLiteral("ảnh; món mới"));
        QVERIFY(recorded.parts.at(0).fileName.isEmpty());
        const auto filePart = recorded.part(QStringLiteral("file"));
        QVERIFY(filePart);
        QCOMPARE(filePart->fileName, QStringLiteral("dish;1.png"));
        QCOMPARE(filePart->contentType, QByteArray("image/png"));
        QCOMPARE(filePart->data, image);
        // A body that isn't JSON leaves this undefined, which a test can tell from a JSON null.
        QVERIFY(recorded.json.isUndefined());
    }
};

QUOVEN_TEST(StandInRecordingTest)
#include "StandInRecordingTest.moc"
