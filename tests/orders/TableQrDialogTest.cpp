/*
 * Opens the table QR dialog and the Wi-Fi QR dialog in a window, clicks their buttons, and checks
 * what the fake save and print services received and which dialogs are left on screen. init builds
 * the fixture, then the sample store on the fixture's server, then signs in; cleanup takes them
 * down in the opposite direction, dialogs first. The fakes are told before the click whether to
 * finish, cancel, fail or wait. A saved PNG or printed PDF is read back as a QR code, but only
 * where the external decoding tools are installed.
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "orders/DiningTable.h"
#include "orders/WifiQr.h"
#include "orders/ui/TableQrDialog.h"
#include "orders/ui/WifiQrDialog.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakePrintService.h"
#include "support/fakes/FakeSaveImageService.h"
#include "support/standin/SampleStore.h"
#include "ui/AppDialog.h"
#include "ui/DialogRoute.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// A failed check in here returns from this helper only: the test is marked as failed, but the
// calling slot runs on.
void qrDialogClick(QWidget *widget)
{
    QVERIFY(widget);
    // A click on a disabled button would do nothing, so this polls until the button can take it.
    QTRY_VERIFY(widget->isEnabled());
    click(widget);
}

// Reads the QR texts out of an image or PDF by running external tools over a temporary copy, one
// list entry per output line. If the file can't be opened or a tool gives no output, the list is
// empty, so a comparison with the expected text fails.
QStringList qrDialogDecode(const QByteArray &bytes, const QString &suffix)
{
    // Holds the input and the rendered page, and deletes both when the function returns.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("in.") + suffix));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closing flushes the buffered bytes, so the tools, which open the file by its path, see it
    // complete.
    file.close();
    QString image = file.fileName();
    // zbarimg gets a picture, so a PDF is first rendered to a PNG at 150 dpi. With -singlefile the
    // output is named page.png, without a page number, which is the name picked up below.
    if (suffix == u"pdf") {
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), file.fileName(), dir.filePath(QStringLiteral("page"))});
        render.waitForFinished(30000);
        image = dir.filePath(QStringLiteral("page.png"));
    }
    QProcess zbar;
    // With --raw the output is the bare code text without a type prefix, so it can be compared
    // directly with the expected text.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), image});
    zbar.waitForFinished(20000);
    // Each text ends in a newline; skipping empty parts keeps that from adding an empty last
    // entry. One code thus gives a list of exactly one string.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// The table QR dialog's two ways onto paper, driven with real clicks over the
// stand-in's sample table and the fake print and save dialogs.
class TableQrDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it must be dropped before f.
    std::unique_ptr<SampleStore> store;
    // Parent of the dialogs under test; a test that opens a dialog makes a new one.
    std::unique_ptr<QWidget> window;

    // The URL set here is what paperWays expects to read back from the saved PNG and the printed
    // PDF.
    DiningTable sampleTable() const
    {
        DiningTable table;
        table.id = QStringLiteral("table-1");
        table.tableNumber = QStringLiteral("1");
        table.qrUrl = QStringLiteral("https://order.quoven.example/t/table-1");
        table.scanCount = 3;
        return table;
    }

    // Returns once the dialog and its QR image are both visible, so a test can click straight
    // away. A check that fails in here doesn't stop the calling test.
    void openDialog(const DiningTable &table)
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(900, 800)));
        // The builder captures this plain pointer, so f has to outlive the dialog; cleanup deletes
        // the dialog routes before it resets f. The table is captured as a copy.
        ProviderContainer *container = f->container.get();
        openAppDialog(window.get(), [container, table](DialogRoute &route) {
            return buildTableQrDialog(route, *container, table);
        });
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("table-qr-dialog")));
        // The server's image has arrived.
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("table-qr-image")) && inOpenDialogs(QStringLiteral("table-qr-image"))->isVisible());
    }

private Q_SLOTS:
    // QTest runs this before each data row, so no row sees requests, jobs or fake settings left by
    // another.
    void init()
    {
        // Set before any widget exists, so no dialog is built with its animations on.
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    // The order matters: the dialogs reach into the fixture's container and the store was built on
    // its server, so f goes last of the objects.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        // Runs events still queued while the animation override is in force; only then is it
        // handed back.
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Download saves the poster image, Print prints the poster card; for
    // each, what the user does in the system dialog and what the table QR
    // dialog shows afterwards.
    void paperWays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("user");     // what the system dialog's user does
        QTest::addColumn<QString>("outcome");  // the dialog shown afterwards; empty: none
        // The folder must match the one the fake save service reports. toNativeSeparators turns
        // the slashes into backslashes on Windows, as the expected text needs there.
        const QString saved = "Đã lưu ảnh vào thư mục " + QDir::toNativeSeparators(QStringLiteral("/home/owner/Pictures"));
        QTest::newRow("download saved") << "table-qr-download" << "done" << saved;
        QTest::newRow("download cancelled") << "table-qr-download" << "cancel" << "";
        QTest::newRow("download write error") << "table-qr-download" << "fail" << "Thất bại";
        QTest::newRow("print printed") << "table-qr-print" << "done" << QString::fromUtf8("Đã gửi 1 mã QR tới máy in.");
        QTest::newRow("print cancelled") << "table-qr-print" << "cancel" << "";
        QTest::newRow("print printer error") << "table-qr-print" << "fail" << "Thất bại";
    }
    void paperWays()
    {
        QFETCH(QString, button);
        QFETCH(QString, user);
        QFETCH(QString, outcome);
        FakeSaveImageService &saver = *f->platform->saveImage;
        FakePrintService &printer = *f->platform->print;
        // Both fakes get the same setting, though a row uses just one of them. For "done" both
        // flags are false and the job goes through.
        saver.cancelling = printer.cancelling = user == u"cancel";
        saver.failing = printer.failing = user == u"fail";
        const bool download = button == u"table-qr-download";
        openDialog(sampleTable());
        qrDialogClick(inOpenDialogs(button));
        // Which fake is looked at follows from the button, and a count of 1 also shows that one
        // click opened one system dialog.
        QTRY_COMPARE(download ? saver.dialogsOpened : printer.dialogsOpened, 1);
        // The job is over once its button is back; its outcome is shown by then.
        QTRY_VERIFY(inOpenDialogs(button)->isEnabled());
        // One card is the table dialog alone: after a cancel nothing may have been put on top of
        // it.
        if (outcome.isEmpty())
            QCOMPARE(openDialogCards().size(), 1);
        else
            QVERIFY(openDialogShows(outcome));
        // Only a finished job leaves a record; cancel and fail must both leave the list empty.
        QCOMPARE(download ? saver.saved.size() : printer.jobs.size(), user == u"done" ? 1 : 0);
        // What follows reads the first record, which exists only after "done".
        if (user != u"done")
            return;
        // Without both tools the read-back is skipped and the row still passes on the checks
        // before it.
        const bool decoders = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
        if (download) {
            QCOMPARE(saver.saved.first().suggestedName, QStringLiteral("table-1-qr.png"));
            // An image that can't be parsed has width 0, so this also proves that the bytes are a
            // PNG.
            QCOMPARE(QImage::fromData(saver.saved.first().bytes, "PNG").width(), 800);
        }
        // Comparing whole lists demands exactly one code with exactly this text; a second code in
        // the picture would fail too.
        if (decoders)
            QCOMPARE(download ? qrDialogDecode(saver.saved.first().bytes, QStringLiteral("png"))
                              : qrDialogDecode(printer.jobs.first().pdf, QStringLiteral("pdf")),
                     QStringList{sampleTable().qrUrl});
    }

    // At the size the dialog settles in, in both languages, every action
    // shows its whole text, the actions end at the card's right padding and
    // keep 10 px apart, and where they do not fit side by side (English) the
    // last one goes onto a row of its own instead of all three shrinking.
    void actionsShowTheirWholeTextsRightAlignedAndWrap_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");  // cancel, download, print
        // Checked against row numbers worked out from the buttons' y positions: in the "en" row,
        // 0, 0, 1 puts print alone on the second row.
        QTest::addColumn<QList<int>>("rows");    // the row of each action, from 0
        QTest::newRow("vi") << "vi" << QStringList{"Huỷ", "Tải", "In mã QR"} << QList<int>{0, 0, 0};
        QTest::newRow("en") << "en" << QStringList{"Cancel", "Download", "Print QR"} << QList<int>{0, 0, 1};
    }
    void actionsShowTheirWholeTextsRightAlignedAndWrap()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, rows);
        // The language is switched before the dialog opens, so its buttons are built with the
        // texts of that language.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(language)));
        openDialog(sampleTable());
        auto *card = inOpenDialogs<AppDialog>(QStringLiteral("table-qr-dialog"));
        QVERIFY(card && card->actionsRow());
        QWidget *row = card->actionsRow();
        // The order cancel, download, print must match the texts and rows columns, as the three
        // lists are read by the same index.
        const QList<ContentButton *> buttons{inOpenDialogs<ContentButton>(QStringLiteral("table-qr-cancel")),
                                             inOpenDialogs<ContentButton>(QStringLiteral("table-qr-download")),
                                             inOpenDialogs<ContentButton>(QStringLiteral("table-qr-print"))};
        // A common parent means that x, y and geometry share the row's coordinates, which the
        // comparisons below rely on.
        for (ContentButton *button : buttons)
            QVERIFY(button && button->parentWidget() == row);
        // Settled: the card holds the whole action row, and every action
        // lies inside it.
        const auto settled = [&] {
            if (row->y() + row->height() > card->height())
                return false;
            for (ContentButton *button : buttons) {
                if (!button->isVisible() || !row->rect().contains(button->geometry()))
                    return false;
            }
            return true;
        };
        // The wrapped layout may take several passes to come to rest, so the condition is polled
        // for up to 20 seconds before anything is measured.
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
        QCOMPARE(card->width(), 368);

        // Collects the distinct y positions. Three buttons at the same y leave one entry; print on
        // its own row leaves two.
        QList<int> tops;
        for (int i = 0; i < buttons.size(); ++i) {
            ContentButton *button = buttons[i];
            QCOMPARE(button->text(), texts[i]);
            // The width the text needs in the button's own font; if it were more than textRoom,
            // the text would be cut.
            const double needed = QFontMetricsF(button->textFont()).horizontalAdvance(texts[i]);
            QVERIFY2(needed <= button->textRoom(),
                     qPrintable(QStringLiteral("%1: %2 wide in %3").arg(texts[i]).arg(needed).arg(button->textRoom())));
            if (!tops.contains(button->y()))
                tops.append(button->y());
        }
        // Once sorted, a y position's index is its row number. With tops at 0 and 50, buttons at y
        // 0, 0 and 50 give rows 0, 0 and 1.
        std::sort(tops.begin(), tops.end());
        QList<int> shownRows;
        for (ContentButton *button : buttons)
            shownRows.append(int(tops.indexOf(button->y())));
        // Must pass before the loop below, which groups the buttons by the expected rows and takes
        // the last of each group; equality guarantees that no group is empty.
        QCOMPARE(shownRows, rows);
        // Each row ends at the card's right padding, its actions 10 px
        // apart; a second row starts 10 px under the first.
        for (int r = 0; r < tops.size(); ++r) {
            QList<ContentButton *> line;
            for (int i = 0; i < buttons.size(); ++i)
                if (rows[i] == r)
                    line.append(buttons[i]);
            // QRect::right() is x + width - 1, so adding 1 gives the true edge. A row 368 wide
            // would have its last button end at 344.
            QCOMPARE(line.last()->geometry().right() + 1, row->width() - 24);
            for (int i = 1; i < line.size(); ++i)
                QCOMPARE(line[i]->x() - (line[i - 1]->geometry().right() + 1), 10);
        }
        // The first button's height stands for the height of the first row.
        if (tops.size() > 1)
            QCOMPARE(tops[1] - (tops[0] + buttons.front()->height()), 10);
    }

    // With an empty URL the click must open neither the system print dialog nor a message.
    // openDialog still waits for the image first.
    void tableWithoutQrUrlPrintsNothing()
    {
        DiningTable table = sampleTable();
        table.qrUrl.clear();
        openDialog(table);
        qrDialogClick(inOpenDialogs(QStringLiteral("table-qr-print")));
        // The button being enabled again marks the end of the attempt, so the counts below are
        // read after it.
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("table-qr-print"))->isEnabled());
        QCOMPARE(f->platform->print->dialogsOpened, 0);
        QCOMPARE(openDialogCards().size(), 1);
    }

    // The Wi-Fi join code goes the same two ways: saved as wifi-qr.png with
    // the folder named, and printed as a card that reads back the join text.
    // A busy button keeps its width and shows a ring where its icon was,
    // sized as each dialog has it, until its job ends; the table dialog's
    // two jobs each mark only their own button.
    void busyButtonsShowTheirRing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("diameter");
        QTest::newRow("table download") << "table-qr-download" << 14;
        QTest::newRow("table print") << "table-qr-print" << 14;
        QTest::newRow("wifi print") << "wifi-qr-print" << 16;
        QTest::newRow("wifi save, the print button's ring") << "wifi-qr-save" << 16;
    }
    void busyButtonsShowTheirRing()
    {
        QFETCH(QString, button);
        QFETCH(int, diameter);
        const bool wifi = button.startsWith(u"wifi");
        // Held fakes leave the job open, so the ring stays up as long as the checks need it. Both
        // are held before the click, whichever one the row uses.
        f->platform->print->hold();
        f->platform->saveImage->hold();
        if (wifi) {
            window = std::make_unique<QWidget>();
            QVERIFY(showWindow(*window, QSize(900, 800)));
            openWifiQrDialog(window.get(), *f->container, QStringLiteral("Quan Garden"), QStringLiteral("pw-123"));
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("wifi-qr-image")) && inOpenDialogs(QStringLiteral("wifi-qr-image"))->isVisible());
        } else {
            openDialog(sampleTable());
        }
        auto *pressed = inOpenDialogs<ContentButton>(button);
        QVERIFY(pressed);
        // The ring isn't always on the pressed button: in the Wi-Fi dialog the print button shows
        // it for saving as well.
        auto *ringed = wifi ? inOpenDialogs<ContentButton>(QStringLiteral("wifi-qr-print")) : pressed;
        // For a table row this is the other job's button; for both Wi-Fi rows it is the save
        // button, which must not show a ring.
        auto *other = inOpenDialogs<ContentButton>(wifi ? QStringLiteral("wifi-qr-save")
                                                        : button == u"table-qr-print" ? QStringLiteral("table-qr-download")
                                                                                      : QStringLiteral("table-qr-print"));
        QVERIFY(ringed && other);
        QVERIFY(ringed->icon());
        // Measured before the click, as the reference for the width while busy.
        const int width = ringed->width();
        qrDialogClick(pressed);
        QTRY_VERIFY(ringed->isWorking() && ringed->workingRing() && ringed->workingRing()->isVisible());
        QCOMPARE(ringed->workingRing()->size(), QSize(diameter, diameter));
        QVERIFY(ringed->rect().contains(ringed->workingRing()->geometry()));
        QCOMPARE(ringed->width(), width);
        QVERIFY(!pressed->isEnabled());
        // The Wi-Fi dialog does one thing at a time; the table dialog's other job stays free.
        QCOMPARE(other->isEnabled(), !wifi);
        QCOMPARE(other->isWorking(), false);
        // Releases both fakes, so the job that was started can end.
        f->platform->print->release();
        f->platform->saveImage->release();
        QTRY_VERIFY(!ringed->isWorking());
        // The ring is gone from the button, not just hidden.
        QVERIFY(!ringed->workingRing());
        QTRY_VERIFY(pressed->isEnabled());
    }

    void wifiDialogSavesAndPrintsItsJoinCode()
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(900, 800)));
        openWifiQrDialog(window.get(), *f->container, QStringLiteral("Quan Garden"), QStringLiteral("pw-123"));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("wifi-qr-image")) && inOpenDialogs(QStringLiteral("wifi-qr-image"))->isVisible());
        // Built by the same function the expected read-back uses, so the test checks that the
        // picture carries this text, not how the text is put together.
        const QString payload = buildWifiQrPayload(QStringLiteral("Quan Garden"), QStringLiteral("pw-123"));

        qrDialogClick(inOpenDialogs(QStringLiteral("wifi-qr-save")));
        QTRY_COMPARE(f->platform->saveImage->saved.size(), 1);
        QCOMPARE(f->platform->saveImage->saved.first().suggestedName, QStringLiteral("wifi-qr.png"));
        QTRY_VERIFY(openDialogShows("Đã lưu ảnh vào thư mục " + QDir::toNativeSeparators(QStringLiteral("/home/owner/Pictures"))));
        const bool decoders = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
        if (decoders)
            QCOMPARE(qrDialogDecode(f->platform->saveImage->saved.first().bytes, QStringLiteral("png")), QStringList{payload});
        // The success line's dialog goes; the Wi-Fi dialog stays.
        for (DialogRoute *route : openDialogRoutes())
            if (!route->card()->findChild<QWidget *>(QStringLiteral("wifi-qr-save")))
                route->dismiss();
        // Waits until only the Wi-Fi dialog is left, so that the print click doesn't happen under
        // a message dialog.
        QTRY_COMPARE(openDialogCards().size(), 1);

        qrDialogClick(inOpenDialogs(QStringLiteral("wifi-qr-print")));
        QTRY_COMPARE(f->platform->print->jobs.size(), 1);
        if (decoders)
            QCOMPARE(qrDialogDecode(f->platform->print->jobs.first().pdf, QStringLiteral("pdf")), QStringList{payload});
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
QUOVEN_TEST(TableQrDialogTest)
#include "TableQrDialogTest.moc"
