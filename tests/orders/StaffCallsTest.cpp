#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "desktop/LocalNotifier.h"
#include "orders/StaffCalls.h"
#include "orders/ui/StaffCallCards.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeToaster.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// An empty time or table name leaves the key out, as opposed to sending an empty string. The
// reason is fixed to PAYMENT, which is why the alert and card tests expect "Khách muốn thanh
// toán".
QJsonObject staffCallJson(const QString &callId, const QString &tableId, const QString &calledAt = {},
                          const QString &tableName = {})
{
    QJsonObject call{{QStringLiteral("call_id"), callId}, {QStringLiteral("table_id"), tableId},
                     {QStringLiteral("reason"), QStringLiteral("PAYMENT")}};
    if (!calledAt.isEmpty())
        call.insert(QStringLiteral("called_at"), calledAt);
    if (!tableName.isEmpty())
        call.insert(QStringLiteral("table_name"), tableName);
    return call;
}

// Builds the record through the real parser. The result is dereferenced unchecked, so both ids
// must be non-empty, otherwise parseStaffCall returns nothing.
StaffCall staffCallAt(const QString &callId, const QString &tableId, const QString &calledAt = {})
{
    return *parseStaffCall(staffCallJson(callId, tableId, calledAt));
}

}  // namespace

// The open staff calls: the record, the list and its requests against the
// stand-in, live changes, the alert, and the cards above the table pages.
class StaffCallsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside the fixture, so it must be destroyed before the fixture is.
    std::unique_ptr<SampleStore> store;
    // Keeps the calls provider listened to after loadCalls returns, until cleanup closes it.
    Subscription kept;
    // Read by the list route at each request, not copied when the route is installed.
    QJsonArray served;

    QString callsPath() const { return staffCallsPath(SampleStore::storeId()); }
    // Counts list requests only. Tests use it to prove that a change to the list caused no second
    // request.
    int listRequests() const { return f->server.requestsTo(QStringLiteral("GET"), callsPath()).size(); }
    // The permissions are in place before the sign-in, so whatever loads afterwards already sees
    // them. Either "tables" or "orders" is enough for the list to be requested; see
    // withoutTablesOrOrdersNothingIsAsked and listKeepsTheReadableCalls.
    void signIn(const QStringList &permissions = {QStringLiteral("tables")})
    {
        f->container->notifier(permissionSetProvider).set(permissions);
        signInSampleOwner(*f, *store);
    }
    // Loads the list the server holds now (`served`).
    QList<StaffCall> loadCalls()
    {
        kept = f->container->listen(staffCallsProvider, [](const auto &) {}, false);
        f->container->read(staffCallsProvider);
        // QVERIFY leaves the enclosing function with a bare return, which does not compile in a
        // function that returns a list. The immediately called lambda gives it a void function to
        // return from. A timeout is therefore recorded as a failure, but loadCalls itself goes on.
        [&] { QVERIFY(QTest::qWaitFor([&] { return !f->container->read(staffCallsProvider).isLoading; })); }();
        return calls();
    }
    // A provider without a value reads as an empty list, so a test that expects no calls should
    // also check the requests.
    QList<StaffCall> calls() { return f->container->read(staffCallsProvider).value.value_or(QList<StaffCall>{}); }

private Q_SLOTS:
    // Runs before every test function and every data row. Table T1 gets three calls, the last
    // without a time, and T2 one older call without a table name; the counts 4, 2 and 1 in the
    // tests below come from this set.
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        served = QJsonArray{staffCallJson("c-1", "T1", "2026-12-15T10:00:00+07:00", "1"),
                            staffCallJson("c-2", "T1", "2026-12-15T10:05:00+07:00", "1"),
                            staffCallJson("c-3", "T1", QString(), "1"),
                            staffCallJson("c-4", "T2", "2026-12-15T09:50:00+07:00")};
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff-calls"),
                     [this](const RecordedRequest &) { return Reply::json(QJsonObject{{"items", served}}); });
    }
    // Tears down against the order of construction: the subscription while its container still
    // lives, then the store, then the fixture with its server. The last line lets events that are
    // still posted run before the next test starts.
    void cleanup()
    {
        kept.close();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // Only the two ids are required, and they must be non-empty strings. Everything else falls
    // back when missing or of the wrong type: the reason to HELP, the table name to empty, the
    // time to none. In the rows that do not read, the last three columns are unused, because the
    // test returns early.
    void readsCallsStrictly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<bool>("hasTime");
        QTest::newRow("full") << QByteArray(R"({"call_id":"c","table_id":"t","table_name":"5","reason":"ORDER","called_at":"2026-12-15T10:00:00Z"})")
                              << true << "ORDER" << "5" << true;
        QTest::newRow("defaults") << QByteArray(R"({"call_id":"c","table_id":"t"})") << true << "HELP" << "" << false;
        QTest::newRow("mistyped extras") << QByteArray(R"({"call_id":"c","table_id":"t","table_name":5,"reason":1,"called_at":12})")
                                         << true << "HELP" << "" << false;
        QTest::newRow("unreadable time") << QByteArray(R"({"call_id":"c","table_id":"t","called_at":"soon"})")
                                         << true << "HELP" << "" << false;
        QTest::newRow("no call id") << QByteArray(R"({"table_id":"t"})") << false << "" << "" << false;
        QTest::newRow("empty table id") << QByteArray(R"({"call_id":"c","table_id":""})") << false << "" << "" << false;
        QTest::newRow("id not text") << QByteArray(R"({"call_id":7,"table_id":"t"})") << false << "" << "" << false;
        QTest::newRow("not an object") << QByteArray(R"(["c","t"])") << false << "" << "" << false;
    }
    void readsCallsStrictly()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QString, reason);
        QFETCH(QString, tableName);
        QFETCH(bool, hasTime);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // A QJsonDocument holds either an object or an array, so the two branches cover every row,
        // including the array that must be refused.
        const std::optional<StaffCall> call = parseStaffCall(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
        QCOMPARE(call.has_value(), reads);
        if (!call)
            return;
        QCOMPARE(call->reason, reason);
        QCOMPARE(call->tableName, tableName);
        QCOMPARE(call->calledAt.has_value(), hasTime);
    }

    // For T1 the call at 10:05, c-2, wins over the one at 10:00, and the untimed c-3 does not
    // replace it although it comes last. The remaining two are sorted by time, so T2's call from
    // 09:50 stands before T1's.
    void oneCardPerTableWithTheNewestCall()
    {
        const QList<StaffCall> shown = latestCallPerTable({staffCallAt("c-1", "T1", "2026-12-15T10:00:00+07:00"),
                                                           staffCallAt("c-2", "T1", "2026-12-15T10:05:00+07:00"),
                                                           staffCallAt("c-3", "T1"),
                                                           staffCallAt("c-4", "T2", "2026-12-15T09:50:00+07:00")});
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].callId, QStringLiteral("c-4"));  // the older call first
        QCOMPARE(shown[1].callId, QStringLiteral("c-2"));
        // Untimed calls never replace and sort first.
        const QList<StaffCall> untimed = latestCallPerTable({staffCallAt("a", "T9"), staffCallAt("b", "T9"),
                                                             staffCallAt("c", "T8", "2026-12-15T08:00:00Z")});
        // T9 has only untimed calls, so its first one, "a", stays. It also comes before T8's call,
        // which has a time.
        QCOMPARE(untimed.size(), 2);
        QCOMPARE(untimed[0].callId, QStringLiteral("a"));
    }

    // With neither permission the provider gives an empty list without contacting the server. The
    // request count matters here, since an empty list alone could also come from an answer.
    void withoutTablesOrOrdersNothingIsAsked()
    {
        signIn({QStringLiteral("menu")});
        QVERIFY(loadCalls().isEmpty());
        QCOMPARE(listRequests(), 0);
    }

    // The server sends six entries. The one without a call id and the bare string are dropped, and
    // the four good ones stay, so one bad entry does not cost the whole list.
    void listKeepsTheReadableCalls()
    {
        served.append(QJsonObject{{"table_id", "T3"}});
        served.append(QStringLiteral("junk"));
        signIn({QStringLiteral("orders")});
        QCOMPARE(loadCalls().size(), 4);
        QCOMPARE(listRequests(), 1);
    }

    // Handling one call serves the whole table; "no such call" is success.
    void handlingRemovesEveryCallOfTheTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("handled") << 200 << "";
        QTest::newRow("handled elsewhere") << 404 << "STAFF_CALL_NOT_FOUND";
    }
    void handlingRemovesEveryCallOfTheTable()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/staff-calls/{call}/handle"),
                     status == 200 ? Reply::json(QJsonObject{{"ok", true}}) : Reply::error(status, code));
        signIn();
        loadCalls();
        // Index 1 is c-2, as the list keeps the server's order. The request names only this call,
        // yet c-1 and c-3 of the same table must go as well.
        settle(handleStaffCall(*f->container, calls().at(1)));
        const QList<RecordedRequest> sent =
            f->server.requestsTo(QStringLiteral("POST"), staffCallHandlePath(SampleStore::storeId(), "c-2"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().body.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !f->container->read(staffCallsProvider).isLoading; }));
        // `served` still holds all four calls, so a single remaining one shows that the table's
        // calls were removed from the local list and not fetched anew.
        QCOMPARE(calls().size(), 1);
        QCOMPARE(calls().first().tableId, QStringLiteral("T2"));
    }

    // Any refusal other than "no such call" reaches the caller with its status, and all four calls
    // stay in the list so that the user can try again.
    void otherFailureKeepsTheList()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/staff-calls/{call}/handle"),
                     Reply::error(409, QStringLiteral("CONFLICT")));
        signIn();
        loadCalls();
        // This coroutine lambda captures nothing and takes its values as parameters, which are
        // copied into the coroutine's frame. Captures would live in the temporary lambda object,
        // which is gone by the time the request finishes.
        Pending<bool> pending([](ProviderContainer *c, StaffCall call) -> QCoro::Task<bool> {
            co_await handleStaffCall(*c, call);
            co_return true;
        }(f->container.get(), calls().first()));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 409);
        QCOMPARE(calls().size(), 4);
    }

    // Live messages change the loaded list in place. A known call id adds nothing (4), a new one
    // is appended (5), and a handled message for T1 removes its three calls (2).
    void liveMessagesPatchTheList()
    {
        signIn();
        loadCalls();
        StaffCallsNotifier &notifier = f->container->notifier(staffCallsProvider);
        QJsonObject known = staffCallJson("c-4", "T2");
        known.insert("type", "STAFF_CALL");
        notifier.applyStaffCallEvent(known);
        QCOMPARE(calls().size(), 4);
        QJsonObject fresh = staffCallJson("c-9", "T5");
        fresh.insert("type", "STAFF_CALL");
        notifier.applyStaffCallEvent(fresh);
        QCOMPARE(calls().size(), 5);
        QCOMPARE(calls().last().callId, QStringLiteral("c-9"));
        notifier.applyStaffCallEvent(QJsonObject{{"type", "STAFF_CALL_HANDLED"}, {"table_id", "T1"}});
        QCOMPARE(calls().size(), 2);
        // Neither message may change anything: the first has an empty table id and the second has
        // no call id. The single list request at the end shows that no message caused a reload.
        notifier.applyStaffCallEvent(QJsonObject{{"type", "STAFF_CALL_HANDLED"}, {"table_id", ""}});
        notifier.applyStaffCallEvent(QJsonObject{{"type", "STAFF_CALL"}, {"table_id", "T7"}});
        QCOMPARE(calls().size(), 2);
        QCOMPARE(listRequests(), 1);
    }

    void alertNamesTheTableAndOpensTheTables_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("vi") << false << "5" << "Bàn 5 gọi nhân viên" << "Khách muốn thanh toán";
        QTest::newRow("en") << true << "5" << "Table 5 is calling staff" << "Guest wants to pay";
        // Without a table name the title shows a dash in its place and not the table id.
        QTest::newRow("no name") << false << "" << "Bàn — gọi nhân viên" << "Khách muốn thanh toán";
    }
    void alertNamesTheTableAndOpensTheTables()
    {
        QFETCH(bool, english);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QJsonObject message = staffCallJson("c-7", "T5", {}, name);
        message.insert("type", "STAFF_CALL");
        const AppLocalizationsVi vi;
        const AppLocalizationsEn en;
        // The two branches have unrelated pointer types, so one is cast to the base class for the
        // conditional to compile.
        const AppLocalizations *texts = english ? static_cast<const AppLocalizations *>(&en) : &vi;
        FakeToaster toaster;
        const auto notifier = std::make_shared<LocalNotifier>(&toaster, nullptr);
        // The return value only says that the message made an alert. The toast itself appears
        // later from the event loop, hence the wait.
        QVERIFY(showStaffCallNotification(texts, *notifier, message));
        QVERIFY(QTest::qWaitFor([&] { return toaster.toasts.size() == 1; }));
        QCOMPARE(toaster.toasts.first().title, title);
        QCOMPARE(toaster.toasts.first().body, body);
        // The local notifier's own id, channel sound and registration.
        QCOMPARE(toaster.toasts.first().id, QString::number(toastIdFor(QStringLiteral("STAFF_CALL:c-7"), title, body)));
        QCOMPARE(toaster.toasts.first().sound, LocalNotifier::defaultSound);
        // The payload carries the route to the table pages. The expected value is wrapped in an
        // optional so that both sides of the comparison have the same type.
        QCOMPARE(toaster.toasts.first().payload, std::optional(QStringLiteral("/tables")));
        QVERIFY(notifier->isInitialized());
    }

    // A toast that cannot show is logged by the notifier, never passed on.
    void aRefusedAlertIsLogged()
    {
        FakeToaster toaster;
        toaster.showFails = true;
        const auto notifier = std::make_shared<LocalNotifier>(&toaster, nullptr);
        // Must be registered before the call that logs. Qt Test also fails the test if the message
        // never appears, so this line is what checks the logging.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[notification\\] hr failed: ")));
        // Still returns true, because the failure happens only when the toast is shown.
        QVERIFY(showStaffCallNotification(nullptr, *notifier, staffCallJson("c-8", "T5", {}, "5")));
        runPostedWork();
        QVERIFY(toaster.toasts.isEmpty());
    }

    // Without a call id no alert is made and the result is false. A call id alone is enough for
    // one, and with null texts the title falls back to Vietnamese.
    void alertNeedsACallId()
    {
        FakeToaster toaster;
        const auto notifier = std::make_shared<LocalNotifier>(&toaster, nullptr);
        QVERIFY(!showStaffCallNotification(nullptr, *notifier, QJsonObject{{"type", "STAFF_CALL"}, {"table_id", "T1"}}));
        QVERIFY(staffCallAlertFor(nullptr, QJsonObject{{"call_id", "c"}})->title.startsWith(QStringLiteral("Bàn ")));
        runPostedWork();
        QVERIFY(toaster.toasts.isEmpty());
    }

    // Cards: one per table while active; "Handled" sends the request and
    // the card leaves; a failure leaves it with the retry line.
    void cardsHandleAndReportFailures()
    {
        signIn();
        loadCalls();
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // Adding the cards to the layout hands them to the window. The window is a local, so they
        // are destroyed before cleanup takes down the container they refer to.
        auto *cards = new StaffCallCards(*f->container);
        column->addWidget(cards);
        QVERIFY(showWindow(window));
        // The list is already loaded, but inactive cards show nothing. Activating them shows two,
        // one for T1 and one for T2.
        QVERIFY(cards->cards().isEmpty());
        cards->setActive(true);
        QCOMPARE(cards->cards().size(), 2);
        // Cards and their buttons are found by object name, a fixed prefix followed by the table
        // id.
        StaffCallCard *t1 = window.findChild<StaffCallCard *>(QStringLiteral("goi-nv-T1"));
        QVERIFY(t1);
        QCOMPARE(t1->banner()->titleLabel()->text(), QStringLiteral("Bàn 1 gọi nhân viên"));
        QVERIFY(t1->banner()->messageLabel()->text().startsWith(QStringLiteral("Khách muốn thanh toán · ")));

        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/staff-calls/{call}/handle"),
                     Reply::error(500, QStringLiteral("INTERNAL")));
        click(window.findChild<QWidget *>(QStringLiteral("goi-nv-xu-ly-T1")));
        // The card is busy as soon as the click returns, before the server has answered. The wait
        // then ends with the error from the route installed above.
        QVERIFY(t1->isHandling());
        QVERIFY(QTest::qWaitFor([&] { return !t1->isHandling(); }));
        QVERIFY(t1->hasFailed());
        QVERIFY(t1->failureLabel()->isVisible());

        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/staff-calls/{call}/handle"),
                     Reply::json(QJsonObject{{"ok", true}}));
        // The server's list is cut down to match, so T1 stays gone even if the list is fetched
        // again after handling.
        served = QJsonArray{staffCallJson("c-4", "T2", "2026-12-15T09:50:00+07:00")};
        click(window.findChild<QWidget *>(QStringLiteral("goi-nv-xu-ly-T1")));
        QVERIFY(QTest::qWaitFor([&] { return cards->cards().size() == 1; }));
        QCOMPARE(cards->cards().first()->call().tableId, QStringLiteral("T2"));
        // The card acts on the table's newest call, so both clicks asked for c-2: the failed
        // attempt and the retry.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), staffCallHandlePath(SampleStore::storeId(), "c-2")).size(), 2);

        // Off the table pages: no card and the list is not watched.
        cards->setActive(false);
        QVERIFY(cards->cards().isEmpty());
    }
};

QUOVEN_TEST(StaffCallsTest)
#include "StaffCallsTest.moc"
