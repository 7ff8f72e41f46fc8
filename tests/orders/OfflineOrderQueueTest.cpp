#include "OfflineQueueTestKit.h"

#include "core/net/HttpFailure.h"
#include "orders/OfflineOrderUpload.h"
#include "support/TestRegistry.h"
#include "support/standin/Reply.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;
namespace oqt = quoven::test;
using standin::Reply;

// QFETCH carries values through QVariant, so a type used as a test column must be known to the
// meta-type system. The macro has to stand outside any namespace and name the type in full.
Q_DECLARE_METATYPE(quoven::standin::Reply)

namespace {

// Reads the keys off the server's own request log, in order of arrival. It shows attempts, not
// acceptances: a post answered with 500 is listed, and a key sent twice appears twice, which is
// how the tests tell a resend from a single send.
QStringList postedKeys(const oqt::QueueFixture &f, const QString &store = QStringLiteral("s-1"))
{
    QStringList keys;
    for (const auto &request : f.net.server.requestsTo(QStringLiteral("POST"), f.postPath(store)))
        keys << request.jsonObject().value(QStringLiteral("client_order_id")).toString();
    return keys;
}

// Builds the failure of a request the server did answer, so the classifier has to decide by status
// and body. Without a body argument the JSON is null, as for a gateway reply that carries no error
// code.
HttpFailure answered(int status, const QJsonValue &body = {})
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.json = body;
    return failure;
}

// The code sits inside an object under "error". A body such as {"error": "bad body"} has a string
// there instead, so it yields no code and the classifier falls back to HTTP_ plus the status.
QJsonObject errorBody(const QString &code)
{
    return QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}}}};
}

}  // namespace

Q_DECLARE_METATYPE(quoven::HttpFailure)

class OfflineOrderQueueTest : public QObject
{
    Q_OBJECT

private slots:
    // Two decisions are covered: whether the record is kept for another try, and whether the
    // failure also means the app is offline. Status alone does not settle the second: 503 with the
    // code BUSY comes from a server that is reachable and is plain "deferred", while 503 without
    // it counts as offline. Among the 4xx rows, 401, 408 and 429 are deferred; 403, 409 and 422
    // reject the record.
    void classifiesUploadFailures_data()
    {
        QTest::addColumn<HttpFailure>("failure");
        QTest::addColumn<QString>("expected");  // "deferred-offline", "deferred", or "rejected:<code>"
        HttpFailure refused;
        refused.kind = HttpFailureKind::connectionError;
        HttpFailure cancelled;
        cancelled.kind = HttpFailureKind::cancel;
        QTest::newRow("connection refused") << refused << "deferred-offline";
        QTest::newRow("no reply, not a connection failure") << cancelled << "deferred";
        QTest::newRow("401") << answered(401, errorBody("UNAUTHORIZED")) << "deferred";
        QTest::newRow("408") << answered(408) << "deferred";
        QTest::newRow("429") << answered(429, errorBody("RATE_LIMITED")) << "deferred";
        QTest::newRow("409 key conflict") << answered(409, errorBody("ORDER_KEY_CONFLICT")) << "rejected:ORDER_KEY_CONFLICT";
        QTest::newRow("422 without a code") << answered(422, QJsonObject{{"error", "bad body"}}) << "rejected:HTTP_422";
        QTest::newRow("403") << answered(403, errorBody("FORBIDDEN")) << "rejected:FORBIDDEN";
        QTest::newRow("500") << answered(500) << "deferred";
        QTest::newRow("502 gateway") << answered(502) << "deferred-offline";
        QTest::newRow("503 without BUSY") << answered(503) << "deferred-offline";
        QTest::newRow("503 BUSY") << answered(503, errorBody("BUSY")) << "deferred";
    }

    void classifiesUploadFailures()
    {
        QFETCH(HttpFailure, failure);
        QFETCH(QString, expected);
        // The outcome is a variant, flattened here to one string so that a single comparison
        // covers the alternative held, its offline flag and its code. Neither a deferral nor a
        // rejection gives "accepted", which no row expects.
        const UploadOutcome outcome = classifyOfflineUploadError(failure);
        QString got;
        if (const auto *d = std::get_if<UploadDeferred>(&outcome))
            got = d->offline ? QStringLiteral("deferred-offline") : QStringLiteral("deferred");
        else if (const auto *r = std::get_if<UploadRejected>(&outcome))
            got = QStringLiteral("rejected:") + r->code;
        else
            got = QStringLiteral("accepted");
        QCOMPARE(got, expected);
    }

    void backOffTable_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("seconds");
        // The delay is 5 s doubled n times and capped at 120 s: n=4 gives 80, and n=5 would give
        // 160 but is held at 120. The n=30 row guards the arithmetic, as 5 × 2^30 no longer fits
        // in 32 bits.
        for (const auto &[n, s] : std::initializer_list<std::pair<int, int>>{{0, 5}, {1, 10}, {2, 20}, {3, 40}, {4, 80}, {5, 120}, {6, 120}, {30, 120}})
            QTest::addRow("n=%d", n) << n << s;
    }

    void backOffTable()
    {
        QFETCH(int, n);
        QFETCH(int, seconds);
        QCOMPARE(offlineRetryDelay(n), std::chrono::seconds(seconds));
    }

    // One record, each answer the server can give.
    void outcomeOfOneRecord_data()
    {
        // The errorCode column has three meanings: "-" says the record is gone, an empty string
        // says it is left without an error and may be retried, and any other text says it is left
        // as rejected with that code.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("errorCode");  // of the record left; "-" when it is gone
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<bool>("offline");
        QTest::newRow("accepted") << Reply::json(QJsonObject{{"order_number", 12}}, 201) << 1 << "-" << false << false;
        QTest::newRow("replayed") << Reply::json(QJsonObject{{"order_number", 12}, {"replayed", true}}) << 1 << "-" << false << false;
        QTest::newRow("key conflict") << Reply::error(409, "ORDER_KEY_CONFLICT", "used") << 0 << "ORDER_KEY_CONFLICT" << false << false;
        QTest::newRow("422 no code") << Reply::json(QJsonObject{{"error", "bad"}}, 422) << 0 << "HTTP_422" << false << false;
        QTest::newRow("403") << Reply::error(403, "FORBIDDEN") << 0 << "FORBIDDEN" << false << false;
        QTest::newRow("500") << Reply::json(QJsonObject{}, 500) << 0 << "" << true << false;
        QTest::newRow("503 BUSY") << Reply::error(503, "BUSY") << 0 << "" << true << false;
        QTest::newRow("503") << Reply::json(QJsonObject{}, 503) << 0 << "" << true << true;
        QTest::newRow("refused connection") << Reply::failure(standin::Fault::refuse) << 0 << "" << true << true;
    }

    // Replays one stored record against the row's reply, then checks that the result, the file,
    // the state, the menu flag and the retry timer all tell the same story.
    void outcomeOfOneRecord()
    {
        QFETCH(Reply, reply);
        QFETCH(int, sent);
        QFETCH(QString, errorCode);
        QFETCH(bool, deferred);
        QFETCH(bool, offline);
        oqt::QueueFixture f({oqt::queuedOrder("k-01")});
        f.signInTo("s-1");
        f.net.server.on("POST", f.postPath(), reply);
        OfflineOrderQueue &q = f.loadedQueue();
        const OfflineSyncResult result = oqt::settle(q.replayOfflineOrders());
        QCOMPARE(result.sent, sent);
        QCOMPARE(result.deferred, deferred);
        QCOMPARE(result.offline, offline);
        // The rejected count is derived from the row: "-" and the empty string both mean 0, a real
        // code means 1.
        QCOMPARE(result.rejected, errorCode.isEmpty() || errorCode == u"-" ? 0 : 1);
        const QList<OfflineOrder> left = f.file->read().records;  // the disk agrees with the state
        QCOMPARE(left, f.state().records);
        if (errorCode == u"-") {
            QVERIFY(left.isEmpty());
        } else {
            QCOMPARE(left.size(), 1);
            QCOMPARE(left.first().errorCode, errorCode);
            // The attempt is counted whatever stopped it, even a refused connection that got no
            // answer.
            QCOMPARE(left.first().sendCount, 1);
        }
        QCOMPARE(f.state().offline, offline);
        QCOMPARE(f.menuFlags->last(), offline);
        // A timer is armed for a deferral alone. A rejected record would get the same answer
        // again, so it must not keep the timer running.
        QCOMPARE(q.armedRetryDelay().has_value(), deferred);
    }

    // A deferral ends the run, because what stopped the first record would probably stop the next
    // one too. The wait then grows with each deferred run in a row and is reset by success.
    void deferredRunStopsAndBacksOff()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01"), oqt::queuedOrder("k-02")});
        f.signInTo("s-1");
        f.net.server.on("POST", f.postPath(), Reply::json(QJsonObject{}, 500));
        OfflineOrderQueue &q = f.loadedQueue();
        const OfflineSyncResult first = oqt::settle(q.replayOfflineOrders());
        // The 2 matches both records still queued. The two flags are offline, then deferred: a 500
        // defers the run but leaves the app online.
        QCOMPARE(first, (OfflineSyncResult{0, 0, 2, false, true}));
        QCOMPARE(postedKeys(f), QStringList{"k-01"});  // the second is not tried in this run
        QCOMPARE(f.state().records.at(0).sendCount, 1);
        QCOMPARE(f.state().records.at(1).sendCount, 0);
        QCOMPARE(q.armedRetryDelay(), std::chrono::milliseconds(5000));
        // Each timer run that is deferred again waits longer, up to 120 s.
        QList<qint64> waits;
        // The first run left retryCount at 1, so timer run i brings it to i + 2. The wait armed
        // afterwards is the table's delay for one less than the count: count 2 gives 10 s, and
        // count 7, the last, gives 120 s.
        for (int i = 0; i < 6; ++i) {
            const qint64 due = *f.net.clock.nextDueInMs();
            f.net.clock.advance(std::chrono::milliseconds(due));
            // Moving the clock only starts the run. Its request finishes through the event loop,
            // so the count has to be awaited before the new delay is read.
            QVERIFY(QTest::qWaitFor([&] { return q.retryCount() == i + 2; }));
            waits << q.armedRetryDelay()->count() / 1000;
        }
        QCOMPARE(waits, (QList<qint64>{10, 20, 40, 80, 120, 120}));
        // An answer that gets through ends the back-off.
        f.net.server.on("POST", f.postPath(), Reply::json(QJsonObject{{"order_number", 1}}, 201));
        // A direct replay does not wait for the armed 120 s timer. Both records go through, which
        // clears the count and disarms the timer.
        const OfflineSyncResult last = oqt::settle(q.replayOfflineOrders());
        QCOMPARE(last, (OfflineSyncResult{2, 0, 0, false, false}));
        QCOMPARE(q.retryCount(), 0);
        QVERIFY(!q.armedRetryDelay());
    }

    // Records of several stores share one queue, and a run takes those of the signed-in store. The
    // others must outlast both the run and a sign-out.
    void sendsOnlyTheCurrentStoresRecordsAndSurvivesSignOut()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01", "s-1"), oqt::queuedOrder("k-02", "s-2")});
        // The pattern answers for both stores, so a record posted to the wrong one would be
        // accepted and show up in the checks below.
        f.net.server.on("POST", "/stores/{s}/offline-orders", Reply::json(QJsonObject{{"order_number", 1}}, 201));
        f.signInTo("s-1");
        OfflineOrderQueue &q = f.loadedQueue();
        QCOMPARE(q.armedRetryDelay(), std::chrono::milliseconds(0));  // the load found waiting records
        // A zero delay still goes through the clock, so nothing is sent until the clock is told to
        // advance, even by 0 ms.
        f.net.clock.advance(std::chrono::milliseconds(0));
        QTRY_COMPARE(f.state().records.size(), 1);
        QCOMPARE(postedKeys(f, "s-1"), QStringList{"k-01"});
        QCOMPARE(postedKeys(f, "s-2"), QStringList{});

        f.net.signOut();
        QCOMPARE(f.state().records, QList<OfflineOrder>{oqt::queuedOrder("k-02", "s-2")});
        // With nobody signed in, a replay posts nothing and returns a default result, even though
        // a record is waiting.
        QCOMPARE(oqt::settle(q.replayOfflineOrders()), OfflineSyncResult{});
        QCOMPARE(postedKeys(f, "s-2"), QStringList{});

        // Choosing the store with waiting records sends them without waiting.
        f.signInTo("s-2");
        QCOMPARE(q.armedRetryDelay(), std::chrono::milliseconds(0));
        f.net.clock.advance(std::chrono::milliseconds(0));
        QTRY_COMPARE(f.state().records.size(), 0);
        QCOMPARE(postedKeys(f, "s-2"), QStringList{"k-02"});
    }

    // Two replays at once must not post the same record twice. The second call waits for the run
    // in progress and returns that run's result.
    void overlappingReplayAwaitsTheRunningOne()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01")});
        f.signInTo("s-1");
        // The delay keeps the first run in flight while the second call is made. With an immediate
        // reply the calls might not overlap.
        f.net.server.on("POST", f.postPath(), Reply::json(QJsonObject{{"order_number", 1}}, 201).withDelay(150));
        OfflineOrderQueue &q = f.loadedQueue();
        oqt::Pending<OfflineSyncResult> first(q.replayOfflineOrders());
        // The flag is already set when the call returns, before any reply has come. That is what a
        // second call can rely on to find the running one.
        QVERIFY(f.state().sending);
        oqt::Pending<OfflineSyncResult> second(q.replayOfflineOrders());
        QVERIFY(!second.isDone());
        QVERIFY(second.waitDone());
        QVERIFY(first.isDone());
        QCOMPARE(second.value(), (OfflineSyncResult{1, 0, 0, false, false}));
        QCOMPARE(first.value(), second.value());
        QCOMPARE(postedKeys(f), QStringList{"k-01"});
        QVERIFY(!f.state().sending);
    }

    // The key identifies a sale, so enqueueing it again replaces the record instead of adding one.
    // The list goes from k-01 to k-01, k-02 and then to k-02, k-01.
    void reEnqueueMovesTheRecordToTheEndAndSendsItOnce()
    {
        oqt::QueueFixture f;
        f.signInTo("s-1");
        f.net.server.on("POST", f.postPath(), Reply::json(QJsonObject{{"order_number", 1}}, 201));
        OfflineOrderQueue &q = f.loadedQueue();
        OfflineOrder again = oqt::queuedOrder("k-01");
        // The changed code makes the two versions unequal, so the comparison below proves that the
        // later one was kept.
        again.tempCode = QStringLiteral("N0910-ZZ");
        oqt::settle(q.enqueueOfflineOrder(oqt::queuedOrder("k-01")));
        oqt::settle(q.enqueueOfflineOrder(oqt::queuedOrder("k-02")));
        oqt::settle(q.enqueueOfflineOrder(again));
        const QList<OfflineOrder> expected{oqt::queuedOrder("k-02"), again};
        QCOMPARE(f.state().records, expected);
        QCOMPARE(f.file->read().records, expected);
        QVERIFY(f.state().offline);  // an enqueue puts the app offline
        QCOMPARE(f.menuFlags->last(), true);
        QCOMPARE(q.armedRetryDelay(), std::chrono::milliseconds(5000));
        const OfflineSyncResult result = oqt::settle(q.replayOfflineOrders());
        QCOMPARE(result.sent, 2);
        QCOMPARE(postedKeys(f), (QStringList{"k-02", "k-01"}));
        QVERIFY(!f.state().offline);
    }

    void aSaleThatCannotBeWrittenIsNotReportedSaved()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the data folder should be
        blocker.close();
        oqt::QueueFixture f({}, dir.filePath("data"));
        OfflineOrderQueue &q = f.loadedQueue();
        // The load succeeds here, so the failure below comes from the write and not from the
        // refusal of a queue that never loaded.
        QVERIFY(f.state().loaded);
        // The lambda captures nothing and takes the queue as a parameter. Captures live in the
        // lambda object, which is gone once this statement ends, while parameters are kept in the
        // coroutine's frame until it finishes. The true is reached only if the enqueue did not
        // throw.
        oqt::Pending<bool> enqueue([](OfflineOrderQueue &queue) -> QCoro::Task<bool> {
            co_await queue.enqueueOfflineOrder(oqt::queuedOrder("k-01"));
            co_return true;
        }(q));
        QVERIFY(enqueue.waitDone());
        QVERIFY(!enqueue.value());
        QVERIFY(enqueue.describeError().contains(QStringLiteral("không")));
        // A failed write must leave the state as it was, or the screen would show a sale that a
        // restart loses.
        QCOMPARE(f.state().records, QList<OfflineOrder>{});
        QVERIFY(!f.state().offline);
    }

    // The server takes the sale but the disk refuses the write that drops
    // it: the sale stays queued and the automatic retry stays armed, so it is
    // sent again (with its same key) once the disk takes writes.
    void aFailedWriteAfterAnAcceptedSendKeepsTheRetryArmed()
    {
        auto f = oqt::QueueFixture::onFailingDisk({oqt::queuedOrder("k-01")});
        f->signInTo("s-1");
        f->net.server.on("POST", f->postPath(), Reply::json(QJsonObject{{"order_number", 1}}, 201));
        OfflineOrderQueue &q = f->loadedQueue();
        // The disk starts refusing after the load, so the queue is loaded normally and the failure
        // falls on the write that follows the accepted post.
        f->failingDisk->refuseEverything();
        oqt::Pending<OfflineSyncResult> run(q.replayOfflineOrders());
        QVERIFY(run.waitDone());
        QVERIFY(run.describeError().contains(QStringLiteral("No space left")));
        QCOMPARE(postedKeys(*f), QStringList{"k-01"});
        QCOMPARE(f->state().records, QList<OfflineOrder>{oqt::queuedOrder("k-01")});
        // The sending flag has to be cleared when the run ends in an exception too; left set, it
        // would make later replays wait for a run that is over.
        QVERIFY(!f->state().sending);
        QVERIFY(q.armedRetryDelay().has_value());

        f->failingDisk->heal();
        f->net.clock.advance(*q.armedRetryDelay());
        QTRY_VERIFY(f->state().records.isEmpty());
        // The second post carries the same key, which lets the server recognise a sale it already
        // holds.
        QCOMPARE(postedKeys(*f), (QStringList{"k-01", "k-01"}));
        QCOMPARE(f->file->read().records, QList<OfflineOrder>{});
        QVERIFY(!q.armedRetryDelay());
    }

    void aQueueThatCouldNotLoadRefusesChanges()
    {
        oqt::QueueFixture f;
        QVERIFY(QDir().mkpath(f.file->queuePath()));  // a folder where the queue file should be
        OfflineOrderQueue &q = f.loadedQueue();
        // A failed load is not an empty queue: accepting an enqueue now could overwrite stored
        // orders that were never read.
        QVERIFY(!f.state().loaded);
        oqt::Pending<bool> enqueue([](OfflineOrderQueue &queue) -> QCoro::Task<bool> {
            co_await queue.enqueueOfflineOrder(oqt::queuedOrder("k-01"));
            co_return true;
        }(q));
        QVERIFY(enqueue.waitDone());
        QCOMPARE(enqueue.describeError(), QStringLiteral("ban_ngoai_tuyen: kho đơn chờ chưa nạp được"));
    }

    // A rejected record is passed over by a general run, and goes out when a replay names its key.
    // The first run therefore sends k-02 alone, though k-01 stands before it.
    void rejectedRecordIsSentOnlyWithItsKey()
    {
        oqt::QueueFixture f({oqt::queuedOrder("k-01", "s-1", "OFFLINE_TOTAL_MISMATCH"), oqt::queuedOrder("k-02")});
        f.signInTo("s-1");
        f.net.server.on("POST", f.postPath(), Reply::json(QJsonObject{{"order_number", 1}}, 201));
        OfflineOrderQueue &q = f.loadedQueue();
        QCOMPARE(oqt::settle(q.replayOfflineOrders()).sent, 1);
        QCOMPARE(postedKeys(f), QStringList{"k-02"});
        QCOMPARE(oqt::settle(q.replayOfflineOrders(QStringLiteral("k-01"))).sent, 1);
        QCOMPARE(postedKeys(f), (QStringList{"k-02", "k-01"}));
        QVERIFY(f.state().records.isEmpty());
    }

    // With no record to send, an offline app has no other way to learn that the server is back, so
    // the replay asks /health. An online app with an empty queue makes no request.
    void emptyQueueProbesHealthOnlyWhileOffline()
    {
        oqt::QueueFixture f;
        f.signInTo("s-1");
        OfflineOrderQueue &q = f.loadedQueue();
        oqt::settle(q.replayOfflineOrders());
        QCOMPARE(f.net.server.requestsTo("GET", "/health").size(), 0);
        q.markOffline();
        f.net.server.on("GET", "/health", Reply::json(QJsonObject{{"status", "ok"}}));
        QCOMPARE(oqt::settle(q.replayOfflineOrders()), OfflineSyncResult{});
        QCOMPARE(f.net.server.requestsTo("GET", "/health").size(), 1);
        QVERIFY(!f.state().offline);
        // A healthy answer ends the back-off as an accepted order does. The failed probe below
        // counts as a deferred run and brings the count to 1.
        QCOMPARE(q.retryCount(), 0);
        // Still unreachable: stays offline and waits.
        q.markOffline();
        f.net.server.stopListening();
        const OfflineSyncResult down = oqt::settle(q.replayOfflineOrders());
        QVERIFY(down.offline);
        QVERIFY(down.deferred);
        QVERIFY(f.state().offline);
        QCOMPARE(q.retryCount(), 1);
    }

    void theLoadCountsUnreadableRecords()
    {
        oqt::QueueFixture f;
        QVERIFY(QDir().mkpath(f.dir.filePath("data")));
        QFile raw(f.file->queuePath());
        QVERIFY(raw.open(QIODevice::WriteOnly));
        // Splices a damaged record into valid queue text: mid(1) drops the opening bracket,
        // chopped(1) the closing one, and both are put back around the good record and one that
        // has nothing but its key. The file must be complete before loadedQueue() reads it.
        raw.write("[" + offlineQueueToText({oqt::queuedOrder("k-01")}).mid(1, -1).chopped(1) + R"(,{"khoa":"k-02"}])");
        raw.close();
        f.loadedQueue();
        QCOMPARE(f.state().records, QList<OfflineOrder>{oqt::queuedOrder("k-01")});
        QCOMPARE(f.state().unreadable, 1);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the generated moc code has to be
// included after it.
QUOVEN_TEST(OfflineOrderQueueTest)
#include "OfflineOrderQueueTest.moc"
