/*
 * Checks what the cashier sees of the offline queue: the banner's line, colour and buttons, the
 * result of a sync, the dialog that lists and discards records, and the question asked at
 * sign-out. The tests store records through a QueueFixture, sign in to a store, let the queue load
 * and then show real widgets on the fixture's container. Clicks go through the widgets, and the
 * tests wait for dialog routes to appear because queue work and dialogs finish in the event loop.
 * Records of the signed-in store and of other stores are mixed on purpose, since they are counted
 * and listed differently.
 */
#include "OfflineQueueTestKit.h"

#include "core/texts/AppTexts.h"
#include "orders/OfflineQueueTexts.h"
#include "orders/ui/OfflineQueueBanner.h"
#include "orders/ui/OfflineQueueDialog.h"
#include "support/TestRegistry.h"
#include "support/standin/Reply.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace quoven;
namespace oqt = quoven::test;
using standin::Reply;

// Test data columns hold their values as QVariant, so these types must be known to Qt's meta-type
// system. The macro has to stand at global scope with qualified names.
Q_DECLARE_METATYPE(quoven::OfflineSyncResult)
Q_DECLARE_METATYPE(QList<quoven::OfflineOrder>)

namespace {

// Own helpers rather than the shared widget kit's: in a unity batch its
// names would meet other test files' local ones.
bool bannerTestShow(QWidget &window)
{
    // Moves the pointer far off the window so that no widget is drawn or handled as hovered.
    QCursor::setPos(QPoint(-1000, -1000));
    window.move(0, 0);
    window.resize(800, 600);
    window.show();
    // The isVisible() checks need a window that is really shown, so callers verify this result
    // before going on.
    return QTest::qWaitForWindowExposed(&window);
}

void bannerTestClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A route that is closing can still be a child of the window, so it is left out; otherwise the
// counts would depend on when it is deleted.
QList<DialogRoute *> bannerTestRoutes(const QWidget &window)
{
    QList<DialogRoute *> routes;
    for (DialogRoute *route : window.findChildren<DialogRoute *>()) {
        if (!route->isClosing())
            routes << route;
    }
    return routes;
}

// A missing root or label gives an empty string, so a wrong object name shows up as a failed
// comparison and not as a crash.
QString bannerTestLabel(const QWidget *root, const char *name)
{
    const auto *label = root ? root->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

}  // namespace

class OfflineQueueBannerTest : public QObject
{
    Q_OBJECT

private slots:
    // The test signs in to s-1, so records of s-2 or s-9 belong to another store. A record with an
    // error code counts as rejected, one without as waiting. The plain literals are read as UTF-8
    // into the QString column.
    void bannerLines_data()
    {
        QTest::addColumn<QList<OfflineOrder>>("records");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("view");
        QTest::newRow("online, empty") << QList<OfflineOrder>{} << false << "" << false << false << false;
        // Another store's record is mentioned, but it neither warns nor offers a button, as this
        // store can do nothing with it here.
        QTest::newRow("only another store's")
            << QList<OfflineOrder>{oqt::queuedOrder("k-01", "s-2")} << false << "1 đơn của quán khác đang nằm trên máy này"
            << false << false << false;
        // Being offline is enough to warn and offer a retry even with an empty queue; there is
        // just nothing to view.
        QTest::newRow("offline, nothing waiting")
            << QList<OfflineOrder>{} << true << "Mất kết nối máy chủ — đơn tại quầy đang được lưu trên máy" << true << true
            << false;
        // With the one record rejected and none waiting, there is nothing to send again, so
        // viewing is the one action offered.
        QTest::newRow("one rejected, online")
            << QList<OfflineOrder>{oqt::queuedOrder("k-01", "s-1", "HTTP_404")} << false << "1 đơn bị máy chủ từ chối" << true
            << false << true;
        // Four records split into 2 waiting, 1 rejected and 1 of store s-9, in that order in the
        // text.
        QTest::newRow("waiting, rejected and another store's")
            << QList<OfflineOrder>{oqt::queuedOrder("k-01"), oqt::queuedOrder("k-02"), oqt::queuedOrder("k-03", "s-1", "FORBIDDEN"),
                                   oqt::queuedOrder("k-04", "s-9")}
            << false << "2 đơn chờ gửi · 1 đơn bị máy chủ từ chối · 1 đơn của quán khác đang nằm trên máy này" << true
            << true << true;
    }

    void bannerLines()
    {
        QFETCH(QList<OfflineOrder>, records);
        QFETCH(bool, offline);
        QFETCH(QString, text);
        QFETCH(bool, warns);
        QFETCH(bool, sync);
        QFETCH(bool, view);
        oqt::QueueFixture f(records);
        f.signInTo("s-1");
        // The fixture wrote the records to disk when it was built; this creates the queue and
        // waits for its first load, so the banner starts from known state.
        OfflineOrderQueue &q = f.loadedQueue();
        if (offline)
            q.markOffline();
        // Declared after the fixture, so the window and its banner are destroyed before the
        // container the banner was given.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *banner = new OfflineQueueBanner(*f.net.container, &window);
        layout->addWidget(banner);
        QVERIFY(bannerTestShow(window));
        QCOMPARE(banner->shownText(), text);
        QCOMPARE(banner->isVisible(), !text.isEmpty());
        // A hidden banner has no tone or buttons to look at, so the remaining columns of such a
        // row are not compared.
        if (text.isEmpty())
            return;
        QCOMPARE(banner->warns(), warns);
        QCOMPARE(banner->toneColour(), warns ? QColor(0xCA, 0x8A, 0x04) : QColor(0x25, 0x63, 0xEB));
        QCOMPARE(banner->syncButton()->isVisible(), sync);
        QCOMPARE(banner->viewButton()->isVisible(), view);
    }

    void syncButtonReadsSyncingWhileARunGoes()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01")});
        f.signInTo("s-1");
        f.net.server.on("POST", f.postPath(), Reply::error(503, "BUSY"));
        // The answer is held back while the button is looked at.
        f.net.server.holdAnswers(f.postPath());
        f.loadedQueue();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *banner = new OfflineQueueBanner(*f.net.container, &window);
        layout->addWidget(banner);
        QVERIFY(bannerTestShow(window));
        QCOMPARE(banner->syncButton()->text(), QStringLiteral("Gửi lại"));
        bannerTestClick(banner->syncButton());
        // Once an answer is held, the request has reached the server and the run cannot finish.
        // Without this the button could change back before its text is read.
        QTRY_COMPARE_WITH_TIMEOUT(f.net.server.answersHeld(), 1, 20000);
        QTRY_COMPARE(banner->syncButton()->text(), QStringLiteral("Đang gửi…"));
        // Disabled while the run goes, so a second click cannot start another one.
        QVERIFY(!banner->syncButton()->isEnabled());
        f.net.server.releaseHeldAnswers();
        // Deferred by a busy store: nothing was sent, so it is no success.
        QTRY_COMPARE(bannerTestRoutes(window).size(), 1);
        DialogRoute *result = bannerTestRoutes(window).first();
        // The 503 leaves the order in the queue: 0 sent, 0 rejected, 1 still waiting.
        QCOMPARE(bannerTestLabel(result, "resultMessage"), QStringLiteral("Đã gửi 0 · bị từ chối 0 · còn chờ 1"));
        QCOMPARE(bannerTestLabel(result, "resultTitle"), QStringLiteral("Thất bại"));
        QCOMPARE(banner->syncButton()->text(), QStringLiteral("Gửi lại"));
    }

    // The first three numbers are sent, rejected and still waiting, as the messages show. The
    // flags after them say whether the server was out of reach and whether the run was put off.
    void syncMessages_data()
    {
        QTest::addColumn<OfflineSyncResult>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("success");
        // With the server out of reach the counts give way to a sentence saying the orders stay on
        // the device.
        QTest::newRow("unreachable, nothing sent")
            << OfflineSyncResult{0, 0, 2, true, true}
            << "Vẫn chưa tới được máy chủ. Đơn vẫn nằm an toàn trên máy và sẽ tự gửi khi có kết nối." << false;
        // Two orders went through, yet a single rejection is enough to deny the run its success.
        QTest::newRow("two sent, one rejected") << OfflineSyncResult{2, 1, 0, false, false}
                                                << "Đã gửi 2 · bị từ chối 1 · còn chờ 0" << false;
        // The server did answer here, so the counts are shown although nothing was sent.
        QTest::newRow("deferred by an answer") << OfflineSyncResult{0, 0, 3, false, true}
                                               << "Đã gửi 0 · bị từ chối 0 · còn chờ 3" << false;
        QTest::newRow("all sent") << OfflineSyncResult{3, 0, 0, false, false} << "Đã gửi 3 · bị từ chối 0 · còn chờ 0" << true;
    }

    void syncMessages()
    {
        QFETCH(OfflineSyncResult, result);
        QFETCH(QString, message);
        QFETCH(bool, success);
        QCOMPARE(offlineSyncMessage(result, AppLocalizationsVi()), message);
        QCOMPARE(offlineSyncSucceeded(result), success);
    }

    void errorTexts()
    {
        const AppLocalizationsEn en;
        // A code without a sentence of its own falls back to a general one that quotes the code;
        // HTTP_403 below has its own.
        QCOMPARE(offlineQueueErrorMessage("HTTP_404", en), QStringLiteral("The server rejected the order (HTTP_404)."));
        QCOMPARE(offlineQueueErrorMessage("HTTP_403", en),
                 QStringLiteral("This account is not allowed to record orders and payments."));
        QCOMPARE(offlineQueueErrorMessage("OFFLINE_SOLD_AT_TOO_OLD", AppLocalizationsVi()),
                 QStringLiteral("Đơn bán cách đây quá 72 giờ nên máy chủ không nhận nữa. Hãy ghi doanh thu này bằng tay."));
    }

    void dialogListsTheStoresRecordsAndDiscardsOne()
    {
        // One waiting and one rejected record for s-1, and one for s-2 that must stay out of the
        // dialog but survive in the file.
        oqt::QueueFixture f({oqt::queuedOrder("k-01"), oqt::queuedOrder("k-02", "s-1", "OFFLINE_TOTAL_MISMATCH"), oqt::queuedOrder("k-03", "s-2")});
        f.signInTo("s-1");
        f.loadedQueue();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *banner = new OfflineQueueBanner(*f.net.container, &window);
        layout->addWidget(banner);
        QVERIFY(bannerTestShow(window));
        bannerTestClick(banner->viewButton());
        QTRY_COMPARE(bannerTestRoutes(window).size(), 1);
        DialogRoute *dialog = bannerTestRoutes(window).first();
        auto *list = dialog->findChild<OfflineQueueList *>();
        QVERIFY(list);
        QCOMPARE(list->rows().size(), 2);  // not the other store's
        // Rows follow the stored order, so the rejected record is the second. The key is checked
        // next, before anything is discarded.
        OfflineQueueRow *rejected = list->rows().at(1);
        QCOMPARE(rejected->record().key, QStringLiteral("k-02"));
        QCOMPARE(bannerTestLabel(rejected, "offline-queue-row-reason"),
                 QStringLiteral("Tổng tiền không khớp các món trong đơn."));
        QVERIFY(!list->rows().at(0)->retryButton());  // a waiting record has no retry
        // The dialog may still be opening, and a click on a button not yet visible would be lost.
        QTRY_VERIFY(rejected->discardButton()->isVisible());
        bannerTestClick(rejected->discardButton());
        // The confirmation opens on top of the list dialog, which stays open, hence two routes
        // with the newer one last.
        QTRY_COMPARE(bannerTestRoutes(window).size(), 2);
        DialogRoute *confirm = bannerTestRoutes(window).last();
        // The kit builds the temporary code from the last two characters of the key: k-02 gives
        // N0905-02.
        QCOMPARE(bannerTestLabel(confirm, "confirmTitle"), QStringLiteral("Bỏ đơn ngoại tuyến N0905-02?"));
        bannerTestClick(confirm->findChild<QWidget *>(QStringLiteral("confirmAccept")));
        QTRY_COMPARE(list->rows().size(), 1);
        // Three records less the discarded one leaves two on disk: the waiting one and the one of
        // s-2.
        QCOMPARE(f.file->read().records.size(), 2);
    }

    // The single record belongs to s-2 while s-1 is signed in. It must still be counted, because
    // signing out concerns the whole device.
    void signOutAsksWithTheCountOfEveryStore()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01", "s-2")});
        f.signInTo("s-1");
        f.loadedQueue();
        QWidget window;
        QVERIFY(bannerTestShow(window));
        // The answer stays pending while the question is open, so it is held here; settling it at
        // once would wait for a click that comes later.
        oqt::Pending<bool> answer(confirmLogoutWithPendingOfflineOrders(&window, *f.net.container));
        QTRY_COMPARE(bannerTestRoutes(window).size(), 1);
        DialogRoute *question = bannerTestRoutes(window).first();
        QCOMPARE(bannerTestLabel(question, "confirmTitle"), QStringLiteral("Còn đơn chưa gửi về máy chủ"));
        QVERIFY(bannerTestLabel(question, "confirmMessage").startsWith(QStringLiteral("Máy này còn 1 đơn bán ngoại tuyến chưa gửi.")));
        bannerTestClick(question->findChild<QWidget *>(QStringLiteral("confirmCancel")));
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.value(), false);

        oqt::settle(f.queue().discardOfflineOrder("k-01"));
        // With the queue now empty the answer is true straight away, and the last check confirms
        // that no question was left on screen.
        oqt::Pending<bool> empty(confirmLogoutWithPendingOfflineOrders(&window, *f.net.container));
        QVERIFY(empty.waitDone());
        QCOMPARE(empty.value(), true);
        QCOMPARE(bannerTestRoutes(window).size(), 0);
    }
};

QUOVEN_TEST(OfflineQueueBannerTest)
#include "OfflineQueueBannerTest.moc"
