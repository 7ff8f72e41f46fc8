#include "ControlsSupport.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"
#include "ui/Brand.h"
#include "ui/ImageLoader.h"
#include "ui/NetworkImageLoader.h"
#include "ui/InitialsAvatar.h"

#include "core/net/NetworkManager.h"

#include <QBuffer>
#include <QSignalSpy>
#include <vector>

using namespace quoven;

namespace {

// Makes a one-colour picture as PNG bytes. PNG is lossless, so tests may compare decoded pixels
// with the exact colour. The buffer writes straight into bytes, which is complete once save
// returns.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

// Records what it was asked for; answers nothing.
class RecordingLoader final : public ImageLoader
{
public:
    QList<QUrl> asked;
    QCoro::Task<QImage> load(QUrl url) override
    {
        // A QCoro task runs at once up to its first suspension, so the address is recorded before
        // load returns to its caller. The null image that follows leaves the avatar on its
        // initials.
        asked << url;
        co_return QImage();
    }
};

}  // namespace

// Avatars and brand pieces: initials, colours, and which photos load.
class AvatarsTest : public QObject
{
    Q_OBJECT

    standin::StandInServer m_server;

private Q_SLOTS:
    // The server must be listening before a test asks it for an address, and it is shared by all
    // tests of this class.
    void initTestCase() { QVERIFY(m_server.listen()); }

    void initialsFace()
    {
        InitialsAvatar avatar(QStringLiteral("Nguyễn Văn An"), {}, 40);
        avatar.setImageLoader(nullptr);
        // The last word's letter comes first, then the first word's: An gives A and Nguyễn gives
        // N. A name of one word gives one letter, as the tests below show for An.
        QCOMPARE(avatar.initials(), QStringLiteral("AN"));
        QCOMPARE(avatar.size(), QSize(40, 40));
        QCOMPARE(avatar.colour(), avatarColourFor(QStringLiteral("nguyễn văn an")));
        const QImage face = avatar.grab().toImage();
        // x 20 is the middle of the 40 px avatar and y 3 is near its top edge, inside the disc but
        // above the letters.
        QCOMPARE(face.pixelColor(20, 3), avatar.colour());  // the disc
        // The corner lies outside the disc. Depending on how the grab fills it, it is either
        // transparent or some other colour, and both are accepted.
        QCOMPARE(face.pixelColor(0, 0).alpha() == 0 || face.pixelColor(0, 0) != avatar.colour(), true);
    }

    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("spaces") << QStringLiteral("   ") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=") << false;
        QTest::newRow("resource") << QStringLiteral("qrc:/assets/icons/info.svg") << false;
        QTest::newRow("relative") << QStringLiteral("/uploads/a.png") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://cdn.example/a.png") << false;
        // Spaces around an address are tolerated, while an address of nothing but spaces counts as
        // none.
        QTest::newRow("https") << QStringLiteral(" https://cdn.example/a.png ") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1/a.png") << true;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        QFETCH(bool, fetched);
        // Declared before the avatar, so it is destroyed after it; the avatar is given a bare
        // pointer to the loader.
        RecordingLoader loader;
        InitialsAvatar avatar(QStringLiteral("An"), {}, 36);
        avatar.setImageLoader(&loader);
        avatar.setPhotoUrl(address);
        QCOMPARE(loader.asked.size(), fetched ? 1 : 0);
        QCOMPARE(isLoadableImageUrl(address), fetched);
        QVERIFY(!avatar.showsPhoto());
        QCOMPARE(avatar.initials(), QStringLiteral("A"));
    }

    void photoReplacesTheInitials()
    {
        m_server.on(QStringLiteral("GET"), QStringLiteral("/img/face.png"),
                    standin::Reply::raw(pngOf(QSize(8, 4), QColor(0x12, 0x34, 0x56)), "image/png"));
        NetworkImageLoader loader(networkManager());
        InitialsAvatar avatar(QStringLiteral("An"), {}, 36);
        avatar.setImageLoader(&loader);
        // Attached before the address is set, so the signal cannot be missed.
        QSignalSpy settled(&avatar, &InitialsAvatar::photoSettled);
        avatar.setPhotoUrl(m_server.url(QStringLiteral("/img/face.png")).toString());
        QVERIFY(settled.wait(20000));
        QCOMPARE(settled.first().first().toBool(), true);
        QVERIFY(avatar.showsPhoto());
        // Cover-fitted in the circle.
        QCOMPARE(avatar.grab().toImage().pixelColor(18, 18), QColor(0x12, 0x34, 0x56));
        const auto requests = m_server.requestsTo(QStringLiteral("GET"), QStringLiteral("/img/face.png"));
        QCOMPARE(requests.size(), 1);
        // No credentials of the API go to picture hosts.
        QVERIFY(requests.first().header("Authorization").isEmpty());
    }

    // A box that shows a picture small gets it decoded small, just large
    // enough to cover the box; the full picture stays available as it was.
    void aPictureIsDecodedAtTheSizeItIsShown()
    {
        m_server.on(QStringLiteral("GET"), QStringLiteral("/img/wide.png"),
                    standin::Reply::raw(pngOf(QSize(400, 200), QColor(0x12, 0x34, 0x56)), "image/png"));
        NetworkImageLoader loader(networkManager());
        const QUrl url = m_server.url(QStringLiteral("/img/wide.png"));
        // To cover 50 × 50, a picture of 400 × 200 is scaled by the larger of 50/400 and 50/200.
        // That is 0.25 and gives 100 × 50; the smaller factor would leave the box half empty.
        const QImage small = QCoro::waitFor(loader.loadToCover(url, QSize(50, 50)));
        QCOMPARE(small.size(), QSize(100, 50));
        QCOMPARE(small.pixelColor(50, 25), QColor(0x12, 0x34, 0x56));
        // Asking for the full size after the small one must not hand back the small decoding.
        QCOMPARE(QCoro::waitFor(loader.load(url)).size(), QSize(400, 200));
        // A box larger than the picture gets the picture as it is.
        QCOMPARE(QCoro::waitFor(loader.loadToCover(url, QSize(800, 100))).size(), QSize(400, 200));
    }

    // Tiles asking for one picture at once share one fetch; once fetched,
    // a picture the decoded cache let go is decoded again, not fetched.
    void aPictureIsFetchedOnce()
    {
        // The 50 ms delay keeps the first fetch under way while the other two tiles ask, which is
        // the case where they have to share it.
        m_server.on(QStringLiteral("GET"), QStringLiteral("/img/dish.png"),
                    standin::Reply::raw(pngOf(QSize(40, 30), QColor(0x20, 0x80, 0x40)), "image/png").withDelay(50));
        NetworkImageLoader loader(networkManager());
        loader.setDecodedCacheKb(0);  // keeps nothing decoded
        const QUrl url = m_server.url(QStringLiteral("/img/dish.png"));
        int shown = 0;
        std::vector<QCoro::Task<>> tiles;
        // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would die with the temporary lambda while
        // the task is still suspended.
        for (int i = 0; i < 3; ++i)
            tiles.push_back([](NetworkImageLoader *l, QUrl u, int *count) -> QCoro::Task<> {
                const QImage image = co_await l->load(u);
                if (image.size() == QSize(40, 30))
                    ++*count;
            }(&loader, url, &shown));
        QTRY_COMPARE(shown, 3);
        // With a decoded cache of 0 KB this fourth load has to decode again, and the request count
        // below shows that it does so without the network.
        const QImage again = test::runTask(loader.load(url));
        QCOMPARE(again.pixelColor(5, 5), QColor(0x20, 0x80, 0x40));
        QCOMPARE(m_server.requestsTo(QStringLiteral("GET"), QStringLiteral("/img/dish.png")).size(), 1);
    }

    void failuresKeepTheInitials_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // 4096 bytes against the loader's limit of 1024 set in the test. The second row is small
        // enough but is no picture, although the server labels it image/png.
        QTest::newRow("too large") << QByteArray(4096, 'x') << 200;
        QTest::newRow("not a picture") << QByteArray("<html>hi</html>") << 200;
        QTest::newRow("missing") << QByteArray() << 404;
    }
    void failuresKeepTheInitials()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The server outlives the rows, so each row gets its own path; "too large" becomes
        // /img/bad-too-large.png.
        const QString path = QStringLiteral("/img/bad-%1.png").arg(QTest::currentDataTag()).replace(u' ', u'-');
        m_server.on(QStringLiteral("GET"), path, standin::Reply::raw(body, "image/png", status));
        NetworkImageLoader loader(networkManager(), 1024);
        InitialsAvatar avatar(QStringLiteral("Bảo Ngọc"), {}, 36);
        avatar.setImageLoader(&loader);
        QSignalSpy settled(&avatar, &InitialsAvatar::photoSettled);
        avatar.setPhotoUrl(m_server.url(path).toString());
        QVERIFY(settled.wait(20000));
        // The signal is also sent when loading fails, with false, so a failed photo can be awaited
        // just like a loaded one.
        QCOMPARE(settled.first().first().toBool(), false);
        QVERIFY(!avatar.showsPhoto());
        QCOMPARE(avatar.initials(), QStringLiteral("NB"));
    }

    void storeMonogramAvatarAndWordmark()
    {
        StoreMonogramAvatar store(QStringLiteral("Cà Phê Sữa Đá"));
        // Unlike the person's avatar, the letters come from the last two words in reading order:
        // Sữa Đá gives SĐ.
        QCOMPARE(store.monogram(), QStringLiteral("SĐ"));
        QCOMPARE(store.size(), QSize(56, 56));
        QCOMPARE(store.colour(), avatarColourFor(QStringLiteral("cà phê sữa đá")));
        store.setName(QStringLiteral("Quán"));
        QCOMPARE(store.monogram(), QStringLiteral("Q"));

        BrandWordmark wordmark(18);
        // The spacing grows with the font size: 18 × -0.03 = -0.54.
        QCOMPARE(wordmark.letterSpacing(), -0.54);
        QVERIFY(std::abs(wordmark.wordFont().letterSpacing() + 0.54) < 1.0 / 64);  // Qt keeps 1/64 px steps
        QCOMPARE(wordmark.wordFont().weight(), QFont::ExtraBold);
        QCOMPARE(wordmark.sizeHint().height(), 18);

        BrandLockup lockup(QStringLiteral("Quoven Chủ quán"));
        QCOMPARE(lockup.subtitle(), QStringLiteral("Quoven Chủ quán"));
        BrandMark mark(26, true);
        QCOMPARE(mark.size(), QSize(26, 26));
    }

private:
    // Works out the expected colour apart from the widget. The name must already be in lower case,
    // as nothing is folded here. Example: "an" gives 97, then 97 × 31 + 110 = 3117, and 3117 % 8 =
    // 5 picks the sixth colour. Reordering the table changes the expected colours.
    static QColor avatarColourFor(const QString &lowerCaseName)
    {
        static const QColor colours[] = {QColor(0x1F, 0x6F, 0x5C), QColor(0x2A, 0x5D, 0x9F), QColor(0x8A, 0x4B, 0x7A),
                                         QColor(0x9A, 0x5B, 0x22), QColor(0x3F, 0x6B, 0x23), QColor(0x7A, 0x3B, 0x3B),
                                         QColor(0x4A, 0x4E, 0x8F), QColor(0x19, 0x6B, 0x76)};
        quint64 h = 0;
        // Goes over UTF-16 units, not bytes. Reducing at each step keeps h below 2^31, so the next
        // multiplication cannot overflow 64 bits.
        for (QChar c : lowerCaseName)
            h = (h * 31 + c.unicode()) % (quint64(1) << 31);
        return colours[h % 8];
    }
};

QUOVEN_TEST(AvatarsTest)
#include "AvatarsTest.moc"
