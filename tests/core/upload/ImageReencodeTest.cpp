/*
 * Checks what happens to a picked image before upload: how its format is recognised, when it is
 * scaled and encoded again, and when the picked bytes go out untouched. Images are made in memory,
 * passed to reencodeImageForUpload with an extension and a width limit, and the result is decoded
 * again to check size and transparency. The signature in the bytes outranks the extension given,
 * which counts only when no known signature is found. The last tests cover the colour statistics
 * and the background variant, which must give the same result as the direct call.
 */
#include "core/upload/ImageFormat.h"
#include "core/upload/ImageReencode.h"

#include "core/upload/TestImages.h"
#include "support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QThread>

using namespace quoven;
using namespace quoven::test;

// Needed so that QTest can hold the expected statistics in a data column.
Q_DECLARE_METATYPE(quoven::ImageColourStats)

namespace {

QImage decode(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}

}  // namespace

class ImageReencodeTest : public QObject
{
    Q_OBJECT

private slots:
    void formatComesFromTheSignature_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::newRow("jpeg") << encoded(photoImage(8, 8), "jpeg") << QStringLiteral(".jpg");
        QTest::newRow("png") << encoded(logoImage(8, 8), "png") << QStringLiteral(".png");
        QTest::newRow("gif") << tinyGif() << QStringLiteral(".gif");
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first one, after five bytes.
        QTest::newRow("webp") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << QStringLiteral(".webp");
        // The first four bytes match WebP, so the detector also has to look at the name at offset
        // 8.
        QTest::newRow("riff, not webp") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << QString();
        // A real image, but not one of the recognised signatures, so no extension comes back.
        QTest::newRow("bmp") << encoded(photoImage(8, 8), "bmp") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void formatComesFromTheSignature()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QCOMPARE(detectImageExtension(bytes).value_or(QString()), extension);
    }

    void fileExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper case") << QStringLiteral("Logo.PNG") << QStringLiteral(".png");
        QTest::newRow("last dot") << QStringLiteral("quan.an.jpeg") << QStringLiteral(".jpeg");
        // A name without a dot falls back to .jpg instead of giving an empty extension.
        QTest::newRow("no dot") << QStringLiteral("anh") << QStringLiteral(".jpg");
    }
    void fileExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(imageFileExtension(name), extension);
    }

    // A 4000 x 3000 photograph saved as PNG goes out as a 1600 x 1200 JPEG.
    void largePngPhotoBecomesANarrowerJpeg()
    {
        const QByteArray picked = encoded(photoImage(4000, 3000), "png", -1, 1);
        const EncodedImage out = reencodeImageForUpload({picked, QStringLiteral(".png"), 1600});
        QCOMPARE(out.extension, QStringLiteral(".jpg"));
        QVERIFY(detectImageExtension(out.bytes) == QStringLiteral(".jpg"));
        QVERIFY(out.bytes.size() < picked.size());
        // The width is cut to the limit, a factor of 1600 / 4000 = 0.4, and the height follows:
        // 3000 x 0.4 = 1200.
        QCOMPARE(decode(out.bytes).size(), QSize(1600, 1200));
    }

    void transparentLogoStaysPng()
    {
        const QByteArray picked = encoded(logoImage(2048, 1024), "png", -1, 0);
        const EncodedImage out = reencodeImageForUpload({picked, QStringLiteral(".png"), 512});
        QCOMPARE(out.extension, QStringLiteral(".png"));
        const QImage image = decode(out.bytes);
        QCOMPARE(image.size(), QSize(512, 256));
        QVERIFY(image.hasAlphaChannel());
        // The corner must still be fully transparent after scaling, which a JPEG could not keep.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void narrowTallImageKeepsItsSize()
    {
        const QByteArray picked = encoded(logoImage(500, 3000), "png", -1, 0);
        const EncodedImage out = reencodeImageForUpload({picked, QStringLiteral(".png"), 512});
        // The limit applies to the width alone: 500 is under 512, so the height of 3000 is left as
        // it is.
        QCOMPARE(decode(out.bytes).size(), QSize(500, 3000));
    }

    // A PNG already as small as the encoder makes it is sent as picked.
    void reencodingThatDoesNotShrinkIsDropped()
    {
        const QByteArray picked = encoded(logoImage(64, 64), "png", -1, 9);
        const EncodedImage out = reencodeImageForUpload({picked, QStringLiteral(".png"), 512});
        QCOMPARE(out, (EncodedImage{picked, QStringLiteral(".png")}));
    }

    void compressedFormatsGoAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<QString>("pickedExtension");
        QTest::addColumn<QString>("extension");
        // Named as a PNG, but the bytes are a JPEG: the bytes decide.
        QTest::newRow("jpeg named .PNG") << encoded(photoImage(3000, 200), "jpeg", 95)
                                         << imageFileExtension(QStringLiteral("Anh.PNG")) << QStringLiteral(".jpg");
        QTest::newRow("gif") << tinyGif() << QStringLiteral(".gif") << QStringLiteral(".gif");
        // The misleading .bin gives way to the extension found from the signature.
        QTest::newRow("webp") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << QStringLiteral(".bin")
                              << QStringLiteral(".webp");
    }
    void compressedFormatsGoAsTheyAre()
    {
        QFETCH(QByteArray, picked);
        QFETCH(QString, pickedExtension);
        QFETCH(QString, extension);
        const EncodedImage out = reencodeImageForUpload({picked, pickedExtension, 1600});
        QCOMPARE(out.extension, extension);
        // Even the JPEG that is 3000 wide, well over the limit of 1600, is neither scaled nor
        // encoded again.
        QVERIFY(out.bytes == picked);
    }

    void otherFormats_data()
    {
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<QString>("pickedExtension");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("unchanged");
        QImage flat(300, 200, QImage::Format_RGB32);
        flat.fill(QColor(0xE4, 0xEC, 0xEA));
        // Which of the two encodings wins is the encoders' business; either
        // is far smaller than the bitmap.
        QTest::newRow("flat bmp is re-encoded") << encoded(flat, "bmp") << QStringLiteral(".bmp") << QString()
                                                << false;
        // With no signature and nothing to decode, the picked extension is all there is to go by.
        QTest::newRow("undecodable keeps its own extension")
            << QByteArray("not an image at all") << QStringLiteral(".heic") << QStringLiteral(".heic") << true;
        // Forty bytes keep the eight-byte PNG signature but not a whole image: the format is still
        // recognised and overrides .jpg, while decoding fails and the bytes go out as picked.
        QTest::newRow("broken png keeps the png extension")
            << encoded(logoImage(32, 32), "png").left(40) << QStringLiteral(".jpg") << QStringLiteral(".png")
            << true;
    }
    void otherFormats()
    {
        QFETCH(QByteArray, picked);
        QFETCH(QString, pickedExtension);
        QFETCH(QString, extension);
        QFETCH(bool, unchanged);
        const EncodedImage out = reencodeImageForUpload({picked, pickedExtension, 1600});
        // An empty expected extension means that either encoding will do, as long as the extension
        // agrees with the bytes. The picture is 300 wide, under the limit, so its size must not
        // change.
        if (extension.isEmpty()) {
            QVERIFY2(out.extension == u".png" || out.extension == u".jpg", qPrintable(out.extension));
            QCOMPARE(detectImageExtension(out.bytes).value_or(QString()), out.extension);
            QCOMPARE(decode(out.bytes).size(), decode(picked).size());
        } else {
            QCOMPARE(out.extension, extension);
        }
        QCOMPARE(out.bytes == picked, unchanged);
        // Holds for each row: the upload is never larger than what was picked.
        QVERIFY(out.bytes.size() <= picked.size());
    }

    void colourStats_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<ImageColourStats>("expected");
        QImage two(4, 4, QImage::Format_RGB32);
        two.fill(Qt::white);
        two.setPixel(1, 1, qRgb(0, 0, 0));
        QTest::newRow("two colours") << two << ImageColourStats{2, false};
        QImage seeThrough = two.convertToFormat(QImage::Format_ARGB32);
        // Alpha 254 is one step below opaque and enough to set the flag. The pixel is still white,
        // so the count stays at 2.
        seeThrough.setPixel(3, 3, qRgba(255, 255, 255, 254));
        QTest::newRow("one pixel not opaque") << seeThrough << ImageColourStats{2, true};
        // The count ends at the first colour past 8192, so 8193 means more than 8192 and not an
        // exact number.
        QTest::newRow("counting stops after 8192") << photoImage(400, 400) << ImageColourStats{8193, false};
    }
    void colourStats()
    {
        QFETCH(QImage, image);
        QFETCH(ImageColourStats, expected);
        QCOMPARE(imageColourStats(image), expected);
    }

    void backgroundReencodingRunsOffTheUiThread()
    {
        const QByteArray picked = encoded(logoImage(1024, 1024), "png", -1, 0);
        std::optional<EncodedImage> out;
        // The bytes are taken by value so that they live in the coroutine's frame across the wait;
        // the result is written through a reference, so its target must outlive the task.
        auto run = [](QByteArray bytes, std::optional<EncodedImage> &into) -> QCoro::Task<> {
            into = co_await reencodeImageInBackground(std::move(bytes), QStringLiteral(".png"), 512);
        };
        auto task = run(picked, out);
        QVERIFY(!out);  // the UI thread is free while the worker runs
        // Waiting this way keeps the event loop turning, which lets the coroutine resume on this
        // thread; it gives up after ten seconds.
        QVERIFY(QTest::qWaitFor([&out] { return out.has_value(); }, 10000));
        QCOMPARE(*out, reencodeImageForUpload({picked, QStringLiteral(".png"), 512}));
        QCOMPARE(decode(out->bytes).width(), 512);
    }
};

QUOVEN_TEST(ImageReencodeTest)
#include "ImageReencodeTest.moc"
