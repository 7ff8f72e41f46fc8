#include "core/net/NetTestKit.h"
#include "core/platform/Toaster.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/RefreshHub.h"
#include "core/realtime/RealtimeSocketClient.h"
#include "orders/OrdersProviders.h"
#include "orders/StaffCalls.h"
#include "orders/TablesRepository.h"
#include "reports/ReportProviders.h"
#include "desktop/LocalNotifier.h"
#include "ui/ForegroundReturn.h"
#include "shell/home/StoreLiveRefresh.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeToaster.h"
#include "support/fakes/RecordingWindowManager.h"
#include "support/standin/SampleLiveArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/WebSocketSession.h"

#include <QMainWindow>
#include <QSignalSpy>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::SampleStore;
using standin::WebSocketSession;

// The store's live layer against the sample store: one socket per chosen
// store, lists that follow the store's events, staff calls and their
// toasts, the gates, and the return to the foreground.
class StoreLiveRefreshTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<StoreLiveRefresh> live;
    std::unique_ptr<QMainWindow> mainWindow;
    std::vector<Subscription> watched;

    QString storePath(const QString &rest) const
    {
        return QStringLiteral("/stores/") + SampleStore::storeId() + rest;
    }
    int gets(const QString &path) const { return f->server.requestsTo(QStringLiteral("GET"), path).size(); }
    QList<WebSocketSession *> openSockets() const
    {
        QList<WebSocketSession *> open;
        for (WebSocketSession *s : f->server.webSocketsTo(QStringLiteral("/ws/{store}")))
            if (s->isOpen())
                open << s;
        return open;
    }
    void signInOwner(const QStringList &permissions = {QStringLiteral("orders"), QStringLiteral("tables")})
    {
        f->container->notifier(permissionSetProvider).set(permissions);
        signInSampleOwner(*f, *store);
    }
    void startLive()
    {
        live = std::make_unique<StoreLiveRefresh>(*f->container);
        QVERIFY(QTest::qWaitFor([&] { return openSockets().size() == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return live->client() && live->client()->isOpen(); }));
    }
    template<class P>
    void watch(const P &provider)
    {
        watched.push_back(f->container->listen(provider, [](const auto &) {}, false));
    }
    // The program's main window, as the window manager hands it out.
    QMainWindow *showMainWindow()
    {
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->resize(800, 600);
        f->platform->windowManager->window = mainWindow.get();
        mainWindow->show();
        if (!QTest::qWaitForWindowExposed(mainWindow.get()))
            qWarning("main window not exposed");
        return mainWindow.get();
    }
    QList<StaffCall> shownCalls() { return f->container->read(staffCallsProvider).value.value_or(QList<StaffCall>{}); }
    FakeToaster &toaster() { return *f->platform->toaster; }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        watched.clear();
        live.reset();
        if (f && f->platform->windowManager)
            f->platform->windowManager->window = nullptr;
        mainWindow.reset();
        // Let the server see every socket the live layer closed before it
        // goes.
        if (f && !QTest::qWaitFor([this] { return openSockets().isEmpty(); }, settleTimeoutMs))
            qWarning("a live socket stayed open at the stand-in");
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The store socket takes a valid bearer token, in the header only.
    void socketRefusesUpgradesWithoutAValidToken()
    {
        auto anonymous = connectWebSocketWithBearer(f->server.webSocketUrl(storePath(QString()).replace(
                                                        QStringLiteral("/stores/"), QStringLiteral("/ws/"))),
                                                    QString());
        std::optional<ChannelError> failure;
        connect(anonymous.get(), &RealtimeChannel::failed, this, [&](const ChannelError &e) { failure = e; });
        QVERIFY(QTest::qWaitFor([&] { return failure.has_value(); }));
        QCOMPARE(failure->httpStatus, std::optional(401));
        QVERIFY(f->server.webSockets().isEmpty());

        signInOwner();
        startLive();
        WebSocketSession *session = openSockets().first();
        QCOMPARE(session->path(), QStringLiteral("/ws/") + SampleStore::storeId());
        QVERIFY(session->header("Authorization").startsWith("Bearer "));
        QVERIFY(session->query().isEmpty());
    }

    // A new order on the stand-in reloads the watched order and table lists
    // without anyone asking.
    void newOrderReloadsTheWatchedLists()
    {
        signInOwner();
        watch(ordersListProvider(QStringLiteral("||")));
        watch(diningTablesProvider);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1 && gets(storePath("/tables")) == 1; }));
        startLive();
        const QJsonObject order = standin::addSampleLiveOrder(*store);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 2 && gets(storePath("/tables")) == 2; }));
        QVERIFY(QTest::qWaitFor([&] {
            const auto list = f->container->read(ordersListProvider(QStringLiteral("||")));
            return list.value && !list.isLoading && list.value->first().id == order.value(QStringLiteral("id")).toString();
        }));
    }

    // An order reloads the dashboard's summary on screen; a list the
    // session keeps but no page shows is only marked stale, and loads when
    // a page shows it again.
    void newOrderReloadsTheSummaryAndLeavesUnshownListsStale()
    {
        signInOwner();
        watch(dashboardSummaryProvider);
        {
            // The orders page was shown once: the session keeps its list.
            const Subscription shown = f->container->listen(ordersListProvider(QStringLiteral("||")), [](const auto &) {});
            QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1; }));
            QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/reports/dashboard")) == 1; }));
            QVERIFY(settleRequests(*f));
        }
        startLive();
        standin::addSampleLiveOrder(*store);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/reports/dashboard")) == 2; }));
        QVERIFY(settleRequests(*f));
        QCOMPARE(gets(storePath("/orders")), 1);
        watch(ordersListProvider(QStringLiteral("||")));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 2; }));
    }

    // An event half a second after the first is reloaded when the second
    // ends, not lost.
    void eventInsideTheSecondIsReplayed()
    {
        signInOwner();
        watch(ordersListProvider(QStringLiteral("||")));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1; }));
        startLive();
        WebSocketSession *session = openSockets().first();
        session->sendText(QStringLiteral(R"({"type":"NEW_ORDER"})"));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 2; }));
        f->clock.advance(500ms);
        QSignalSpy frames(live->client(), &RealtimeSocketClient::textFrameReceived);
        session->sendText(QStringLiteral(R"({"type":"PAYMENT_STATUS_UPDATED"})"));
        // The frame is in; a reload it set off at once would be out before
        // the round trip.
        QVERIFY(frames.wait(settleTimeoutMs));
        QVERIFY(roundTrip(*f));
        QCOMPARE(gets(storePath("/orders")), 2);
        f->clock.advance(500ms);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 3; }));
    }

    // A call shows at once, reloads the tables and raises one toast per
    // call; handled elsewhere, the table's calls leave the list.
    void staffCallPatchesTheListAndRaisesAToast()
    {
        signInOwner();
        watch(staffCallsProvider);
        watch(diningTablesProvider);
        QVERIFY(QTest::qWaitFor([&] { return !f->container->read(staffCallsProvider).isLoading; }));
        const int before = int(shownCalls().size());
        startLive();
        const QJsonObject call = standin::addSampleStaffCall(*store, QStringLiteral("table-3"));
        QVERIFY(QTest::qWaitFor([&] { return shownCalls().size() == before + 1; }));
        QVERIFY(QTest::qWaitFor([&] { return toaster().toasts.size() == 1; }));
        const Toast toast = toaster().toasts.first();
        // Through the local notifier, as every toast: its id and its sound.
        QCOMPARE(toast.id, QString::number(toastIdFor(QStringLiteral("STAFF_CALL:") + call.value(QStringLiteral("call_id")).toString(),
                                                      toast.title, toast.body)));
        QCOMPARE(toast.sound, LocalNotifier::defaultSound);
        QCOMPARE(toast.payload, std::optional(QStringLiteral("/tables")));
        QCOMPARE(toast.title, QStringLiteral("Bàn 3 gọi nhân viên"));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/tables")) == 2; }));

        // The same call again changes nothing in the list; its toast keeps
        // its identity.
        QJsonObject again = call;
        again.insert(QStringLiteral("type"), QStringLiteral("STAFF_CALL"));
        standin::sendStoreEvent(*store, again);
        QVERIFY(QTest::qWaitFor([&] { return toaster().toasts.size() == 2; }));
        QCOMPARE(toaster().toasts.last().id, toast.id);
        QVERIFY(QTest::qWaitFor([&] { return !f->container->read(staffCallsProvider).isLoading; }));
        QCOMPARE(shownCalls().size(), before + 1);

        standin::sendStoreEvent(*store, QJsonObject{{QStringLiteral("type"), QStringLiteral("STAFF_CALL_HANDLED")},
                                                    {QStringLiteral("table_id"), QStringLiteral("table-3")}});
        QVERIFY(QTest::qWaitFor([&] {
            const QList<StaffCall> calls = shownCalls();
            return std::none_of(calls.begin(), calls.end(), [](const StaffCall &c) { return c.tableId == u"table-3"; });
        }));
        QCOMPARE(toaster().toasts.size(), 2);
    }

    // Without the tables and orders permissions: no list request, no toast.
    void noPermissionNoRequestNoToast()
    {
        signInOwner({QStringLiteral("menu")});
        watch(staffCallsProvider);
        startLive();
        QSignalSpy frames(live->client(), &RealtimeSocketClient::textFrameReceived);
        standin::addSampleStaffCall(*store, QStringLiteral("table-2"));
        QVERIFY(frames.wait(settleTimeoutMs));
        QVERIFY(settleRequests(*f));
        QCOMPARE(gets(storePath("/staff-calls")), 0);
        QVERIFY(toaster().toasts.isEmpty());
        QVERIFY(shownCalls().isEmpty());
    }

    // The password gate closes the socket; lifting it opens a new one for
    // the same store.
    void passwordGateClosesAndReopens()
    {
        signInOwner();
        startLive();
        f->container->notifier(mustChangePasswordProvider).set(true);
        QVERIFY(QTest::qWaitFor([&] { return openSockets().isEmpty(); }));
        QVERIFY(!live->client());
        f->container->notifier(mustChangePasswordProvider).set(false);
        QVERIFY(QTest::qWaitFor([&] { return openSockets().size() == 1; }));
        // A new client may sit at the old one's address: count the sockets.
        QVERIFY(live->client());
        QCOMPARE(f->server.webSocketsTo(QStringLiteral("/ws/{store}")).size(), 2);
    }

    // Back from away (here the tray): permissions reload, the healthy socket
    // is kept, and the lists reload only when the last reload is 30 s old.
    void resumeReloadsListsAfterThirtySeconds_data()
    {
        QTest::addColumn<int>("secondsAway");
        QTest::addColumn<bool>("listsReload");
        QTest::newRow("29 s") << 29 << false;
        QTest::newRow("30 s") << 30 << true;
    }
    void resumeReloadsListsAfterThirtySeconds()
    {
        QFETCH(int, secondsAway);
        QFETCH(bool, listsReload);
        signInOwner();
        watch(ordersListProvider(QStringLiteral("||")));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1; }));
        QMainWindow *window = showMainWindow();
        startLive();
        invalidateAllDataProviders(*f->container);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 2; }));
        window->hide();
        f->clock.setNow(f->clock.now().addSecs(secondsAway));
        const int permissionsBefore = gets(QStringLiteral("/auth/permissions"));

        window->show();
        QVERIFY(QTest::qWaitFor([&] { return gets(QStringLiteral("/auth/permissions")) == permissionsBefore + 1; }));
        // The lists reload (or not) once the permissions are in.
        if (listsReload)
            QTRY_COMPARE_WITH_TIMEOUT(gets(storePath("/orders")), 3, settleTimeoutMs);
        QVERIFY(settleRequests(*f));
        QVERIFY(settleRequests(*f));
        QCOMPARE(gets(storePath("/orders")), listsReload ? 3 : 2);
        QCOMPARE(f->server.webSocketsTo(QStringLiteral("/ws/{store}")).size(), 1);
        QCOMPARE(openSockets().size(), 1);
    }

    // Clicks from another program back into the window, as the application
    // state sees them: nothing is dropped, reopened or reloaded.
    void focusChangesDoNothing()
    {
        signInOwner();
        watch(ordersListProvider(QStringLiteral("||")));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1; }));
        showMainWindow();
        startLive();
        f->clock.setNow(f->clock.now().addSecs(120));
        const int requests = int(f->server.requests().size());
        for (int i = 0; i < 3; ++i) {
            live->onApplicationStateChanged(Qt::ApplicationInactive);
            live->onApplicationStateChanged(Qt::ApplicationActive);
        }
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requests().size(), requests);
        QCOMPARE(f->server.webSocketsTo(QStringLiteral("/ws/{store}")).size(), 1);
        QCOMPARE(openSockets().size(), 1);
    }

    // Each way of coming back acts once: from the tray, from the minimised
    // window, from a system sleep (the heartbeat arrives far later than it
    // was set for); a socket that is down then reconnects at once.
    void eachWayBackActsOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("socketDown");
        QTest::newRow("tray") << "tray" << false;
        QTest::newRow("minimised") << "minimised" << false;
        QTest::newRow("sleep") << "sleep" << false;
        QTest::newRow("minimised, socket down") << "minimised" << true;
    }
    void eachWayBackActsOnce()
    {
        QFETCH(QString, way);
        QFETCH(bool, socketDown);
        signInOwner();
        QMainWindow *window = showMainWindow();
        startLive();
        if (socketDown) {
            openSockets().first()->close(1011);
            QVERIFY(QTest::qWaitFor([&] { return live->client()->hasPendingReconnect(); }));
        }
        const int permissionsBefore = gets(QStringLiteral("/auth/permissions"));
        if (way == u"tray") {
            window->hide();
            window->show();
        } else if (way == u"minimised") {
            window->showMinimized();
            window->showNormal();
        } else {
            f->clock.setNow(f->clock.now().addSecs(3600));
            live->foregroundReturn()->checkClockGap();
        }
        QVERIFY(QTest::qWaitFor([&] { return gets(QStringLiteral("/auth/permissions")) == permissionsBefore + 1; }));
        if (socketDown)
            QVERIFY(QTest::qWaitFor([&] { return openSockets().size() == 1; }));
        QVERIFY(settleRequests(*f));
        QCOMPARE(gets(QStringLiteral("/auth/permissions")), permissionsBefore + 1);
        QCOMPARE(f->server.webSocketsTo(QStringLiteral("/ws/{store}")).size(), socketDown ? 2 : 1);
    }

    // Events sent while the socket was down are lost: the reconnect reloads
    // the live lists, whatever the time of the last reload.
    void reconnectAfterAGapReloadsTheLiveLists()
    {
        signInOwner();
        watch(ordersListProvider(QStringLiteral("||")));
        watch(diningTablesProvider);
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == 1; }));
        startLive();
        QVERIFY(settleRequests(*f));
        const int orders = gets(storePath("/orders"));
        const int tables = gets(storePath("/tables"));
        openSockets().first()->close(1011);
        QVERIFY(QTest::qWaitFor([&] { return live->client()->hasPendingReconnect(); }));
        f->clock.advance(1s);
        QVERIFY(QTest::qWaitFor([&] { return openSockets().size() == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/orders")) == orders + 1; }));
        QVERIFY(QTest::qWaitFor([&] { return gets(storePath("/tables")) == tables + 1; }));
    }

    // Leaving the foreground does nothing.
    void goingToTheBackgroundDoesNothing()
    {
        signInOwner();
        QMainWindow *window = showMainWindow();
        startLive();
        const int requests = int(f->server.requests().size());
        live->onApplicationStateChanged(Qt::ApplicationInactive);
        live->onApplicationStateChanged(Qt::ApplicationHidden);
        window->showMinimized();
        window->hide();
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requests().size(), requests);
    }
};

QUOVEN_TEST(StoreLiveRefreshTest)
#include "StoreLiveRefreshTest.moc"
