/*
 * Drives the tables page and single table tiles against a sample store on the fixture's server,
 * and checks labels, dialogs, print jobs and the requests that arrived. showScreen builds the page
 * and waitForTile waits for the list to load. A reload replaces the tile widgets, so tests that
 * force one by invalidating diningTablesProvider keep the old tile in a QPointer, wait for it to
 * turn null and look the new one up. The lock tests hold the server's answer back, try a second
 * time, count the requests and then release the answer.
 */
#include "core/net/NetTestKit.h"
#include "orders/TablesRepository.h"
#include "orders/ui/TableActions.h"
#include "orders/ui/TablePricingDialog.h"
#include "orders/ui/RemoteQrCard.h"
#include "orders/ui/TableTile.h"
#include "orders/ui/TablesScreen.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakePrintService.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppCheckbox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/EntranceReveal.h"
#include "ui/MotionController.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// The page is given this provider's address and puts its subtitle there, where a test can read it
// from the container. Being a namespace constant, it outlives every screen. It starts out as no
// subtitle.
const StateProvider<std::optional<QString>> tablesTestSubtitle(
    "tablesTestSubtitle", [](Ref &) { return std::optional<QString>(); });

// Sends the mouse event at once, without waiting for the widget to be enabled; the remote QR test
// relies on that to click a locked switch.
void tablesClick(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Opens a wide tile's flyout with a click on its "…" button and picks the
// action at `index` (1: enable/disable QR).
void tablesPickAction(TableTile *tile, int index)
{
    QVERIFY(tile);
    tablesClick(tile->findChild<QWidget *>(QStringLiteral("table-actions-button")));
    // The flyout is a window of its own and not a child of the tile, so it is searched for among
    // the top-level widgets.
    QWidget *flyout = nullptr;
    // The lambda runs again on each poll until a visible flyout turns up. The extra parentheses
    // keep the assignment together as one condition inside the macro.
    QTRY_VERIFY((flyout = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u"table-actions-flyout" && top->isVisible())
                return top;
        // The cast gives both return statements the type QWidget *; a bare nullptr would clash
        // with the type deduced from the first one.
        return static_cast<QWidget *>(nullptr);
    }()));
    tablesClick(flyout->findChild<QPushButton *>(QStringLiteral("table-action-%1").arg(index)));
}

QString tileText(QWidget *tile, const char *name)
{
    auto *label = tile->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace

// The tables page, its tiles and their actions over the stand-in's sample
// store, driven with real events.
class TablesScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it is dropped before f.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // The fixture's clock is set to this moment, and start times are counted back from it, so the
    // durations shown don't depend on when the test runs.
    const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC);

    // The width decides which layout the page and its grid choose, so tests pass it on purpose.
    // The layout makes the screen a child of the window, and resetting the window deletes it;
    // calling this again drops the earlier screen.
    TablesScreen *showScreen(int width)
    {
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        auto *screen = new TablesScreen(*f->container, TablesScreen::Settings{&tablesTestSubtitle});
        box->addWidget(screen);
        window->resize(width, 900);
        window->show();
        // A window that isn't exposed gives only a warning here; the waits in the tests then
        // decide whether they can go on.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        return screen;
    }

    // Looks the tile up by object name on every poll, since a reload may swap the widget while
    // waiting. The pointer it returns is good only until the next rebuild. After 20 seconds it
    // warns and returns what it last found, which is null or a tile that isn't visible.
    TableTile *waitForTile(TablesScreen *screen, const QString &id)
    {
        TableTile *tile = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            tile = screen->findChild<TableTile *>(QStringLiteral("table-tile-") + id);
            return tile && tile->isVisible();
        }, 20000);
        if (!shown)
            qWarning("table tile %s never showed", qPrintable(id));
        return tile;
    }

    // Shows one compact tile without the page around it, so its width is exactly the given one and
    // no list has to load.
    TableTile *showTile(const DiningTable &table, int width)
    {
        window = std::make_unique<QWidget>();
        TableTile::Settings s;
        s.table = table;
        s.compact = true;
        auto *tile = new TableTile(*f->container, s, window.get());
        tile->setGeometry(0, 0, width, 190);
        window->resize(width, 200);
        window->show();
        return tile;
    }

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        // The clock is set before the store is built and the owner signs in, so both already work
        // at the fixed time.
        f->clock.setNow(now);
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // The windows are collected first and deleted afterwards, because deleting changes the
        // list of top-level widgets. Deleting one may take another with it; its QPointer is then
        // null, and deleting null does nothing.
        QList<QPointer<QWidget>> routes;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<DialogRoute *>(top) || top->objectName() == u"table-actions-flyout")
                routes << top;
        for (const QPointer<QWidget> &route : routes)
            delete route.data();
        // The window's widgets use the container in f, and the store uses its server, so f is
        // reset after both.
        window.reset();
        store.reset();
        f.reset();
        // Lets queued events run while animations are still overridden.
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    void compactTileStates_data()
    {
        QTest::addColumn<int>("minutesAgo");  // -1: no start time
        QTest::addColumn<bool>("seated");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("unpaid");
        QTest::addColumn<bool>("hourly");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<QString>("payment");
        // An unpaid amount above 0 makes the label "Chưa thu"; the rows without one, apart from
        // the hourly table, show "Đã thu".
        QTest::newRow("59 minutes") << 59 << true << "ACTIVE" << qint64(29000) << false << "59 phút" << "Chưa thu";
        QTest::newRow("one hour") << 60 << true << "ACTIVE" << qint64(0) << false << "1g00" << "Đã thu";
        QTest::newRow("two and a half hours") << 150 << true << "ACTIVE" << qint64(0) << false << "2g30" << "Đã thu";
        // A start later than now must count as 0 minutes, not as a negative time.
        QTest::newRow("start in the future") << -30 << true << "ACTIVE" << qint64(0) << false << "0 phút" << "Đã thu";
        QTest::newRow("no start time") << -1 << true << "ACTIVE" << qint64(0) << false << "Đang có khách" << "Đã thu";
        // The unpaid total is 0 here as well, yet the table counts as not paid: with an hourly
        // rate the stay itself is charged.
        QTest::newRow("hourly never settled") << 5 << true << "ACTIVE" << qint64(0) << true
                                              << "5 phút · 60.000đ/giờ" << "Chưa thu";
        QTest::newRow("free") << -1 << false << "ACTIVE" << qint64(0) << false << "Trống" << "<none>";
        QTest::newRow("inactive") << -1 << false << "INACTIVE" << qint64(0) << false << "Ngừng hoạt động" << "<none>";
    }
    void compactTileStates()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, seated);
        QFETCH(QString, status);
        QFETCH(qint64, unpaid);
        QFETCH(bool, hourly);
        QFETCH(QString, statusLine);
        QFETCH(QString, payment);
        DiningTable t;
        t.id = QStringLiteral("t-1");
        t.tableNumber = QStringLiteral("7");
        t.status = status;
        t.hasActiveSession = seated;
        t.sessionTotal = seated ? 85000 : 0;
        t.sessionUnpaidTotal = unpaid;
        // Only the hourly row gets a pricing mode; 60000 is the rate that the status line writes
        // as 60.000đ/giờ.
        if (hourly) {
            t.pricingMode = QStringLiteral("HOURLY");
            t.hourlyPrice = 60000;
        }
        // The extra 20 seconds check that started minutes are rounded down: 59 gives a start 3560
        // seconds ago, shown as 59 minutes. The value -1 leaves the start time unset.
        if (minutesAgo != -1)
            t.sessionStartedAt = now.addSecs(-60 * qint64(minutesAgo) - 20);
        // Other negative values mean a start in the future and replace the time set just above:
        // -30 gives a start exactly 1800 seconds after now.
        if (minutesAgo < -1)
            t.sessionStartedAt = now.addSecs(-60 * qint64(minutesAgo));
        TableTile *tile = showTile(t, 200);
        QCOMPARE(tileText(tile, "table-status-line"), statusLine);
        QCOMPARE(tileText(tile, "table-payment-label"), payment);
        // The hint belongs to a free table that is in service; an occupied or inactive one must
        // not have it.
        const bool hint = tile->findChild<QLabel *>(QStringLiteral("table-open-hint")) != nullptr;
        QCOMPARE(hint, !seated && status == u"ACTIVE");
    }

    // Pins the limit from both sides: at 149 pixels the chip is hidden, at 150 it shows.
    void narrowCompactTileHidesTheChip()
    {
        DiningTable t;
        t.id = QStringLiteral("t-2");
        t.tableNumber = QStringLiteral("2");
        t.hasActiveSession = true;
        TableTile *tile = showTile(t, 149);
        auto *chip = tile->findChild<StatusChip *>(QStringLiteral("table-status-chip"));
        // The chip has to exist even when hidden, since the wider tile must bring it back.
        QVERIFY(chip);
        QVERIFY(!chip->isVisible());
        // Only the tile is widened and the window stays as it was, so it is the tile's own width
        // that counts.
        tile->setGeometry(0, 0, 150, 190);
        QTRY_VERIFY(chip->isVisible());
    }

    void screenCountsTablesAndSummarises()
    {
        TablesScreen *screen = showScreen(1100);
        QVERIFY(waitForTile(screen, QStringLiteral("table-1")));
        const QList<QJsonObject> &tables = standin::sampleOrdersOf(*store)->tables;
        QCOMPARE(tables.size(), 12);
        // Counted from the store's own data, so the expected chip texts follow the sample: with 5
        // tables in use, the chips would have to say 5 and 7.
        int inUse = 0;
        for (const QJsonObject &t : tables)
            inUse += t.value(QStringLiteral("has_active_session")).toBool() ? 1 : 0;
        // Guards the sample itself: with no table in use the count would prove little.
        QVERIFY(inUse > 0);
        auto *used = screen->findChild<StatusChip *>(QStringLiteral("tables-in-use-chip"));
        QVERIFY(used);
        QCOMPARE(used->text(), QString::number(inUse) + QStringLiteral(" đang dùng"));
        QCOMPARE(screen->findChild<StatusChip *>(QStringLiteral("tables-free-chip"))->text(),
                 QString::number(12 - inUse) + QStringLiteral(" trống"));
        // The subtitle reaches the provider on its own schedule, so it is polled and not read
        // once.
        QTRY_COMPARE(f->container->read(tablesTestSubtitle), std::optional<QString>(QStringLiteral("12 bàn · QR đặt món đang bật")));
        // At a page width of 1100 the tiles are the wide kind, which the tests that use the "…"
        // button need.
        QVERIFY(!waitForTile(screen, QStringLiteral("table-1"))->compact());
    }

    // Covers both ways out of the dialog: an hourly rate of 0 is refused before any request is
    // sent, and the mode without a time charge is saved.
    void pricingRefusesAZeroRate()
    {
        TablesScreen *screen = showScreen(1100);
        TableTile *tile = waitForTile(screen, QStringLiteral("table-2"));
        QVERIFY(tile);
        openTablePricingDialog(tile, *f->container, tile->table());
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("pricing-mode-hourly")));
        tablesClick(test::inOpenDialogs(QStringLiteral("pricing-mode-hourly")));
        auto *rate = test::inOpenDialogs<AppTextField>(QStringLiteral("pricing-rate"));
        QVERIFY(rate && rate->lineEdit());
        // The field may already hold a rate, so it is emptied before the 0 is typed.
        rate->lineEdit()->clear();
        QTest::keyClicks(rate->lineEdit(), QStringLiteral("0"));
        tablesClick(test::inOpenDialogs(QStringLiteral("pricing-save")));
        auto *error = test::inOpenDialogs<QLabel>(QStringLiteral("pricing-error"));
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Chọn tính theo giờ thì phải nhập đơn giá lớn hơn 0."));
        // A refused save must leave the dialog open, so the rate can be corrected.
        QVERIFY(test::inOpenDialogs(QStringLiteral("table-pricing-dialog")));
        // The path is the route pattern with its placeholders, not a filled-in address; the
        // server's request log is asked with it.
        QVERIFY(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/tables/{tableId}/pricing")).isEmpty());

        // "No time charge" sends NONE and 0 whatever the field holds.
        tablesClick(test::inOpenDialogs(QStringLiteral("pricing-mode-none")));
        // Choosing the other mode must take the message away, as it no longer applies.
        QVERIFY(!error->isVisible());
        tablesClick(test::inOpenDialogs(QStringLiteral("pricing-save")));
        // No write had gone out before, so a count of 1 is this save alone.
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/tables/{tableId}/pricing")).size(), 1);
        const QJsonObject body = f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/tables/{tableId}/pricing"))
                                     .first()
                                     .jsonObject();
        // The field still holds a typed 0 from the hourly try; the mode and the price in the body
        // must both say that there is no charge.
        QCOMPARE(body.value(QStringLiteral("pricing_mode")).toString(), QStringLiteral("NONE"));
        QCOMPARE(body.value(QStringLiteral("hourly_price")).toInt(), 0);
        QTRY_VERIFY(test::openDialogShows(QStringLiteral("Thành công")));
    }

    // Calls printTables directly with the table of one tile, past the print dialog and the
    // selection, to check the job that comes out.
    void printAllSendsOnePdf()
    {
        TablesScreen *screen = showScreen(1100);
        QVERIFY(waitForTile(screen, QStringLiteral("table-1")));
        screen->printTables(screen->findChild<TableTile *>(QStringLiteral("table-tile-table-1")) ? QList<DiningTable>{
                                screen->findChild<TableTile *>(QStringLiteral("table-tile-table-1"))->table()} : QList<DiningTable>{});
        QTRY_COMPARE(f->platform->print->jobs.size(), 1);
        // A PDF file begins with these four characters, so this catches an empty or wrongly built
        // document.
        QVERIFY(f->platform->print->jobs.first().pdf.startsWith("%PDF"));
        QCOMPARE(f->platform->print->jobs.first().documentName, QStringLiteral("Document"));
        // The job is recorded before the page has finished its own part, so the end of printing is
        // waited for separately.
        QTRY_VERIFY(!screen->printing());
    }
    // Printing a selection: done ends the selection; a cancelled print dialog
    // keeps it and says nothing; a printer error keeps it and says so.
    void printSelectionOutcomes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("stillSelecting");
        QTest::addColumn<bool>("failureShown");
        QTest::newRow("printed") << "print" << false << false;
        QTest::newRow("cancelled") << "cancel" << true << false;
        QTest::newRow("printer error") << "fail" << true << true;
    }
    void printSelectionOutcomes()
    {
        QFETCH(QString, user);
        QFETCH(bool, stillSelecting);
        QFETCH(bool, failureShown);
        // Set before the print is started, as the fake decides the outcome when its dialog opens.
        // For "print" both flags are false.
        f->platform->print->cancelling = user == u"cancel";
        f->platform->print->failing = user == u"fail";
        TablesScreen *screen = showScreen(1100);
        QVERIFY(waitForTile(screen, QStringLiteral("table-1")));
        // Takes the whole path of a user: the print button, the choice to select tables, select
        // all, then print in the selection bar.
        tablesClick(screen->findChild<QWidget *>(QStringLiteral("tables-print-button")));
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("print-select")));
        tablesClick(test::inOpenDialogs(QStringLiteral("print-select")));
        QTRY_VERIFY(screen->selecting());
        // The selection bar appears only after the mode has changed, so its buttons are looked up
        // in a polled condition.
        QWidget *all = nullptr;
        QTRY_VERIFY((all = screen->findChild<QWidget *>(QStringLiteral("tables-select-all"))));
        tablesClick(all);
        QWidget *print = nullptr;
        QTRY_VERIFY((print = screen->findChild<QWidget *>(QStringLiteral("tables-selection-print"))) && print->isEnabled());
        tablesClick(print);
        // Shows that the system dialog was reached; without it, the check that printing has ended
        // could pass before printing had begun.
        QTRY_COMPARE(f->platform->print->dialogsOpened, 1);
        QTRY_VERIFY(!screen->printing());
        // Read only after printing has ended, because that is when the page decides whether to
        // leave the selection.
        QCOMPARE(screen->selecting(), stillSelecting);
        if (failureShown)
            QTRY_VERIFY(test::openDialogShows(QStringLiteral("Thất bại")));
        else
            QVERIFY(!test::openDialogShows(QStringLiteral("Thất bại")));
        // The whole selection goes out as one job, and cancel or failure leaves none.
        QCOMPARE(f->platform->print->jobs.size(), user == u"print" ? 1 : 0);
        // A print that went out says so; a cancelled one says nothing.
        const auto sentShown = [] {
            const QRegularExpression sent(QString::fromUtf8("^Đã gửi \\d+ mã QR tới máy in\\.$"));
            for (QWidget *card : test::openDialogCards())
                for (const QLabel *label : card->findChildren<QLabel *>())
                    if (sent.match(label->text()).hasMatch())
                        return true;
            return false;
        };
        if (user == u"print")
            QTRY_VERIFY(sentShown());
        else
            QVERIFY(!sentShown());
    }
    // A switch of the remote QR still out when the grid is built again: the
    // card is the same one, so its lock holds (a second click sends
    // nothing) and the refusal still shows.
    void remoteQrRequestKeepsItsLockAndItsFailureAcrossARebuild()
    {
        TablesScreen *screen = showScreen(1100);
        // Turns null when the rebuild deletes the tile, which is how the test knows that the grid
        // was replaced.
        QPointer<TableTile> tile = waitForTile(screen, QStringLiteral("table-1"));
        QVERIFY(tile);
        AppCheckbox *toggle = nullptr;
        QTRY_VERIFY((toggle = screen->findChild<AppCheckbox *>(QStringLiteral("remote-qr-switch"))) && toggle->isVisible());
        // The opposite case to the tile: this pointer must still be set after the rebuild, or the
        // card and its lock would have been lost.
        const QPointer<RemoteQrCard> card = screen->findChild<RemoteQrCard *>();
        const QString path = QStringLiteral("/stores/{storeId}/remote-qr");
        const QString sentence = QStringLiteral("Mã QR đặt từ xa đang bị khoá, thử lại sau.");
        f->server.failNext(1, Reply::error(409, QStringLiteral("REMOTE_QR_LOCKED"), sentence), path);
        // The refusal is held back until the grid has been built again.
        f->server.holdAnswers(path);

        tablesClick(toggle);
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        // Waits until the server has the request and is holding the answer, so the switch is
        // certainly still waiting when the grid is rebuilt.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        QVERIFY(card && card->busy());

        // A live event while the switch is out: the grid is built again.
        for (QJsonObject &t : standin::sampleOrdersOf(*store)->tables)
            if (t.value(QStringLiteral("id")).toString() == u"table-5")
                t.insert(QStringLiteral("scan_count"), t.value(QStringLiteral("scan_count")).toInt() + 1);
        // Makes the page load its tables again; the scan count raised just before makes the new
        // list differ from the one on screen.
        f->container->invalidate(diningTablesProvider);
        QTRY_VERIFY(!tile);
        QVERIFY(waitForTile(screen, QStringLiteral("table-1")));
        QVERIFY(card);
        // Compares addresses: a new card in the same place would have forgotten the request still
        // under way.
        QCOMPARE(screen->findChild<RemoteQrCard *>(), card.data());
        // Looked up again, because the check is about the switch that is on screen now.
        AppCheckbox *again = screen->findChild<AppCheckbox *>(QStringLiteral("remote-qr-switch"));
        QVERIFY(again && !again->isEnabled());
        tablesClick(again);
        // A second write, had the click sent one, gets the time of a full exchange to reach the
        // server before the count is read.
        QVERIFY(test::roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        f->server.releaseHeldAnswers();

        // The answer arrives only now, after the rebuild, and its failure must still open a
        // dialog.
        QTRY_VERIFY_WITH_TIMEOUT(test::inOpenDialogs(QStringLiteral("resultDialog")), 15000);
        // The sentence sent by the server is shown unchanged, not replaced by a general message.
        QCOMPARE(test::inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text(), sentence);
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        // After a refusal the lock has to open again, or the switch would stay unusable.
        QTRY_VERIFY(!card->busy());
        QTRY_VERIFY(screen->findChild<AppCheckbox *>(QStringLiteral("remote-qr-switch"))->isEnabled());
    }

    // The wide card's chip takes at most 45 % of the card's own inner width,
    // whatever width the grid gives the card.
    void wideChipKeepsToItsCardsWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::newRow("four narrow columns") << 1000;
        QTest::newRow("five columns") << 1500;
    }
    void wideChipKeepsToItsCardsWidth()
    {
        QFETCH(int, pageWidth);
        TablesScreen *screen = showScreen(pageWidth);
        // The inactive table's status text is long, which makes its chip the one likely to reach
        // the limit.
        TableTile *inactive = waitForTile(screen, QStringLiteral("table-10"));
        QVERIFY(inactive && !inactive->compact());
        QTRY_VERIFY(inactive->width() > 0);
        // Makes sure that this page width really gives a narrow card; on a wide one the limit
        // wouldn't be put to the test.
        QVERIFY(inactive->width() < 287);
        auto *chip = inactive->findChild<StatusChip *>(QStringLiteral("table-status-chip"));
        QVERIFY(chip);
        // The 40 is the card's inner padding on both sides together, and the result is cut to a
        // whole pixel. A card 250 wide gives 0.45 * 210 = 94.5, so the chip may take 94.
        const int limit = int(0.45 * (inactive->width() - 40));
        QCOMPARE(chip->maximumWidth(), limit);
        QVERIFY(chip->width() <= limit);
        // The inactive chip's text does not fit a narrow card: it is cut.
        if (limit < chip->sizeHint().width())
            QVERIFY(chip->shownText() != chip->text());
    }

    // The tiles rise in one after another when the page first shows its
    // list, unless the system asks for reduced motion; a list that comes
    // again on the same visit shows at once.
    void tilesEnterStaggeredUnlessMotionIsReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void tilesEnterStaggeredUnlessMotionIsReduced()
    {
        QFETCH(bool, reduced);
        // Replaces the setting from init and has to come before the page is built, because the
        // entrance starts with the page. cleanup takes it back.
        overrideAnimationsDisabled(reduced);
        TablesScreen *screen = showScreen(1100);
        // Kept in a QPointer because the reload at the end must be seen to delete it.
        QPointer<TableTile> first = waitForTile(screen, QStringLiteral("table-1"));
        TableTile *fifth = waitForTile(screen, QStringLiteral("table-5"));
        QVERIFY(first && fifth);
        // The grid wraps a tile in its own entrance widget, which is therefore the tile's direct
        // parent.
        auto *firstEntrance = qobject_cast<StaggeredEntrance *>(first->parentWidget());
        auto *fifthEntrance = qobject_cast<StaggeredEntrance *>(fifth->parentWidget());
        QVERIFY(firstEntrance && fifthEntrance);
        // The index is the tile's place in the list, counted from 0, and decides how late it
        // enters: table-5 is fifth and has 4.
        QCOMPARE(firstEntrance->index(), 0);
        QCOMPARE(fifthEntrance->index(), 4);
        // The entrances share the controller of the reveal around them, so setting that one value
        // moves them all.
        EntranceReveal *reveal = EntranceReveal::enclosing(firstEntrance);
        QVERIFY(reveal);
        if (reduced) {
            // With reduced motion nothing plays: the controller is already at its end, and the
            // tiles are opaque and in place.
            QVERIFY(reveal->controller()->isCompleted());
            QCOMPARE(firstEntrance->shownOpacity(), 1.0);
            QCOMPARE(fifthEntrance->shownOffset(), 0.0);
        } else {
            QTRY_VERIFY(reveal->controller()->isRunning() || reveal->controller()->isCompleted());
            // The value is set by hand, at about a third of the way, so the comparison doesn't
            // depend on how fast the test runs. There the first tile must be ahead of the fifth,
            // which still sits below its place.
            reveal->controller()->setValue(150.0 / 440.0);
            QVERIFY(firstEntrance->shownOpacity() > fifthEntrance->shownOpacity());
            QVERIFY(fifthEntrance->shownOffset() > 0.0);
            reveal->controller()->setValue(1.0);
            QCOMPARE(fifthEntrance->shownOpacity(), 1.0);
        }

        for (QJsonObject &t : standin::sampleOrdersOf(*store)->tables)
            if (t.value(QStringLiteral("id")).toString() == u"table-5")
                t.insert(QStringLiteral("scan_count"), t.value(QStringLiteral("scan_count")).toInt() + 1);
        f->container->invalidate(diningTablesProvider);
        // Until the old tile is gone, a lookup could still return it and the checks below would
        // pass for the wrong widget.
        QTRY_VERIFY(!first);
        TableTile *again = waitForTile(screen, QStringLiteral("table-1"));
        QVERIFY(again);
        auto *entrance = qobject_cast<StaggeredEntrance *>(again->parentWidget());
        QVERIFY(entrance);
        // Read without waiting, because a list that comes again must be fully shown from the
        // start.
        QCOMPARE(entrance->shownOpacity(), 1.0);
        QCOMPARE(entrance->shownOffset(), 0.0);
    }

    // While the chosen tables print, the bar's print button shows its ring
    // in the print icon's place.
    void selectionPrintShowsItsRingWhilePrinting()
    {
        // Keeps the print job open until release, so the ring can be looked at in peace. It has to
        // be set before the print starts.
        f->platform->print->hold();
        TablesScreen *screen = showScreen(1100);
        QVERIFY(waitForTile(screen, QStringLiteral("table-1")));
        // Opens the dialog by a direct call, as the button that leads to it is covered by
        // printSelectionOutcomes.
        screen->openPrintDialog();
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("print-select")));
        tablesClick(test::inOpenDialogs(QStringLiteral("print-select")));
        QWidget *all = nullptr;
        QTRY_VERIFY((all = screen->findChild<QWidget *>(QStringLiteral("tables-select-all"))));
        tablesClick(all);
        AccentButton *print = nullptr;
        QTRY_VERIFY((print = screen->findChild<AccentButton *>(QStringLiteral("tables-selection-print")))
                    && print->isEnabled());
        // The state before the click is pinned, so that the ring seen later is known to come from
        // the job.
        QCOMPARE(print->icon(), std::optional<AppIcon>(AppIcon::print));
        QVERIFY(!print->isWorking());
        tablesClick(print);
        QTRY_COMPARE(f->platform->print->dialogsOpened, 1);
        QVERIFY(screen->printing());
        // The button is looked up again on each poll, so the check also holds if the bar was
        // rebuilt when printing began.
        QTRY_VERIFY((print = screen->findChild<AccentButton *>(QStringLiteral("tables-selection-print")))
                    && print->isWorking() && print->workingRing() && print->workingRing()->isVisible());
        // While the job is out, the button must not take a second click.
        QVERIFY(!print->isEnabled());
        QVERIFY(print->workingRing()->geometry().intersects(print->rect()));
        f->platform->print->release();
        QTRY_VERIFY(!screen->printing());
        // The held job still has to go out once it is released.
        QTRY_COMPARE(f->platform->print->jobs.size(), 1);
    }

    void qrSwitchSendsOneWriteAndReloads()
    {
        TablesScreen *screen = showScreen(1100);
        TableTile *tile = waitForTile(screen, QStringLiteral("table-1"));
        QVERIFY(tile);
        // Read now, as the reload after the write replaces the tile that this pointer refers to.
        const bool wasEnabled = tile->table().qrEnabled;
        // The write must ask for the opposite of the present state, so the expected path is chosen
        // from it.
        const QString path = wasEnabled ? QStringLiteral("/admin/tables/table-1/qr/disable")
                                        : QStringLiteral("/admin/tables/table-1/qr/enable");
        // The page has already loaded its list, so the reload is recognised by a higher count, not
        // by a fixed number.
        const qsizetype loads = f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/tables")).size();
        tablesPickAction(tile, 1);
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/tables")).size() > loads);
        // Looks the tile up anew, since the old pointer is no longer good after the reload, and
        // polls until the new state shows.
        QTRY_VERIFY(waitForTile(screen, QStringLiteral("table-1"))
                    && waitForTile(screen, QStringLiteral("table-1"))->table().qrEnabled == !wasEnabled);
        // Success shows on the tile alone; no dialog may open for it.
        QVERIFY(!test::inOpenDialogs(QStringLiteral("resultDialog")));
        QVERIFY(!isTableActionRunning(QStringLiteral("table-1")));
    }

    // A reload while the question is open rebuilds every tile; the confirmed
    // write still goes out, and a refusal still shows over the window.
    void confirmedActionSurvivesARebuiltTile_data()
    {
        // The number is the entry's index in the flyout: 2 makes a new QR code and 4 deletes the
        // table.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("regenerate QR") << 2 << "POST" << "/admin/tables/table-3/qr/regenerate" << false;
        QTest::newRow("delete") << 4 << "DELETE" << "/stores/{storeId}/tables/table-3" << false;
        QTest::newRow("delete refused") << 4 << "DELETE" << "/stores/{storeId}/tables/table-3" << true;
    }
    void confirmedActionSurvivesARebuiltTile()
    {
        QFETCH(int, action);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, refused);
        TablesScreen *screen = showScreen(1100);
        // The tile that asked the question; it has to be gone before the answer is given.
        QPointer<TableTile> tile = waitForTile(screen, QStringLiteral("table-3"));
        QVERIFY(tile);
        const QString sentence = QStringLiteral("Bàn này đang bị khoá, thử lại sau.");
        if (refused)
            f->server.failNext(1, Reply::error(409, QStringLiteral("TABLE_LOCKED"), sentence), path);
        tablesPickAction(tile, action);
        // The question is open at this point and nothing has been sent yet, which is the moment
        // the reload has to hit.
        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("confirmAccept")));

        // A live event: another table got scanned; the grid is built again.
        for (QJsonObject &t : standin::sampleOrdersOf(*store)->tables)
            if (t.value(QStringLiteral("id")).toString() == u"table-5")
                t.insert(QStringLiteral("scan_count"), t.value(QStringLiteral("scan_count")).toInt() + 1);
        f->container->invalidate(diningTablesProvider);
        // From here on the open question has no tile behind it, so its flow must not use the one
        // that opened it.
        QTRY_VERIFY(!tile);
        QVERIFY(waitForTile(screen, QStringLiteral("table-3")));

        tablesClick(test::inOpenDialogs(QStringLiteral("confirmAccept")));
        // Exactly one request, although the tile was replaced between the question and the answer.
        QTRY_COMPARE(f->server.requestsTo(method, path).size(), 1);
        if (refused) {
            QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("resultDialog")));
            QCOMPARE(test::inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text(), sentence);
        }
        // The mark for a running action is kept by table id, outside the tile, so it must be
        // cleared even though that tile is gone.
        QTRY_VERIFY(!isTableActionRunning(QStringLiteral("table-3")));
    }

    // The first write is held at the server while the same choice is made again; the refusal is
    // let through after that.
    void failedActionShowsTheSentenceReloadsAndIgnoresASecondChoice()
    {
        TablesScreen *screen = showScreen(1100);
        TableTile *tile = waitForTile(screen, QStringLiteral("table-2"));
        QVERIFY(tile);
        // The path follows the table's present state, as the action switches it to the other one.
        const QString path = tile->table().qrEnabled ? QStringLiteral("/admin/tables/table-2/qr/disable")
                                                     : QStringLiteral("/admin/tables/table-2/qr/enable");
        const QString sentence = QStringLiteral("Bàn này đang bị khoá, thử lại sau.");
        f->server.failNext(1, Reply::error(409, QStringLiteral("TABLE_LOCKED"), sentence), path);
        // The refusal is held back until the second choice has been made.
        f->server.holdAnswers(path);
        // Taken before the action, to show later that a refused write reloads the list as well.
        const qsizetype loads = f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/tables")).size();

        tablesPickAction(tile, 1);
        // Once the answer is being held, the first write can't finish before the second choice.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        QTRY_VERIFY(isTableActionRunning(QStringLiteral("table-2")));
        // The same choice again while the first write is still out.
        tablesPickAction(tile, 1);
        // Gives a second request, if one was sent, the time to arrive; counting straight after the
        // click could miss it.
        QVERIFY(test::roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        f->server.releaseHeldAnswers();

        QTRY_VERIFY(test::inOpenDialogs(QStringLiteral("resultDialog")));
        auto *message = test::inOpenDialogs<QLabel>(QStringLiteral("resultMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), sentence);
        QCOMPARE(test::inOpenDialogs<QLabel>(QStringLiteral("resultTitle"))->text(), QStringLiteral("Thất bại"));
        // A refusal can mean that the list on screen is out of date, so the page has to fetch it
        // again.
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/tables")).size() > loads);
        // Counted once more at the end, so that a second write sent late, after the release, would
        // be noticed.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
        QVERIFY(!isTableActionRunning(QStringLiteral("table-2")));

        // Closing the failure dialog ends the action's flow.
        ContentButton *close = nullptr;
        for (ContentButton *button : test::inOpenDialogs(QStringLiteral("resultDialog"))->findChildren<ContentButton *>())
            if (button->text() == u"Đóng")
                close = button;
        tablesClick(close);
        // The dialog must be gone before cleanup, so that the action's flow ends by itself and not
        // by having its window deleted.
        QTRY_VERIFY(!test::inOpenDialogs(QStringLiteral("resultDialog")));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp file.
QUOVEN_TEST(TablesScreenTest)
#include "TablesScreenTest.moc"
