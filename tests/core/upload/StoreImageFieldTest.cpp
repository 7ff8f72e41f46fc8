#include "ui/StoreImageField.h"

#include "core/net/NetTestKit.h"
#include "ui/theme/Motion.h"
#include "core/upload/TestImages.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeFileSelector.h"
#include "ui/Buttons.h"
#include "ui/ImageLoader.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

const QString menuUploads = QStringLiteral("/stores/s-1/uploads/menu");
const QString storedUrl = QStringLiteral("https://cdn.example/menu/42.png");

// Pictures for the preview without any network: every address shows the
// same small image.
class StillImageLoader final : public ImageLoader
{
public:
    QCoro::Task<QImage> load(QUrl url) override
    {
        // The list is not cleared between tests, so a test looks at its last entry.
        requested.append(url);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        co_return image;
    }
    QList<QUrl> requested;
};

QJsonObject imageUrl(const QString &url)
{
    return QJsonObject{{QStringLiteral("image_url"), url}};
}

}  // namespace

// The image field: pick through the file selector, upload to the stand-in
// API, and what it shows on the way.
class StoreImageFieldTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    StillImageLoader loader;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> window;
    StoreImageField *field = nullptr;
    QStringList changes;
    QList<bool> busy;

    // Opening for writing truncates, so a name used again in the shared folder replaces the
    // earlier picture. The data is flushed when `file` goes out of scope, before the path is used.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // Store, kind and both callbacks are set here over whatever the caller passed; the other
    // settings, such as imageUrl or maxSide, go through as given. The layout makes the window the
    // field's parent, so `field` is a plain pointer that dies with `window`. The window must be
    // exposed before the tests click in it and read what is visible.
    void makeField(StoreImageField::Settings settings = {}, QSize size = QSize(600, 500))
    {
        settings.storeId = QStringLiteral("s-1");
        settings.kind = StoreImageKind::menu;
        settings.onChanged = [this](const QString &url) { changes << url; };
        settings.onBusyChanged = [this](bool b) { busy << b; };
        window = std::make_unique<QWidget>();
        field = new StoreImageField(*f->container, std::move(settings));
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(field);
        layout->addStretch(1);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The answer must be in place before the click that asks for it. std::nullopt plays a dialog
    // closed without a choice.
    void pick(const std::optional<QString> &path)
    {
        f->platform->fileSelector->openAnswer = path;
        QTest::mouseClick(field->chooseButton(), Qt::LeftButton);
    }
    // Idle means that a busy callback has come, that the last one said false and that the field
    // agrees. While the list is empty the wait goes on, so a pick that has not started is not
    // taken for a finished one. The list keeps its entries between two picks of one test, so a
    // second pick must be seen busy before this is called again.
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return !busy.isEmpty() && !busy.last() && !field->isBusy(); }, 15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setSharedImageLoader(&loader);
    }
    void init()
    {
        // Animations go off before any widget exists. The locale is fixed to English because error
        // lines and button texts are compared word for word.
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideInitialLocale(AppLocale(u"en"))});
        f->signIn();
        f->storeTokens(tokenExpiringIn(f->clock, 3600, {{QStringLiteral("sub"), QStringLiteral("u-1")}}),
                       QStringLiteral("refresh-1"));
        changes.clear();
        busy.clear();
    }
    void cleanup()
    {
        // The window takes the field with it and must go while the container the field was built
        // on still exists.
        window.reset();
        field = nullptr;
        f.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    // The extension comes from the picked name, lower-cased; none gives
    // ".jpg". A JPEG goes up as it is.
    void uploadsThePickedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sentName");
        QTest::newRow("upper-case PNG") << QStringLiteral("Photo.PNG") << encoded(logoImage(64, 64), "png")
                                        << QStringLiteral("anh.png");
        // Bytes of no known format keep the extension of the name.
        QTest::newRow("no dot") << QStringLiteral("photo") << QByteArray("not an image at all")
                                << QStringLiteral("anh.jpg");
    }
    void uploadsThePickedFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sentName);
        f->server.on(QStringLiteral("POST"), menuUploads, Reply::json(imageUrl(storedUrl)));
        makeField();
        QVERIFY(field->removeButton()->isHidden());
        pick(writeFile(name, bytes));
        QVERIFY(waitIdle());

        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(changes, QStringList{storedUrl});
        QCOMPARE(field->currentUrl(), storedUrl);
        QVERIFY(!field->errorText());
        const auto requests = f->server.requestsTo(QStringLiteral("POST"), menuUploads);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].part(QStringLiteral("file"))->fileName, sentName);
        // Only the .jpg row promises unchanged bytes; for the PNG row the name alone is checked.
        if (sentName == u"anh.jpg")
            QVERIFY(requests[0].part(QStringLiteral("file"))->data == bytes);
        QVERIFY(!field->removeButton()->isHidden());
        QVERIFY(QTest::qWaitFor([this] { return field->preview()->content() == StoreImagePreview::Content::image; }));
        QCOMPARE(loader.requested.last(), QUrl(storedUrl));
    }

    // A 12-megapixel camera photo of more than 5 MB: the desktop file dialog
    // hands it over whole, so the field scales it down to its longest side
    // at quality 85, and it uploads instead of being refused as too large.
    void largeCameraJpegUploadsScaledToTheLongestSide()
    {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        // The noise keeps the JPEG from compressing well, which is what pushes it over 5 MB. A
        // fixed seed and wrapping 32-bit unsigned arithmetic give the same pixels on each run.
        quint32 seed = 12345;
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = qRgb(int(seed >> 24), int((seed >> 16) & 0xFF), (x + y) & 0xFF);
            }
        }
        const QByteArray jpeg = encoded(photo, "jpeg", 100);
        // Guards the test itself: a smaller file would fit the limit even without scaling and
        // prove nothing.
        QVERIFY2(jpeg.size() > 5 * 1024 * 1024, qPrintable(QString::number(jpeg.size())));
        f->server.on(QStringLiteral("POST"), menuUploads, Reply::json(imageUrl(storedUrl)));
        StoreImageField::Settings settings;
        // 4000 x 3000 with a longest side of 1600 is scaled by 0.4, which gives the 1600 x 1200
        // checked below.
        settings.maxSide = 1600;
        makeField(settings);
        pick(writeFile(QStringLiteral("IMG_2041.JPG"), jpeg));
        QVERIFY(waitIdle());

        QVERIFY2(!field->errorText(), qPrintable(field->errorText().value_or(QString())));
        QCOMPARE(changes, QStringList{storedUrl});
        const auto requests = f->server.requestsTo(QStringLiteral("POST"), menuUploads);
        QCOMPARE(requests.size(), 1);
        const auto part = requests[0].part(QStringLiteral("file"));
        QCOMPARE(part->fileName, QStringLiteral("anh.jpg"));
        QVERIFY(part->data.size() < 5 * 1024 * 1024);
        const QImage sent = QImage::fromData(part->data);
        QCOMPARE(sent.size(), QSize(1600, 1200));
    }

    // `sent` is the number of requests the server should see. The first row is one byte over
    // 5242880 and has a good reply waiting, so its error can't come from the reply; the second is
    // small, is sent once and fails on the empty reply.
    void failuresShowTheirSentence_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("too large") << (5 * 1024 * 1024 + 1) << imageUrl(storedUrl) << 0
                                   << QStringLiteral("The image is too large (max 5 MB). Please choose a smaller one.");
        QTest::newRow("reply without an address") << 1000 << QJsonObject{} << 1 << QStringLiteral("Upload failed");
    }
    void failuresShowTheirSentence()
    {
        QFETCH(int, size);
        QFETCH(QJsonObject, reply);
        QFETCH(int, sent);
        QFETCH(QString, error);
        f->server.on(QStringLiteral("POST"), menuUploads, Reply::json(reply));
        StoreImageField::Settings s;
        s.imageUrl = QStringLiteral("https://cdn.example/old.jpg");
        makeField(std::move(s));
        // A JPEG is never re-encoded, so its size is what would be sent.
        QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
        bytes.append(QByteArray(size - bytes.size(), 'x'));
        pick(writeFile(QStringLiteral("big.jpg"), bytes));
        QVERIFY(waitIdle());

        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(field->errorText(), std::optional<QString>(error));
        QVERIFY(!field->errorLabel()->isHidden());
        QCOMPARE(field->errorLabel()->text(), error);
        QVERIFY(changes.isEmpty());
        QCOMPARE(field->currentUrl(), QStringLiteral("https://cdn.example/old.jpg"));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), menuUploads).size(), sent);

        // The next attempt clears the line when it begins.
        f->server.on(QStringLiteral("POST"), menuUploads, Reply::json(imageUrl(storedUrl)));
        // Its answer is held back while the line is looked at.
        f->server.holdAnswers(menuUploads);
        pick(writeFile(QStringLiteral("small.jpg"), QByteArray("\xFF\xD8\xFF\xE0 small", 10)));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        // The first attempt left the list ending in false, so the new upload is confirmed as
        // running before its answer is released; waitIdle then waits for this attempt, not the old
        // one.
        QVERIFY(QTest::qWaitFor([this] { return field->isBusy(); }));
        QVERIFY(!field->errorText());
        f->server.releaseHeldAnswers();
        QVERIFY(waitIdle());
        QCOMPARE(changes, QStringList{storedUrl});
    }

    // A cancelled pick reports a single false with no true before it, so the test waits for the
    // first callback and then checks that address, error line and server were left alone.
    void cancelledPickChangesNothing()
    {
        StoreImageField::Settings s;
        s.imageUrl = QStringLiteral("https://cdn.example/old.jpg");
        makeField(std::move(s));
        pick(std::nullopt);
        QVERIFY(QTest::qWaitFor([this] { return !busy.isEmpty(); }));
        QCOMPARE(busy, QList<bool>{false});
        QVERIFY(!field->errorText());
        QVERIFY(changes.isEmpty());
        QCOMPARE(field->currentUrl(), QStringLiteral("https://cdn.example/old.jpg"));
        QVERIFY(f->server.requests().isEmpty());
    }

    void whileUploadingTheButtonsAreOffAndTheRingShows()
    {
        f->server.on(QStringLiteral("POST"), menuUploads, Reply::json(imageUrl(storedUrl)));
        // The upload's answer is held back while the field is looked at.
        f->server.holdAnswers(menuUploads);
        StoreImageField::Settings s;
        s.imageUrl = QStringLiteral("https://cdn.example/old.jpg");
        makeField(std::move(s));
        pick(writeFile(QStringLiteral("a.jpg"), QByteArray("\xFF\xD8\xFF\xE0 data", 9)));
        // One held answer proves that the request has reached the server while the field still
        // waits, which keeps the busy state steady for as long as the checks need.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        QVERIFY(QTest::qWaitFor([this] { return field->isBusy(); }));
        QCOMPARE(field->preview()->content(), StoreImagePreview::Content::busy);
        QVERIFY(field->chooseButton()->states().testFlag(InteractionState::disabled));
        QVERIFY(field->removeButton()->states().testFlag(InteractionState::disabled));
        // A click now starts nothing.
        QTest::mouseClick(field->chooseButton(), Qt::LeftButton);
        // Gives a request started by that click time to reach the server before the count is
        // taken.
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), menuUploads).size(), 1);
        f->server.releaseHeldAnswers();
        QVERIFY(waitIdle());
        QCOMPARE(busy, (QList<bool>{true, false}));
        QVERIFY(!field->chooseButton()->states().testFlag(InteractionState::disabled));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), menuUploads).size(), 1);
    }

    // Removing is local to the field: the owner gets one empty address and the server hears
    // nothing. The expected list holds one empty string and is not an empty list, so a missing
    // callback fails.
    void removeReportsAnEmptyAddress()
    {
        auto *placeholder = new QLabel(QStringLiteral("QA"));
        StoreImageField::Settings s;
        s.imageUrl = QStringLiteral("https://cdn.example/old.jpg");
        s.placeholder = placeholder;
        makeField(std::move(s));
        QVERIFY(!field->removeButton()->isHidden());
        QTest::mouseClick(field->removeButton(), Qt::LeftButton);
        QCOMPARE(changes, QStringList{QString()});
        QVERIFY(field->removeButton()->isHidden());
        QCOMPARE(field->preview()->content(), StoreImagePreview::Content::placeholder);
        QVERIFY(placeholder->isVisible());
        QVERIFY(f->server.requests().isEmpty());
    }

    // The owner's new address is taken unless the field already holds it.
    void ownerUpdatesTheAddress()
    {
        StoreImageField::Settings s;
        s.imageUrl = QStringLiteral("https://cdn.example/a.jpg");
        makeField(std::move(s));
        field->setImageUrl(QStringLiteral("https://cdn.example/b.jpg"));
        QCOMPARE(field->currentUrl(), QStringLiteral("https://cdn.example/b.jpg"));
        QTest::mouseClick(field->removeButton(), Qt::LeftButton);
        // The owner gave b.jpg last, so giving it again after the removal is no change and does
        // not bring the picture back.
        field->setImageUrl(QStringLiteral("https://cdn.example/b.jpg"));
        QCOMPARE(field->currentUrl(), QString());
    }

    // The ratio is 2.4. At 600 wide the full width would need a height of 250, but the shape stays
    // 180 high and so 180 x 2.4 = 432 wide; at 300 wide it fills the width and is 300 / 2.4 = 125
    // high.
    void previewSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("shape");
        QTest::newRow("room for the whole banner") << 600 << QSize(432, 180);
        QTest::newRow("narrower than the banner") << 300 << QSize(300, 125);
    }
    void previewSize()
    {
        QFETCH(int, width);
        QFETCH(QSize, shape);
        StoreImageField::Settings s;
        s.aspectRatio = 2.4;
        makeField(std::move(s), QSize(width, 600));
        // Without margins the field gets the window's whole width, so the row's width is what the
        // preview can use.
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(width, 600);
        QVERIFY(QTest::qWaitFor([&] { return field->preview()->shapeRect().size().toSize() == shape; }));
        QCOMPARE(field->preview()->height(), shape.height());
    }

    void textsOfTheField()
    {
        makeField();
        QCOMPARE(field->titleLabel()->text(), QStringLiteral("Image"));
        QCOMPARE(field->chooseButton()->text(), QStringLiteral("Choose file"));
        QCOMPARE(field->removeButton()->text(), QStringLiteral("Remove"));
    }
};

QUOVEN_TEST(StoreImageFieldTest)
#include "StoreImageFieldTest.moc"
