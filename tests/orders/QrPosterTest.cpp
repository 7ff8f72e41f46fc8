#include "orders/PrivateExportDir.h"
#include "orders/QrPoster.h"
#include "orders/WifiQr.h"
#include "support/TestRegistry.h"
#include "core/texts/AppTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qrencode.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quoven;

namespace {

// A server-style QR image: modules one pixel each with a quiet zone, grown
// to `side` without smoothing.
QByteArray posterTestQrPng(const QString &text, int side)
{
    const QByteArray bytes = text.toUtf8();
    QRcode *code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    const int modules = code->width + 8;
    QImage image(modules, modules, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
    QRcode_free(code);
    image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The texts zbarimg reads from one image file.
QStringList posterTestDecode(const QString &imagePath)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), imagePath});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// The poster image and PDF, the Wi-Fi join text and the export folder.
class QrPosterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wifiPayloadEscapes_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("payload");
        QTest::newRow("no password") << "Cafe;Garden" << "" << R"(WIFI:T:nopass;S:Cafe\;Garden;H:false;;)";
        QTest::newRow("semicolon") << "Quan" << "a;b" << R"(WIFI:T:WPA;S:Quan;P:a\;b;H:false;;)";
        QTest::newRow("comma") << "Quan" << "a,b" << R"(WIFI:T:WPA;S:Quan;P:a\,b;H:false;;)";
        QTest::newRow("colon in name") << "Tang:2" << "pw" << R"(WIFI:T:WPA;S:Tang\:2;P:pw;H:false;;)";
        QTest::newRow("quote") << "Quan" << R"(say "hi")" << R"(WIFI:T:WPA;S:Quan;P:say \"hi\";H:false;;)";
        QTest::newRow("backslash") << "Quan" << R"(a\b)" << R"(WIFI:T:WPA;S:Quan;P:a\\b;H:false;;)";
        QTest::newRow("spaces and accents stay") << "Cà phê Sữa" << "mật khẩu 1" << "WIFI:T:WPA;S:Cà phê Sữa;P:mật khẩu 1;H:false;;";
    }
    void wifiPayloadEscapes()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, password);
        QFETCH(QString, payload);
        QCOMPARE(buildWifiQrPayload(ssid, password), payload);
    }

    void tableCardsSkipTablesWithoutQr()
    {
        const QList<QrPosterCard> cards = tableQrPosterCards(
            {{QString(), QStringLiteral("1")}, {QStringLiteral("https://q/t/2"), QStringLiteral("2")}},
            QStringLiteral("note"), {QStringLiteral("step")}, QStringLiteral("Table number"));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().title, QStringLiteral("Table number 2"));
        QCOMPARE(cards.first().qrText, QStringLiteral("https://q/t/2"));
        QVERIFY(tableQrPosterCards({{QString(), QStringLiteral("1")}}, {}, {}, QStringLiteral("x")).isEmpty());
    }

    void posterImageGeometry()
    {
        const AppLocalizationsEn en;
        const QStringList steps = standardQrStepLines(en);
        const QByteArray png = drawQrPosterImage(standardTableQrNote(en), steps, posterTestQrPng(QStringLiteral("https://q/t/1"), 290),
                                                 QStringLiteral("Table number 1"));
        const QImage image = QImage::fromData(png, "PNG");
        QCOMPARE(image.width(), 800);
        QCOMPARE(image.height(), qrPosterImageHeight(standardTableQrNote(en), steps, QStringLiteral("Table number 1")));

        // Without a note the canvas ends 62 px below the last step line.
        const int withNote = qrPosterImageHeight(QStringLiteral("A short note"), steps, QStringLiteral("T"));
        const int withoutNote = qrPosterImageHeight(QString(), steps, QStringLiteral("T"));
        QCOMPARE(withNote - withoutNote, int(std::ceil(25 * 1.35)) + 18);

        // A title wider than the column wraps and pushes everything down.
        const int oneLine = qrPosterImageHeight(QString(), {}, QStringLiteral("Bàn 1"));
        const int twoLines = qrPosterImageHeight(QString(), {}, QStringLiteral("Bàn số một trăm hai mươi ba ở tầng hai gần cửa sổ"));
        QCOMPARE(twoLines - oneLine, int(std::round(44 * 1.35)));

        // A 290 px QR grows to 600 px without blurring: only black and white
        // inside the QR square.
        const int qrTop = 132 + int(std::round(44 * 1.35)) + 24;
        QSet<QRgb> colours;
        for (int y = qrTop + 2; y < qrTop + 598; y += 7)
            for (int x = 102; x < 698; x += 7)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(colours, (QSet<QRgb>{0x000000, 0xFFFFFF}));
    }

    void posterImageRefusesUndecodableQr()
    {
        QVERIFY_THROWS_EXCEPTION(QrPosterFailure, drawQrPosterImage({}, {}, QByteArray("not an image"), QStringLiteral("T")));
    }

    void posterImageQrDecodesToItsUrl()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed");
        const QString url = QStringLiteral("https://order.quoven.example/t/table-7");
        const AppLocalizationsVi vi;
        const QByteArray png = drawQrPosterImage(standardTableQrNote(vi), standardQrStepLines(vi),
                                                 posterTestQrPng(url, 290), QStringLiteral("Số bàn 7"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("poster.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        QCOMPARE(posterTestDecode(path), QStringList{url});
    }

    void pdfLayoutCardsPerPage()
    {
        QList<QrPosterCard> cards;
        for (int i = 1; i <= 9; ++i)
            cards.append({QStringLiteral("Table number %1").arg(i), QStringLiteral("https://q/t/%1").arg(i),
                          QStringLiteral("Scan with Zalo to order."), standardQrStepLines(AppLocalizationsEn())});
        const QrPosterPdfLayout layout = layoutQrPosterPdf(cards);
        QCOMPARE(layout.cards.size(), 9);
        int rows = 0;
        QMap<int, int> perRow;
        for (const QrPosterPdfLayout::Placed &placed : layout.cards) {
            QCOMPARE(placed.box.width(), 245.0);
            QVERIFY(placed.box.left() >= 24 && placed.box.right() <= 595.28 - 24);
            QVERIFY(placed.box.top() >= 24 && placed.box.bottom() <= 841.89 - 24);
            rows = std::max(rows, placed.row + 1);
            ++perRow[placed.row];
        }
        QCOMPARE(rows, 5);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(perRow.value(r), 2);
        QCOMPARE(perRow.value(4), 1);
        // Two cards of about 380 pt stand in a row; two rows fit an A4 page.
        QCOMPARE(layout.pageCount, 3);
        QCOMPARE(layout.cards.at(2).page, 0);
        QCOMPARE(layout.cards.at(4).page, 1);

        // A card with neither note nor steps ends right after its code.
        const QrPosterPdfLayout bare = layoutQrPosterPdf({{QStringLiteral("T"), QStringLiteral("x"), {}, {}}});
        const QrPosterPdfLayout stepped = layoutQrPosterPdf({{QStringLiteral("T"), QStringLiteral("x"), {}, {QStringLiteral("1. a")}}});
        QVERIFY(bare.cards.first().box.height() < stepped.cards.first().box.height());
    }

    void pdfPagesDecodeToTheirUrls()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed");
        QList<QrPosterCard> cards;
        for (int i = 1; i <= 5; ++i)
            cards.append({QStringLiteral("Số bàn %1").arg(i), QStringLiteral("https://order.quoven.example/t/table-%1").arg(i),
                          standardTableQrNote(AppLocalizationsVi()), standardQrStepLines(AppLocalizationsVi())});
        const QByteArray pdf = buildQrPosterPdf(cards);
        QVERIFY(pdf.startsWith("%PDF"));
        // The poster faces travel inside the document; five cards take two pages.
        QVERIFY(pdf.contains("BeVietnamPro"));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("posters.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                  file.fileName(), dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        QStringList decoded;
        const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(pages.size(), 2);
        for (const QString &page : pages)
            decoded += posterTestDecode(dir.filePath(page));
        decoded.sort();
        QStringList expected;
        for (const QrPosterCard &card : cards)
            expected << card.qrText;
        QCOMPARE(decoded, expected);
    }

    void exportFolderIsPrivateAndNamesStayInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "table-5-qr.png" << "table-5-qr.png";
        QTest::newRow("slash") << "table-A/1-qr.png" << "table-A_1-qr.png";
        QTest::newRow("climbing") << "table-../../x-qr.png" << "table-.._.._x-qr.png";
        QTest::newRow("reserved") << "table-1:2*?<>|\"\\-qr.png" << "table-1_2_______-qr.png";
        QTest::newRow("dot dot") << ".." << "file";
    }
    void exportFolderIsPrivateAndNamesStayInside()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QTemporaryDir base;
        PrivateExportDir dir(base.path());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(dir.path()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        const QString path = dir.writeFile(name, QByteArray("png"));
        QCOMPARE(QFileInfo(path).fileName(), stored);
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // Writing again replaces the file.
        dir.writeFile(name, QByteArray("second"));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("second"));
    }

    void exportFolderNeverWritesThroughALink()
    {
        QTemporaryDir base;
        const QString outside = base.filePath(QStringLiteral("outside.txt"));
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        QString folder;
        {
            PrivateExportDir dir(base.path());
            folder = dir.path();
            QVERIFY(QFile::link(outside, dir.path() + QStringLiteral("/wifi-qr.png")));
            dir.writeFile(QStringLiteral("wifi-qr.png"), QByteArray("new"));
            QVERIFY(!QFileInfo(dir.path() + QStringLiteral("/wifi-qr.png")).isSymLink());
        }
        QFile f(outside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
        // The folder goes with everything in it.
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QUOVEN_TEST(QrPosterTest)
#include "QrPosterTest.moc"
