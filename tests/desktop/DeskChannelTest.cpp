/*
 * Drives the desk registrar through a whole app fixture whose server is run by a sample store.
 * Some tests start the app and let the sign-in lead to the registration; others call
 * registerDesk() themselves to choose when an attempt begins. A registration posts this PC's token
 * and then opens the desk socket. Results are read back from the requests and sockets the server
 * recorded and from the fake toaster, window manager and autostart. Network traffic is awaited in
 * real time, while back-off timers move only when the fixture's clock is advanced, so a test waits
 * for traffic first and moves time afterwards.
 */
#include "auth/AuthController.h"
#include "desktop/DeskDeviceRegistrar.h"
#include "desktop/DeskMachineIdStore.h"
#include "desktop/DeskRegistration.h"
#include "desktop/DesktopShell.h"
#include "desktop/LocalNotifier.h"
#include "desktop/StartWithSystem.h"
#include "shell/root/RootTestKit.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeAutostart.h"
#include "support/fakes/FakeToaster.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/RecordingWindowManager.h"
#include "support/standin/SampleDeskArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/WebSocketSession.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;
using quoven::standin::RecordedRequest;
using quoven::standin::Reply;
using quoven::standin::SampleStore;
using quoven::standin::WebSocketSession;

// This PC's desk channel against the sample store: the registration after a
// sign-in, the desk socket, a frame that becomes a toast whose click opens
// its route, and the sign-out that takes it all down.
class DeskChannelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    // Attached to the server inside f, so init() has to build f before it.
    std::unique_ptr<SampleStore> store;

    // This and the helpers below dereference f, so they work only between init() and cleanup().
    NetFixture &net() { return *f->net; }
    std::shared_ptr<DeskDeviceRegistrar> registrar() { return f->container().read(deskDeviceRegistrarProvider); }
    // Counts attempts, not successes: a POST answered with an error is in the list too, which the
    // back-off test relies on.
    QList<RecordedRequest> registrations() const
    {
        return f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/devices/register"));
    }
    // The server's own list keeps closed sessions as well. Tests use this filtered list for "how
    // many now" and webSocketsTo() directly for "how many were ever opened", which is how an
    // unwanted reconnect shows up.
    QList<WebSocketSession *> openDeskSockets() const
    {
        QList<WebSocketSession *> open;
        for (WebSocketSession *session : f->net->server.webSocketsTo(QStringLiteral("/ws/desk/{id}")))
            if (session->isOpen())
                open.append(session);
        return open;
    }
    // The tokens come from the store itself, so its server accepts the requests made with them.
    // They are put in storage before signIn(), because registration and socket need them from then
    // on.
    void signInForReal()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        net().storeTokens(tokens.accessToken, tokens.refreshToken);
        net().signIn();
    }
    // The registrar has no socket until a registration has succeeded, hence the null check before
    // isConnected(). The limit is 20 seconds of real time; the fixture's clock is not moved by
    // this wait.
    bool waitForConnectedChannel()
    {
        return QTest::qWaitFor([this] { return registrar()->socket() && registrar()->socket()->isConnected(); }, 20000);
    }
    // The path given here is the one the autostart entry is later expected to quote.
    void publishShell()
    {
        publishDesktopShell(std::make_unique<DesktopShell>(*net().platform->windowManager, *net().platform->tray,
                                                           QStringLiteral("/opt/quoven/quoven_owner_app"), false));
    }

private slots:
    void init()
    {
        f = std::make_unique<RootFixture>();
        store = std::make_unique<SampleStore>(net().server, QStringLiteral("mat-khau-thu"));
        store->installAll();
    }
    void cleanup()
    {
        // The shell was built on the fixture's window manager and tray, so it is withdrawn while
        // they still exist. Tests that published no shell pass through here too.
        publishDesktopShell(nullptr);
        f.reset();
        store.reset();
    }

    // Follows one frame from end to end: POST, socket, frame, toast, click, route. Each stage is
    // awaited before the next is triggered, so a failure points at the stage that broke.
    void signInRegistersThenAFrameBecomesAToastThatOpensItsRoute()
    {
        signInForReal();
        f->start();
        QTRY_COMPARE(registrations().size(), 1);
        // Dereferencing the optional is valid only because the POST has been seen: by then the id
        // has been made and stored.
        const QString machineId = *DeskMachineIdStore::readStoredMachineId(net().preferences());
        // The whole object is compared, so an extra field in the body fails as surely as a missing
        // one.
        QCOMPARE(registrations().first().json.toObject(),
                 (QJsonObject{{QStringLiteral("token"), QStringLiteral("desk:") + machineId},
                              {QStringLiteral("platform"), QStringLiteral("windows")},
                              {QStringLiteral("app"), QStringLiteral("owner")}}));
        QVERIFY(waitForConnectedChannel());
        QCOMPARE(openDeskSockets().size(), 1);
        QCOMPARE(openDeskSockets().first()->path(), QStringLiteral("/ws/desk/") + machineId);
        // The access token must not travel in the address; it belongs in the Authorization header.
        QVERIFY(openDeskSockets().first()->query().isEmpty());

        // Start-up navigation has to be over first, or it could overwrite the route that the click
        // opens further down.
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        FakeToaster *toaster = net().platform->toaster;
        // ref_id is a number here and becomes text on decoding, so the tag that the toast id is
        // made from is "STAFF_CALL:31".
        const QJsonObject frame{
            {QStringLiteral("title"), QStringLiteral("Nhân viên gọi")},
            {QStringLiteral("body"), QStringLiteral("Bàn 4 cần hỗ trợ")},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("STAFF_CALL")}, {QStringLiteral("ref_id"), 31}}}};
        QCOMPARE(standin::sendDeskFrame(*store, frame), 1);
        QTRY_COMPARE(toaster->toasts.size(), 1);
        const Toast toast = toaster->toasts.first();
        QCOMPARE(toast.title, QStringLiteral("Nhân viên gọi"));
        QCOMPARE(toast.body, QStringLiteral("Bàn 4 cần hỗ trợ"));
        // The payload is the route derived from the type: STAFF_CALL gives "/tables". It is all
        // the click has to go on.
        QCOMPARE(toast.payload, std::optional<QString>(QStringLiteral("/tables")));
        QCOMPARE(toast.sound, LocalNotifier::defaultSound);
        // Title and body can be left empty because a tag alone decides the id.
        QCOMPARE(toast.id, QString::number(toastIdFor(QStringLiteral("STAFF_CALL:31"), QString(), QString())));

        // Minimised on purpose, so that "restore" has to come before "show" and "focus". Earlier
        // calls are cleared, and only the first three are compared, which leaves room for later
        // ones.
        RecordingWindowManager *window = net().platform->windowManager;
        window->minimized = true;
        window->calls.clear();
        toaster->activate(toast.payload);
        QCOMPARE(window->calls.mid(0, 3),
                 (QStringList{QStringLiteral("restore"), QStringLiteral("show"), QStringLiteral("focus")}));
        // Compared without waiting: the route must have changed by the time activate() returns.
        QCOMPARE(f->location(), QStringLiteral("/tables"));
    }

    void aPlatformNoticeRefreshesTheSystemStatusAndToastsWithoutARoute()
    {
        signInForReal();
        f->start();
        QVERIFY(waitForConnectedChannel());
        // Adds up both endpoints, so a read of either one counts as a refresh.
        const auto statusReads = [this] {
            return net().server.requestsTo(QStringLiteral("GET"), QStringLiteral("/system/notices")).size()
                + net().server.requestsTo(QStringLiteral("GET"), QStringLiteral("/system/status")).size();
        };
        // Reads left over from start-up must be finished before the count is taken; otherwise one
        // of them could pass for the refresh caused by the notice.
        QVERIFY(settleRequests(net().server));
        const qsizetype before = statusReads();
        const QJsonObject frame{{QStringLiteral("title"), QStringLiteral("Bảo trì")},
                                {QStringLiteral("body"), QStringLiteral("02:00 – 03:00")},
                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), QStringLiteral("SYSTEM_NOTICE")},
                                                                     {QStringLiteral("ref_id"), QStringLiteral("bt-1")}}}};
        QCOMPARE(standin::sendDeskFrame(*store, frame), 1);
        QTRY_COMPARE(net().platform->toaster->toasts.size(), 1);
        // No route is an absent payload, not an empty string.
        QCOMPARE(net().platform->toaster->toasts.first().payload, std::nullopt);
        QCOMPARE(net().platform->toaster->toasts.first().id,
                 QString::number(toastIdFor(QStringLiteral("SYSTEM_NOTICE:bt-1"), QString(), QString())));
        QTRY_VERIFY(statusReads() > before);
    }

    // A payload is checked against the known toast routes when it is clicked, not merely when the
    // toast is made. "/store-deletion" is not one of them, so the window comes up and the location
    // stays.
    void aForgedRouteOnlyBringsTheWindowForward()
    {
        signInForReal();
        f->start();
        QVERIFY(waitForConnectedChannel());
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        RecordingWindowManager *window = net().platform->windowManager;
        window->calls.clear();
        // ignoreMessage() also demands the message: the test fails if this warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[notif\\] bỏ qua")));
        net().platform->toaster->activate(QStringLiteral("/store-deletion"));
        QVERIFY(window->calls.contains(QStringLiteral("show")));
        QCOMPARE(f->location(), QStringLiteral("/dashboard"));
    }

    // The order matters because the DELETE needs the access token: dropping the tokens first would
    // send it without a bearer, and leaving the socket for later would keep the channel open
    // during the unregistration.
    void signOutClosesTheSocketThenUnregistersThenDropsTheTokens()
    {
        signInForReal();
        f->start();
        QVERIFY(waitForConnectedChannel());
        // Fetched before the sign-out, since a closed session no longer appears in
        // openDeskSockets().
        WebSocketSession *session = openDeskSockets().first();
        const QString machineId = *DeskMachineIdStore::readStoredMachineId(net().preferences());

        // What the app still held when the server got the DELETE.
        bool socketGoneAtDelete = false;
        QByteArray bearerAtDelete;
        // State is sampled as the request arrives. After signOut() both the socket and the tokens
        // are gone, so their order could no longer be told apart.
        connect(&net().server, &standin::StandInServer::requestReceived, this,
                [&](const RecordedRequest &request) {
                    if (request.method == u"DELETE" && request.path == u"/devices/register") {
                        socketGoneAtDelete = registrar()->socket() == nullptr;
                        bearerAtDelete = request.header("Authorization");
                    }
                });
        settle(f->container().read(authControllerProvider)->signOut());

        const QList<RecordedRequest> deletes =
            net().server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/devices/register"));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().json.toObject(),
                 (QJsonObject{{QStringLiteral("token"), QStringLiteral("desk:") + machineId}}));
        QVERIFY(socketGoneAtDelete);
        QVERIFY(bearerAtDelete.startsWith("Bearer "));
        // The registrar lets go of its socket at once, but the close still has to cross the
        // connection, so the server's side is awaited. 1000 is the normal closure code.
        QTRY_VERIFY(!session->isOpen());
        QCOMPARE(session->clientCloseCode(), 1000);
        QVERIFY(!net().secure().stored(TokenStore::accessTokenKey));
        QVERIFY(!net().secure().stored(TokenStore::refreshTokenKey));
        // The id belongs to the PC, not to the session.
        QCOMPARE(DeskMachineIdStore::readStoredMachineId(net().preferences()), std::optional<QString>(machineId));
        // Ten minutes is well past the longest back-off of 60 seconds, so a reconnect or retry
        // timer left behind would fire here and raise one of the two counts below.
        net().clock.advance(std::chrono::minutes(10));
        QVERIFY(settleRequests(net().server));
        QCOMPARE(net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), 1);
        QCOMPARE(registrations().size(), 1);
    }

    // Switching on autostart is a side step of registering. Its failure is logged and leaves the
    // done flag unset, but must not count as a failed registration, which would bring a retry.
    void autostartFailureKeepsTheChannelAndIsTriedAgainNextTime()
    {
        // Needed before registerDesk(), as the autostart entry carries the path this shell was
        // given.
        publishShell();
        FakeAutostart *autostart = net().platform->autostart;
        autostart->failing = true;
        signInForReal();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[desk\\] bật khởi động cùng máy lỗi")));
        settle(registrar()->registerDesk());
        QVERIFY(waitForConnectedChannel());
        QVERIFY(!registrar()->hasPendingRetry());
        QCOMPARE(registrar()->retryCount(), 0);
        QVERIFY(!net().preferences().value(autostartOnceDoneKey, false).toBool());
        // A minute on, nothing was torn down or registered again.
        net().clock.advance(std::chrono::minutes(1));
        QVERIFY(settleRequests(net().server));
        QCOMPARE(registrations().size(), 1);
        QCOMPARE(openDeskSockets().size(), 1);
        QVERIFY(registrar()->socket()->isConnected());

        autostart->failing = false;
        settle(registrar()->registerDesk());
        // The program path is wrapped in quotes, followed by the argument that marks a start with
        // the system.
        QCOMPARE(autostart->entries.value(DesktopShell::defaultAppId),
                 QStringLiteral("\"/opt/quoven/quoven_owner_app\" --hidden"));
        QVERIFY(net().preferences().value(autostartOnceDoneKey, false).toBool());
        QVERIFY(waitForConnectedChannel());
    }

    // Here the registrar keeps its socket object, stopped, whereas a sign-out leaves it with none.
    // Only a new registerDesk() brings the channel back.
    void aPcTheServerDropsStaysDisconnectedUntilTheNextRegistration()
    {
        signInForReal();
        settle(registrar()->registerDesk());
        QVERIFY(waitForConnectedChannel());
        const QString machineId = *DeskMachineIdStore::readStoredMachineId(net().preferences());
        // Unregistered from elsewhere: the server closes the socket with 4003.
        settle(net().client()->del(QStringLiteral("/devices/register"),
                                   QJsonObject{{QStringLiteral("token"), QStringLiteral("desk:") + machineId}}));
        QTRY_VERIFY(registrar()->socket()->isStopped());
        net().clock.advance(std::chrono::minutes(10));
        QVERIFY(settleRequests(net().server));
        // Counts closed sessions too, so 1 means that no reconnect was even tried during the ten
        // minutes.
        QCOMPARE(net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), 1);

        settle(registrar()->registerDesk());
        QVERIFY(waitForConnectedChannel());
        QCOMPARE(openDeskSockets().size(), 1);
    }

    // Four attempts in all: the direct call and the retries after 1 and 2 seconds get the 503, and
    // the retry after 4 seconds succeeds.
    void failedRegistrationsAreRetriedWithTheBackoff()
    {
        signInForReal();
        net().server.failNext(3, Reply::error(503, QStringLiteral("DOWN")), QStringLiteral("/devices/register"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[desk\\] đăng ký máy lỗi")));
        settle(registrar()->registerDesk());
        for (const int seconds : {1, 2, 4}) {
            QVERIFY(registrar()->hasPendingRetry());
            QCOMPARE(net().clock.nextDueInMs(), std::optional<qint64>(seconds * 1000));
            // The retries after 1 and 2 seconds fail again and must warn. The one after 4 seconds
            // succeeds, and expecting a warning there would fail the test.
            if (seconds < 4)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[desk\\] đăng ký máy lỗi")));
            const qsizetype before = registrations().size();
            net().clock.advance(std::chrono::seconds(seconds));
            QTRY_COMPARE(registrations().size(), before + 1);
            // The count above rises when the request arrives, before its answer is handled.
            // Waiting for the timer makes sure the next retry is scheduled before the loop reads
            // its due time.
            if (seconds < 4)
                QVERIFY(net().clock.waitForTimers(1));
        }
        QVERIFY(waitForConnectedChannel());
        // Success resets the count, so a later failure starts again at one second.
        QCOMPARE(registrar()->retryCount(), 0);
    }

    // Both requests reach the server, but only one of the two answers may open a socket. The
    // replaced socket must close, leaving two ever opened and one open.
    void aSecondRegistrationOvertakesTheFirst()
    {
        signInForReal();
        settle(registrar()->registerDesk());
        QVERIFY(waitForConnectedChannel());
        const qsizetype socketsBefore = net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size();

        // Two sign-ins in quick succession, both answered late.
        net().server.failNext(2, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}).withDelay(300),
                              QStringLiteral("/devices/register"));
        const Pending<bool> first = pendingOf(registrar()->registerDesk());
        const Pending<bool> second = pendingOf(registrar()->registerDesk());
        // Three: the registration that set up the channel and the two overlapping ones.
        QTRY_COMPARE(registrations().size(), 3);
        QTRY_COMPARE(net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), socketsBefore + 1);
        QVERIFY(waitForConnectedChannel());
        // Both late answers are in: whatever they would open is on its way.
        QVERIFY(first.waitDone(20000) && second.waitDone(20000));
        QVERIFY(settleRequests(net().server));
        QCOMPARE(net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), socketsBefore + 1);
        QCOMPARE(openDeskSockets().size(), 1);
    }

    // An answer that arrives after the unregistration belongs to a registration already given up:
    // it must open no socket and schedule no retry.
    void signOutWhileTheRegistrationWaitsOpensNothing()
    {
        signInForReal();
        // One prepared reply is enough for the POST, the first request to this path.
        net().server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}),
                              QStringLiteral("/devices/register"));
        // The registration's answer is held back until the sign-out has run.
        net().server.holdAnswers(QStringLiteral("/devices/register"));
        const Pending<bool> pending = pendingOf(registrar()->registerDesk());
        QTRY_COMPARE(registrations().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(net().server.answersHeld(), 1, 20000);
        // The sign-out's DELETE goes to the same path, so it is held too:
        // both are let go once it is out.
        const Pending<bool> unregistered = pendingOf(registrar()->unregisterDeskDevice());
        QTRY_COMPARE_WITH_TIMEOUT(net().server.answersHeld(), 2, 20000);
        // Proves the overlap: the registration is still waiting although the DELETE has already
        // reached the server.
        QVERIFY(!pending.isDone());
        net().server.releaseHeldAnswers();
        QVERIFY(unregistered.waitDone(20000));
        // The late answer is in: whatever it would open is on its way.
        QVERIFY(pending.waitDone(20000));
        QVERIFY(settleRequests(net().server));
        QVERIFY(!registrar()->socket());
        QVERIFY(!registrar()->hasPendingRetry());
        QCOMPARE(net().server.webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), 0);
    }
};

// The moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code generated into that file.
QUOVEN_TEST(DeskChannelTest)
#include "DeskChannelTest.moc"
