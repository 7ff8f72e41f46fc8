/*
 * Checks the QR posters from their inputs to finished output: the Wi-Fi join text, the cards made
 * from tables, the PNG and PDF drawn from them, and the print and save dialogs those go through.
 * The central checks are round trips: codes end up in a PNG or PDF, pdftoppm turns PDF pages into
 * images, and zbarimg must read back the same URLs. Tests that depend wholly on one of these
 * programs are skipped where it is not installed. Dialog tests start a coroutine, spin the event
 * loop until the dialog shows, answer it in code and then wait for the result.
 */
#include "orders/QrPoster.h"
#include "orders/WifiQr.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/fakes/FakePrintService.h"
#include "core/platform/DesktopPrintService.h"
#include "core/platform/FileSaveImageService.h"
#include "core/platform/PlatformFailure.h"
#include "core/texts/AppTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPrintDialog>
#include <QPrinter>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qrencode.h>


using namespace quoven;

namespace {

// A server-style QR image: modules one pixel each with a quiet zone, grown
// to `side` without smoothing.
QByteArray posterTestQrPng(const QString &text, int side)
{
    // The length is passed on explicitly, so the code holds exactly the UTF-8 bytes of the text.
    // Version 0 lets libqrencode pick the smallest symbol that fits.
    const QByteArray bytes = text.toUtf8();
    QRcode *code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    const int modules = code->width + 8;
    QImage image(modules, modules, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only the lowest bit of each data byte says whether the module is dark; the other bits carry
    // the symbol's structure and must be masked off. The offset of 4 steps over the quiet zone.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
    QRcode_free(code);
    // FastTransformation copies the nearest pixel, so the result stays pure black and white.
    // Smooth scaling would add greys, and posterImageGeometry, which counts colours, would then
    // fail because of its input.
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
    // --raw drops the "QR-Code:" prefix, so each output line is just the decoded text. If the
    // program finds no code or does not run, the list is empty and the caller's comparison fails.
    // Callers look for zbarimg first.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), imagePath});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The print dialog the service opened, once it shows.
QPrintDialog *posterTestOpenPrintDialog()
{
    // Requires the dialog to be visible, because a QPrintDialog can exist before it is shown.
    // Returns null until then, which lets callers poll it with QTRY_VERIFY.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

}  // namespace

// The poster image and document, the Wi-Fi join text, printing and saving.
class QrPosterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a function ending in _data first and then the test of the same name once per
    // row. The expected payloads are raw strings, so a single backslash in them is a single
    // character of the payload. The first row also shows that an empty password switches the type
    // to nopass and leaves out the P field altogether.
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

    // A table with an empty QR text gets no card, so two tables give one card here. The title is
    // the given label, a space and the table's name: "Table number" and "2" become "Table number
    // 2". If no table has a code, the list is empty.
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

    // Pins the poster's measurements in pixels. The height is computed by qrPosterImageHeight
    // apart from the drawing, so the two are compared here: if they drift apart, the canvas no
    // longer fits what is drawn on it.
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
        // Taking the note away removes one 25 px text line at 1.35 line height, rounded up, and
        // the 18 px gap: 33.75 becomes 34, and 34 + 18 = 52 px.
        const int withoutNote = qrPosterImageHeight(QString(), steps, QStringLiteral("T"));
        QCOMPARE(withNote - withoutNote, int(std::ceil(25 * 1.35)) + 18);

        // A title wider than the column wraps and pushes everything down.
        const int oneLine = qrPosterImageHeight(QString(), {}, QStringLiteral("Bàn 1"));
        // The longer title must break into exactly two lines, adding one line of 44 × 1.35 = 59.4,
        // rounded to 59 px. Changing the title font or the column width can change where it
        // breaks.
        const int twoLines = qrPosterImageHeight(QString(), {}, QStringLiteral("Bàn số một trăm hai mươi ba ở tầng hai gần cửa sổ"));
        QCOMPARE(twoLines - oneLine, int(std::round(44 * 1.35)));

        // A 290 px QR grows to 600 px without blurring: only black and white
        // inside the QR square.
        const int qrTop = 132 + int(std::round(44 * 1.35)) + 24;
        // The QR square is 600 px wide, centred in the 800 px canvas, so it spans x 100 to 700.
        // Its top is 132 + 59 + 24 = 215. Sampling stays 2 px inside the edges, and since a module
        // is about 600 / 29 = 20.7 px, a step of 7 px lands in every one of them.
        QSet<QRgb> colours;
        for (int y = qrTop + 2; y < qrTop + 598; y += 7)
            for (int x = 102; x < 698; x += 7)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        // Comparing the whole set checks two things at once: both colours occur, so a code really
        // was drawn, and no grey crept in from smoothing. The mask above drops the alpha byte,
        // which would otherwise make the values differ.
        QCOMPARE(colours, (QSet<QRgb>{0x000000, 0xFFFFFF}));
    }

    // Bytes that are not an image must raise QrPosterFailure, so that no poster is produced with
    // an empty space where its code belongs.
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
        // Closing flushes the buffered bytes to disk. zbarimg is a separate process and would
        // otherwise find an incomplete file.
        file.close();
        QCOMPARE(posterTestDecode(path), QStringList{url});
    }

    void pdfLayoutCardsPerPage()
    {
        QList<QrPosterCard> cards;
        for (int i = 1; i <= 9; ++i)
            cards.append({QStringLiteral("Table number %1").arg(i), QStringLiteral("https://q/t/%1").arg(i),
                          QStringLiteral("Scan with Zalo to order."), standardQrStepLines(AppLocalizationsEn())});
        // Nine cards in two columns give rows 0 to 4, the last with a single card. Row numbers run
        // on across pages, which is why the highest row plus one gives 5 although no page has more
        // than two rows.
        const QrPosterPdfLayout layout = layoutQrPosterPdf(cards);
        QCOMPARE(layout.cards.size(), 9);
        int rows = 0;
        QMap<int, int> perRow;
        for (const QrPosterPdfLayout::Placed &placed : layout.cards) {
            // Box measures are in points. A4 is 595.28 × 841.89 pt and each side keeps a 24 pt
            // margin, so 547.28 pt of width remain, enough for two cards of 245 but not for three.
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
        // At two rows per page, card index 2 starts row 1, still on page 0, and index 4 starts row
        // 2, the first on page 1. Five rows therefore need three pages.
        QCOMPARE(layout.cards.at(2).page, 0);
        QCOMPARE(layout.cards.at(4).page, 1);

        // A card with neither note nor steps ends right after its code.
        const QrPosterPdfLayout bare = layoutQrPosterPdf({{QStringLiteral("T"), QStringLiteral("x"), {}, {}}});
        const QrPosterPdfLayout stepped = layoutQrPosterPdf({{QStringLiteral("T"), QStringLiteral("x"), {}, {QStringLiteral("1. a")}}});
        QVERIFY(bare.cards.first().box.height() < stepped.cards.first().box.height());
    }

    // The poster document painted onto a PDF writer, onto a QPrinter set to
    // PDF output (as the print dialog's printer is) and through the real
    // print dialog: each page's codes read back their URLs.
    void posterPagesDecodeToTheirUrls_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("pdf writer") << "writer";
        QTest::newRow("printer") << "printer";
        QTest::newRow("print dialog") << "dialog";
    }
    void posterPagesDecodeToTheirUrls()
    {
        // The three devices take different ways to the same PDF path, and everything after the
        // branches is shared. The two program checks come first, so a skipped run creates no files
        // and opens no dialog.
        QFETCH(QString, device);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed");
        QList<QrPosterCard> cards;
        for (int i = 1; i <= 5; ++i)
            cards.append({QStringLiteral("Số bàn %1").arg(i), QStringLiteral("https://order.quoven.example/t/table-%1").arg(i),
                          standardTableQrNote(AppLocalizationsVi()), standardQrStepLines(AppLocalizationsVi())});
        QTemporaryDir dir;
        const QString pdfPath = dir.filePath(QStringLiteral("posters.pdf"));
        if (device == u"writer") {
            // buildQrPosterPdf returns the whole document in memory. The file object is destroyed
            // at the end of this branch, which flushes and closes it before the path is opened
            // again below.
            const QByteArray pdf = buildQrPosterPdf(cards);
            QVERIFY(pdf.startsWith("%PDF"));
            QFile file(pdfPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
        } else if (device == u"printer") {
            // Paper size and full-page mode are set before painting starts.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setFullPage(true);
            paintQrPosterPages(printer, cards);
        } else {
            QWidget window;
            DesktopPrintService service(&window);
            bool done = false;
            PrintOutcome outcome = PrintOutcome::cancelled;
            // The lambda must stay a named local: a coroutine lambda reaches its captures through
            // the closure object, so calling a temporary would leave them dangling after the first
            // suspension. The captured variables are declared earlier for the same reason.
            auto run = [&]() -> QCoro::Task<> {
                outcome = co_await printQrPosters(&service, cards);
                done = true;
            };
            QCoro::Task<> task = run();
            QPrintDialog *dialog = nullptr;
            // Polls while running the event loop, since the dialog opens from the coroutine. The
            // assignment inside the macro keeps the found pointer for the steps below.
            QTRY_VERIFY((dialog = posterTestOpenPrintDialog()));
            // Job name and paper size must already be on the printer while the dialog is open, so
            // that the user sees A4 and not the device's default.
            QCOMPARE(dialog->printer()->docName(), QStringLiteral("Document"));
            QCOMPARE(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
            // The user picks a PDF file as the printer.
            dialog->printer()->setOutputFileName(pdfPath);
            // Closes the dialog as if the user had pressed Print. The file name has to be set
            // before this, because the coroutine goes on to paint once the dialog is accepted.
            dialog->done(QDialog::Accepted);
            QTRY_VERIFY(done);
            QCOMPARE(outcome, PrintOutcome::printed);
        }
        QFile written(pdfPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The poster faces travel inside the document.
        QVERIFY(written.readAll().contains("BeVietnamPro"));
        written.close();
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                  pdfPath, dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        QStringList decoded;
        // The pattern matches only the images pdftoppm writes with the "page" prefix, not
        // posters.pdf in the same folder. With at most four cards on a page, five cards fill one
        // page and put one card on a second.
        const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        // Five cards take two A4 pages.
        QCOMPARE(pages.size(), 2);
        // A4 at 150 dpi, whatever paper the device would default to.
        const QSize pageSize = QImage(dir.filePath(pages.first())).size();
        // 595.28 pt × 150 / 72 is 1240.2 px, and 841.89 pt gives 1753.9 px. The height may be off
        // by one because devices and the renderer round differently.
        QCOMPARE(pageSize.width(), 1240);
        QVERIFY2(std::abs(pageSize.height() - 1754) <= 1, qPrintable(QString::number(pageSize.height())));
        for (const QString &page : pages)
            decoded += posterTestDecode(dir.filePath(page));
        // zbarimg reports the codes of a page in no order the test relies on, so the results are
        // sorted. The expected list is already in text order only because the numbers have one
        // digit: with ten cards, "table-10" would sort before "table-2" and this list would need
        // sorting too.
        decoded.sort();
        QStringList expected;
        for (const QrPosterCard &card : cards)
            expected << card.qrText;
        QCOMPARE(decoded, expected);
    }

    // Cancelling is an ordinary outcome and not an exception, and the paint callback must not run
    // for it. The outcome starts as printed, the opposite of what is expected, so the final
    // comparison proves that the service set it.
    void printDialogCancelledIsNotAFailure()
    {
        QWidget window;
        DesktopPrintService service(&window);
        bool done = false;
        bool painted = false;
        PrintOutcome outcome = PrintOutcome::printed;
        PrintDocument document{QStringLiteral("Document"), QPageSize(QPageSize::A4),
                               [&](QPagedPaintDevice &) { painted = true; }};
        auto run = [&]() -> QCoro::Task<> {
            outcome = co_await service.print(document);
            done = true;
        };
        QCoro::Task<> task = run();
        QPrintDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = posterTestOpenPrintDialog()));
        dialog->reject();
        QTRY_VERIFY(done);
        QCOMPARE(outcome, PrintOutcome::cancelled);
        QVERIFY(!painted);
    }

    // With no cards the result is still "printed", but no dialog opens. The last row stands for a
    // printer that fails after the dialog, which must reach the caller as a PlatformFailure and
    // not as a cancel.
    void printQrPostersOutcomes_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("user");  // what the print dialog's user does
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("result");
        QTest::newRow("no cards: no dialog") << 0 << "print" << 0 << "printed";
        QTest::newRow("printed") << 2 << "print" << 1 << "printed";
        QTest::newRow("cancelled") << 2 << "cancel" << 1 << "cancelled";
        QTest::newRow("printer error") << 2 << "fail" << 1 << "failure";
    }
    void printQrPostersOutcomes()
    {
        QFETCH(int, cards);
        QFETCH(QString, user);
        QFETCH(int, dialogs);
        QFETCH(QString, result);
        test::FakePrintService printer;
        printer.cancelling = user == u"cancel";
        printer.failing = user == u"fail";
        QList<QrPosterCard> list;
        for (int i = 0; i < cards; ++i)
            list.append({QStringLiteral("T %1").arg(i), QStringLiteral("https://q/t/%1").arg(i), {}, {}});
        QString answer;
        try {
            // Any outcome other than printed is read as cancelled, and a PlatformFailure leaves
            // the expression through the catch below. This turns three kinds of ending into one
            // comparable text.
            answer = test::runTask(printQrPosters(&printer, list)) == PrintOutcome::printed ? QStringLiteral("printed")
                                                                                       : QStringLiteral("cancelled");
        } catch (const PlatformFailure &) {
            answer = QStringLiteral("failure");
        }
        QCOMPARE(answer, result);
        QCOMPARE(printer.dialogsOpened, dialogs);
        // The card count is needed in this condition because the empty list also answers "printed"
        // although no job was made. In the other cases nothing may have reached the printer.
        if (answer == u"printed" && cards > 0) {
            QCOMPARE(printer.jobs.size(), 1);
            QCOMPARE(printer.jobs.first().documentName, QStringLiteral("Document"));
            QCOMPARE(printer.jobs.first().pageSize.id(), QPageSize::A4);
            QVERIFY(printer.jobs.first().pdf.startsWith("%PDF"));
        } else {
            QVERIFY(printer.jobs.isEmpty());
        }
    }

    // The poster image saved through the save dialog: offered in the start
    // folder under a name that stays in it, written there whole, or not at
    // all.
    void savedPosterLandsInTheChosenFolder_data()
    {
        // Each slash or reserved character becomes one underscore, while dots stay.
        // "table-../../x-qr.png" turns into "table-.._.._x-qr.png", a plain file name that can no
        // longer climb out of the folder. The seven characters after "table-1:2" give seven
        // underscores, and ".." alone is replaced by "image.png".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("user");  // what the save dialog's user does
        QTest::addColumn<QString>("stored");  // empty: nothing written
        QTest::newRow("plain") << "table-5-qr.png" << "save" << "table-5-qr.png";
        QTest::newRow("slash") << "table-A/1-qr.png" << "save" << "table-A_1-qr.png";
        QTest::newRow("climbing") << "table-../../x-qr.png" << "save" << "table-.._.._x-qr.png";
        QTest::newRow("reserved") << "table-1:2*?<>|\"\\-qr.png" << "save" << "table-1_2_______-qr.png";
        QTest::newRow("dot dot") << ".." << "save" << "image.png";
        QTest::newRow("cancelled") << "wifi-qr.png" << "cancel" << "";
        QTest::newRow("folder gone") << "remote-qr.png" << "vanish" << "";
    }
    void savedPosterLandsInTheChosenFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, user);
        QFETCH(QString, stored);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(folder));
        test::FakeFileSelector selector;
        // The fake stands for the user: keeping the suggestion means pressing Save, an answer in a
        // folder that does not exist makes the write fail, and with neither set the dialog counts
        // as cancelled.
        selector.saveKeepsSuggestion = user == u"save";
        if (user == u"vanish")
            selector.saveAnswer = base.filePath(QStringLiteral("gone/remote-qr.png"));
        FileSaveImageService saver(selector, [folder] { return folder; });
        const QString url = QStringLiteral("https://order.quoven.example/t/table-5");

        std::optional<QString> saved;
        bool failed = false;
        try {
            saved = test::runTask(savePngAndShare(&saver, posterTestQrPng(url, 290), name));
        } catch (const PlatformFailure &) {
            failed = true;
        }
        // The dialog is asked exactly once, whatever comes of it. A cancel gives an empty result
        // without an exception; only the failed write throws.
        QCOMPARE(selector.requests.size(), 1);
        QCOMPARE(selector.requests.first().directory, folder);
        QCOMPARE(failed, user == u"vanish");
        QCOMPARE(saved.has_value(), !stored.isEmpty());
        if (stored.isEmpty()) {
            // Hidden files are listed too, so a temporary file left behind would be noticed. The
            // missing folder must not have been created on the way either.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
            QVERIFY(!QFileInfo::exists(base.filePath(QStringLiteral("gone"))));
            return;
        }
        QCOMPARE(selector.requests.first().suggestedName, stored);
        QCOMPARE(*saved, QDir(folder).filePath(stored));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{stored});
        QCOMPARE(QImageReader(*saved).format(), QByteArray("png"));
        if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QCOMPARE(posterTestDecode(*saved), QStringList{url});
        QCOMPARE(savedImageMessage(AppLocalizationsEn(), *saved), QStringLiteral("Image saved to the folder ") + folder);
    }

    // The bytes are checked before the dialog opens: the selector would have accepted the save,
    // yet it receives no request. The user is never asked where to put a file that cannot be
    // written as an image.
    void savedImageMustDecode()
    {
        test::FakeFileSelector selector;
        selector.saveKeepsSuggestion = true;
        FileSaveImageService saver(selector, [] { return QDir::tempPath(); });
        QVERIFY_THROWS_EXCEPTION(QrPosterFailure, test::runTask(savePngAndShare(&saver, QByteArray("not an image"), QStringLiteral("x.png"))));
        QVERIFY(selector.requests.isEmpty());
    }

    void saveStartsInPicturesElseDownloads_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pictures") << true << true << "Pictures";
        QTest::newRow("downloads") << false << true << "Downloads";
        QTest::newRow("home") << false << false << "";
    }
    void saveStartsInPicturesElseDownloads()
    {
        QFETCH(bool, pictures);
        QFETCH(bool, downloads);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // QStandardPaths on Linux finds the user's folders through HOME and the user-dirs.dirs
        // file under XDG_CONFIG_HOME. Both point into a temporary folder here, so the settings of
        // the machine running the test do not count.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        if (pictures)
            QDir().mkpath(home.filePath(QStringLiteral("Pictures")));
        if (downloads)
            QDir().mkpath(home.filePath(QStringLiteral("Downloads")));
        const QString folder = defaultImageSaveFolder();
        // The environment is restored before the comparison, because a failing QCOMPARE returns at
        // once and later tests in the same process would keep the temporary home.
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        // With neither folder present the home folder itself is expected. Cleaning both paths
        // keeps a trailing slash from making equal folders look different.
        QCOMPARE(QDir::cleanPath(folder), QDir::cleanPath(home.filePath(expected)));
    }
};

QUOVEN_TEST(QrPosterTest)
#include "QrPosterTest.moc"
