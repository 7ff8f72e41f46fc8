#include "core/upload/InvalidArgument.h"
#include "core/upload/UploadRepositoryProvider.h"

#include "core/errors/ImageFailures.h"
#include "core/net/NetTestKit.h"
#include "core/upload/TestImages.h"
#include "support/TestRegistry.h"

#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

Q_DECLARE_METATYPE(quoven::StoreImageKind)

namespace {

const QString storeId = QStringLiteral("s-1");
const QString logoPath = QStringLiteral("/stores/s-1/uploads/logo");

// Takes any JSON value, so a test can also send an address that is empty or not text.
QJsonObject imageUrl(const QJsonValue &url)
{
    return QJsonObject{{QStringLiteral("image_url"), url}};
}

// Rethrows the stored exception to learn its type, since an exception_ptr can't be asked directly.
// E and types derived from it count; a success or an exception of another type gives false.
template<class E>
bool failedWith(const Pending<QString> &pending)
{
    try {
        if (pending.error())
            std::rethrow_exception(pending.error());
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

class UploadRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;

    // The defaults describe an ordinary logo upload for s-1, so a test names only what it varies.
    // The repository comes from the fixture's container, so the result has to be waited for while
    // `f` is alive.
    Pending<QString> upload(QByteArray bytes, QString extension, StoreImageKind kind = StoreImageKind::logo,
                            QString store = storeId)
    {
        return Pending<QString>(uploadStoreImage(f->container->read(uploadRepositoryProvider), std::move(bytes),
                                                 std::move(extension), kind, std::move(store)));
    }

private slots:
    // The access token still has 3600 seconds on the fixture's clock, so it is valid when an
    // upload starts; a refresh happens only where a test has the server refuse it.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(tokenExpiringIn(f->clock, 3600, {{QStringLiteral("sub"), QStringLiteral("u-1")}}),
                       QStringLiteral("refresh-1"));
    }
    void cleanup() { f.reset(); }

    // The kind chooses the last part of the path and the extension chooses the content type. An
    // extension outside the known image types, here .bmp, is still sent, as
    // application/octet-stream.
    void postsTheFileToTheKindsPath_data()
    {
        QTest::addColumn<StoreImageKind>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("logo png") << StoreImageKind::logo << QStringLiteral(".png") << QByteArray("image/png");
        QTest::newRow("menu jpeg") << StoreImageKind::menu << QStringLiteral(".jpg") << QByteArray("image/jpeg");
        QTest::newRow("employee webp") << StoreImageKind::employee << QStringLiteral(".webp")
                                       << QByteArray("image/webp");
        QTest::newRow("event gif") << StoreImageKind::event << QStringLiteral(".gif") << QByteArray("image/gif");
        QTest::newRow("support, other format") << StoreImageKind::support << QStringLiteral(".bmp")
                                               << QByteArray("application/octet-stream");
    }
    void postsTheFileToTheKindsPath()
    {
        QFETCH(StoreImageKind, kind);
        QFETCH(QString, extension);
        QFETCH(QByteArray, contentType);
        // One pattern answers for all the kinds, so a wrong path would still get a reply; the
        // exact path is compared further down, such as /stores/s-1/uploads/menu for the menu row.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{store}/uploads/{kind}"),
                     Reply::json(imageUrl(QStringLiteral("https://cdn.example/a.png"))));
        // The bytes are a PNG in every row, even under .jpg or .gif, which shows that the content
        // type follows the extension and not the contents.
        const QByteArray bytes = encoded(logoImage(16, 16), "png");

        const auto pending = upload(bytes, extension, kind);
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.value(), QStringLiteral("https://cdn.example/a.png"));

        const auto requests = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{store}/uploads/{kind}"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, QStringLiteral("/stores/s-1/uploads/") + enumName(kind));
        // Only the start is compared because the multipart boundary follows it.
        QVERIFY(requests[0].header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(requests[0].parts.size(), 1);
        const auto part = requests[0].part(QStringLiteral("file"));
        QVERIFY(part);
        QCOMPARE(part->fileName, QStringLiteral("anh") + extension);
        QCOMPARE(part->contentType, contentType);
        QVERIFY(part->data == bytes);
    }

    // The limit is inclusive: 5 x 1024 x 1024 = 5242880 bytes still go out, 5242881 do not.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sent");
        QTest::newRow("exactly 5 MiB") << qint64(5242880) << true;
        QTest::newRow("one byte more") << qint64(5242881) << false;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sent);
        f->server.on(QStringLiteral("POST"), logoPath, Reply::json(imageUrl(QStringLiteral("https://cdn.example/b.jpg"))));
        const auto pending = upload(QByteArray(size, 'x'), QStringLiteral(".jpg"));
        QVERIFY(pending.waitDone(15000));
        // The route would have answered the larger upload too, so zero requests means that it was
        // refused before anything was sent.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), logoPath).size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(pending.value(), QStringLiteral("https://cdn.example/b.jpg"));
            QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), logoPath)[0].part(QStringLiteral("file"))->data.size(),
                     size);
        } else {
            QVERIFY(failedWith<ImageTooLarge>(pending));
            // Thrown once more to reach the exception's own data: it carries the real size, not
            // the limit.
            try {
                std::rethrow_exception(pending.error());
            } catch (const ImageTooLarge &e) {
                QCOMPARE(e.bytes(), size);
                QCOMPARE(e.text(), QStringLiteral("ImageTooLarge(5242881 byte)"));
            }
        }
    }

    // A missing store would leave a hole in the upload path, so the call fails with the name of
    // the argument at fault and the server sees no request.
    void noStoreIsRefusedBeforeSending()
    {
        const auto pending = upload(QByteArray("abc"), QStringLiteral(".jpg"), StoreImageKind::logo, QString());
        QVERIFY(pending.waitDone());
        QVERIFY(failedWith<InvalidArgument>(pending));
        try {
            std::rethrow_exception(pending.error());
        } catch (const InvalidArgument &e) {
            QCOMPARE(e.name(), QStringLiteral("storeId"));
            QCOMPARE(e.message(), QStringLiteral("chưa có quán"));
        }
        QVERIFY(f->server.requests().isEmpty());
    }

    // The server answers, but without a usable address: under another key, as empty text, or as
    // the number 5. All three must fail and not hand the caller an empty or converted address.
    void replyWithoutUrlIsABadResponse_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no image_url") << QJsonObject{{QStringLiteral("url"), QStringLiteral("https://x")}};
        QTest::newRow("empty image_url") << imageUrl(QString());
        QTest::newRow("image_url not text") << imageUrl(5);
    }
    void replyWithoutUrlIsABadResponse()
    {
        QFETCH(QJsonObject, body);
        f->server.on(QStringLiteral("POST"), logoPath, Reply::json(body));
        const auto pending = upload(QByteArray("abc"), QStringLiteral(".jpg"));
        QVERIFY(pending.waitDone());
        QVERIFY(failedWith<ImageUploadBadResponse>(pending));
    }

    void serverRefusalReachesTheCaller()
    {
        f->server.on(QStringLiteral("POST"), logoPath, Reply::error(429, QStringLiteral("RATE_LIMITED")));
        const auto pending = upload(QByteArray("abc"), QStringLiteral(".jpg"));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 429);
        // A single request shows that a 429 is passed on and not tried again.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), logoPath).size(), 1);
    }

    // The session expires mid-upload: after the refresh the whole body is
    // sent again, not an emptied stream.
    void expiredTokenReplaysTheFullBody()
    {
        // Expiry at 7200 seconds and not 3600 makes this token differ from the one stored in init,
        // so the last two checks can tell which was sent with each attempt.
        const QString fresh = tokenExpiringIn(f->clock, 7200, {{QStringLiteral("sub"), QStringLiteral("u-1")}});
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                     Reply::json(QJsonObject{{QStringLiteral("access_token"), fresh},
                                             {QStringLiteral("refresh_token"), QStringLiteral("refresh-2")}}));
        // Queued answers are used in order: the first attempt is refused with 401, the second gets
        // the address.
        f->server.enqueue(QStringLiteral("POST"), logoPath,
                          {Reply::error(401, QStringLiteral("UNAUTHORIZED")),
                           Reply::json(imageUrl(QStringLiteral("https://cdn.example/c.png")))});
        const QByteArray bytes = encoded(photoImage(300, 200), "png");

        const auto pending = upload(bytes, QStringLiteral(".png"));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.value(), QStringLiteral("https://cdn.example/c.png"));

        const auto uploads = f->server.requestsTo(QStringLiteral("POST"), logoPath);
        QCOMPARE(uploads.size(), 2);
        // Both attempts must carry the same name and the complete bytes; a body already read to
        // its end by the first would arrive short in the second.
        for (const auto &request : uploads) {
            const auto part = request.part(QStringLiteral("file"));
            QVERIFY(part);
            QCOMPARE(part->fileName, QStringLiteral("anh.png"));
            QVERIFY(part->data == bytes);
        }
        // One refusal leads to one refresh, and the repeated upload then carries the new token.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")).size(), 1);
        QCOMPARE(uploads[1].bearerToken(), fresh);
        QVERIFY(uploads[0].bearerToken() != fresh);
    }
};

QUOVEN_TEST(UploadRepositoryTest)
#include "UploadRepositoryTest.moc"
