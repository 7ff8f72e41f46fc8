/*
 * Sends toasts through LocalNotifier and FreedesktopToaster to a notification service played by
 * the test on a private dbus-daemon, and checks both the calls that arrive and where a click
 * leads. initTestCase starts the bus and keeps its address; the toaster and the service then talk
 * over separate named connections to it. A test that wants the service calls offerService() before
 * the notifier is initialised, since that is when the toaster looks for it. A click returns as an
 * ActionInvoked signal and ends in tapHandler, which adds the route to openedRoutes.
 */
#include "core/platform/FreedesktopToaster.h"
#include "desktop/LocalNotifier.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/RecordingWindowManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

// A desktop notification service of the test's own: it records every Notify
// call and lets the test play the user's click.
class TestNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // What one Notify call carried, kept for the checks; the icon and the timeout are not
    // recorded.
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QList<Call> calls;
    // The answer to GetCapabilities. A test that needs another capability adds it before the
    // notifier is initialised.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // The id given out last, not the next one: it is raised before use, so the first toast gets
    // 41. Right after a new toast it is the id to click.
    uint nextId = 40;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // QtDBus derives the method's D-Bus signature from these parameter types, so the unnamed ones
    // must stay for calls to match.
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append(Call{appName, replacesId, summary, body, actions, hints});
        // A replacing call gets its own id back and uses up no new one: a toast with id 41 that is
        // replaced stays 41, and the next new toast is 42.
        return replacesId != 0 ? replacesId : ++nextId;
    }
    QStringList GetServerInformation() { return {QStringLiteral("test"), QStringLiteral("quoven"), QStringLiteral("1"), QStringLiteral("1.2")}; }
};

// Toasts over the desktop's notification service on a private session bus,
// with the service played by the test; and the tray's balloon where no
// service answers.
class FreedesktopToasterTest : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    // The address line printed by the bus daemon, read once in initTestCase and used for every
    // connection.
    QByteArray m_address;
    std::unique_ptr<TestNotificationService> service;
    std::unique_ptr<FakeTrayService> tray;
    std::unique_ptr<RecordingWindowManager> window;
    std::unique_ptr<FreedesktopToaster> toaster;
    std::shared_ptr<LocalNotifier> notifier;
    QStringList openedRoutes;
    // Raised for each test and added to the connection names. QtDBus hands back an open connection
    // when its name is asked for again, so a new number gives each test fresh ones.
    int connectionNumber = 0;

    // Within one test the same role yields the same connection, so click() sends from the very
    // connection on which offerService() registered the service.
    QDBusConnection connection(const QString &role)
    {
        return QDBusConnection::connectToBus(QString::fromLatin1(m_address),
                                             role + QString::number(connectionNumber));
    }
    // Counts how often the toaster asks for its bus connection, to show that merely creating it
    // does not touch the bus.
    int busAsked = 0;

    // As the program makes it: the bus asked for when the first toast is set up.
    void makeNotifier()
    {
        toaster = std::make_unique<FreedesktopToaster>(
            [this] {
                ++busAsked;
                return connection(QStringLiteral("toaster-client-"));
            },
            tray.get());
        // The notifier gets plain pointers to the toaster and the window, so it has to be released
        // before them.
        notifier = std::make_shared<LocalNotifier>(toaster.get(), window.get());
        notifier->tapHandler = [this](const QString &route) { openedRoutes.append(route); };
    }
    bool offerService()
    {
        QDBusConnection bus = connection(QStringLiteral("toaster-service-"));
        service = std::make_unique<TestNotificationService>();
        // The object is registered before the name, so a client that sees the name finds the
        // object already answering. Returns false if either step fails.
        return bus.registerObject(FreedesktopToaster::objectPath, service.get(), QDBusConnection::ExportAllSlots)
            && bus.registerService(FreedesktopToaster::serviceName);
    }
    void click(uint id, const QString &action = QStringLiteral("default"))
    {
        QDBusMessage signal = QDBusMessage::createSignal(FreedesktopToaster::objectPath, FreedesktopToaster::interfaceName,
                                                         QStringLiteral("ActionInvoked"));
        // The id must go out as an unsigned integer, the type the ActionInvoked signal has for it.
        // Sending does not wait for delivery, so callers have to wait for the effect.
        signal << id << action;
        connection(QStringLiteral("toaster-service-")).send(signal);
    }
    // Keeps the event loop running until the task has finished, because D-Bus replies arrive
    // through that loop; the test fails after 10 seconds.
    void settleTask(QCoro::Task<> task)
    {
        bool done = false;
        // The lambda captures nothing: the task and the flag are parameters, which live in the
        // coroutine's own frame and remain valid while it is suspended.
        auto run = [](QCoro::Task<> t, bool *flag) -> QCoro::Task<> {
            co_await std::move(t);
            *flag = true;
        };
        [[maybe_unused]] auto running = run(std::move(task), &done);
        QVERIFY(QTest::qWaitFor([&] { return done; }, 10000));
    }

private slots:
    void initTestCase()
    {
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // A skip in initTestCase skips all tests of this class, so a machine without the daemon
        // reports no failure.
        if (busProgram.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // With --nofork the daemon stays the direct child of QProcess, so cleanupTestCase can stop
        // it. --print-address=1 writes the address to standard output, where it is read below.
        m_bus.start(busProgram, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                 QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
            QSKIP("the private session bus did not start");
        m_address = m_bus.readLine().trimmed();
        QVERIFY(!m_address.isEmpty());
    }
    void cleanupTestCase()
    {
        // Does nothing for a bus that never started. A running one is asked to end first and
        // killed if it is still there after 3 seconds.
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            if (!m_bus.waitForFinished(3000))
                m_bus.kill();
            m_bus.waitForFinished(3000);
        }
    }
    void init()
    {
        ++connectionNumber;
        busAsked = 0;
        tray = std::make_unique<FakeTrayService>();
        window = std::make_unique<RecordingWindowManager>();
        openedRoutes.clear();
    }
    void cleanup()
    {
        notifier.reset();
        toaster.reset();
        // Only tests that called offerService() have a service. Its name is released before its
        // object, so no client can look it up while it is being taken down.
        if (service) {
            QDBusConnection bus = connection(QStringLiteral("toaster-service-"));
            bus.unregisterService(FreedesktopToaster::serviceName);
            bus.unregisterObject(FreedesktopToaster::objectPath);
            service.reset();
        }
        // The connections are closed only now, after the toaster and the service that used them
        // are gone.
        QDBusConnection::disconnectFromBus(QStringLiteral("toaster-client-") + QString::number(connectionNumber));
        QDBusConnection::disconnectFromBus(QStringLiteral("toaster-service-") + QString::number(connectionNumber));
        window.reset();
        tray.reset();
    }

    void theServiceShowsTheToastAndItsClickOpensTheRoute()
    {
        QVERIFY(offerService());
        makeNotifier();
        // Creating the toaster and the notifier must not open the bus; initialize() then asks for
        // it exactly once.
        QCOMPARE(busAsked, 0);
        settleTask(notifier->initialize());
        QVERIFY(toaster->usesNotificationService());
        QCOMPARE(busAsked, 1);

        settleTask(notifier->showLocalNotification(QStringLiteral("Đơn mới"), QStringLiteral("Bàn 4: 2 món"),
                                                   QStringLiteral("NEW_ORDER:9"), QStringLiteral("/orders"),
                                                   QStringLiteral("NEW_ORDER")));
        QCOMPARE(service->calls.size(), 1);
        const TestNotificationService::Call call = service->calls.first();
        QCOMPARE(call.appName, QStringLiteral("Quoven Owner"));
        QCOMPARE(call.summary, QStringLiteral("Đơn mới"));
        QCOMPARE(call.body, QStringLiteral("Bàn 4: 2 món"));
        // In the notification protocol 0 means a new toast that replaces nothing.
        QCOMPARE(call.replacesId, 0u);
        QVERIFY(call.actions.contains(QStringLiteral("default")));
        QCOMPARE(call.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));

        // Another program's toast, and another action of ours: nothing opens.
        click(7);
        // The id is the right one here, so only the action key can make the toaster ignore it. The
        // 7 in the line before was never given out, as ids start at 41.
        click(service->nextId, QStringLiteral("dismiss"));
        click(service->nextId);
        // Signals from one connection arrive in order, so once the last click has opened its route
        // the two before it have been handled too. A route opened wrongly would stand in the list
        // as well.
        QTRY_COMPARE(openedRoutes, QStringList{QStringLiteral("/orders")});
        QVERIFY(window->calls.contains(QStringLiteral("show")));
    }

    void aToastWithTheSameTagReplacesTheShownOne()
    {
        QVERIFY(offerService());
        makeNotifier();
        settleTask(notifier->initialize());
        for (const QString &body : {QStringLiteral("Bàn 4 gọi"), QStringLiteral("Bàn 4 gọi lần nữa")})
            settleTask(notifier->showLocalNotification(QStringLiteral("Gọi phục vụ"), body,
                                                       QStringLiteral("STAFF_CALL:4"), QStringLiteral("/tables"),
                                                       std::nullopt));
        settleTask(notifier->showLocalNotification(QStringLiteral("Khác"), QStringLiteral("Không có thẻ"), std::nullopt,
                                                   std::nullopt, std::nullopt));
        QCOMPARE(service->calls.size(), 3);
        // The first toast got 41 and the second kept it, while the third, without a tag, got 42.
        // So nextId is 42 here and the replaced id is nextId - 1.
        QCOMPARE(service->calls.at(1).replacesId, service->nextId - 1);
        QCOMPARE(service->calls.at(2).replacesId, 0u);
        QCOMPARE(service->calls.at(1).hints.value(QStringLiteral("sound-name")).toString(),
                 QStringLiteral("message-new-email"));
    }

    void markupInTheTextsIsShownAsText()
    {
        QVERIFY(offerService());
        // The service now claims to read markup in the body, so plain text has to be escaped to
        // appear as it was written.
        service->capabilities.append(QStringLiteral("body-markup"));
        makeNotifier();
        settleTask(notifier->initialize());
        settleTask(notifier->showLocalNotification(QStringLiteral("Ghi chú"), QStringLiteral("<a href=\"x\">ít đá</a> & đường"),
                                                   std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(service->calls.size(), 1);
        // The angle brackets, quotes and ampersand become entities, while the Vietnamese letters
        // pass through unchanged.
        QCOMPARE(service->calls.first().body, QStringLiteral("&lt;a href=&quot;x&quot;&gt;ít đá&lt;/a&gt; &amp; đường"));
    }

    void withoutAServiceTheTrayBalloonStandsIn()
    {
        // No offerService() call here, so nobody owns the service name on the bus. The tray icon
        // is marked as shown because the balloon belongs to it.
        tray->shown = true;
        makeNotifier();
        settleTask(notifier->initialize());
        QVERIFY(!toaster->usesNotificationService());
        settleTask(notifier->showLocalNotification(QStringLiteral("Hết hàng"), QStringLiteral("Sữa đặc còn 2 hộp"),
                                                   std::nullopt, QStringLiteral("/inventory"),
                                                   QStringLiteral("INVENTORY_LOW")));
        // The fake tray records a balloon as its title and body joined by "|".
        QCOMPARE(tray->messages, QStringList{QStringLiteral("Hết hàng|Sữa đặc còn 2 hộp")});
        tray->clickMessage();
        // Checked without waiting, unlike the D-Bus click: the fake tray's click reaches
        // tapHandler within the call itself.
        QCOMPARE(openedRoutes, QStringList{QStringLiteral("/inventory")});
    }
};

QUOVEN_TEST(FreedesktopToasterTest)
#include "FreedesktopToasterTest.moc"
