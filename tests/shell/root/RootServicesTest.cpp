/*
 * Checks the services the root starts once it is on screen, and how they react to toasts and
 * sign-outs. Recording fakes for toasts, push and desk registration append a line to one shared
 * trace, and each line includes the state found at that moment. Comparing the list therefore
 * proves both the order of the steps and what was ready before them. The fakes go into the fixture
 * before the root starts.
 */
#include "RootTestKit.h"

#include "core/platform/PushService.h"
#include "desktop/DeskRegistration.h"
#include "desktop/LocalNotifier.h"
#include "desktop/PushNotificationService.h"
#include "support/SystemStatusHolder.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeToaster.h"
#include "support/fakes/RecordingWindowManager.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// Each service notes what was already in place when its turn came.
struct Trace
{
    QStringList steps;
    // Must be set before a fake runs, since the fakes read providers through it.
    ProviderContainer *container = nullptr;
    int paints = 0;            // paint events seen in the whole app so far
    // Stays -1 until the toaster is initialised as the first step.
    int paintsAtFirstStep = -1;

    // Booleans print as 1 or 0, so a signed-in user with a started status gives "signedIn=1
    // started=1".
    QString statusNow() const
    {
        const SystemStatusNotifier &status = container->notifier(systemStatusProvider);
        return QStringLiteral("signedIn=%1 started=%2").arg(status.isSignedIn()).arg(status.isStarted());
    }
};

class TracingToaster final : public Toaster
{
public:
    explicit TracingToaster(Trace *trace)
        : m_trace(trace)
    {
    }
    QCoro::Task<bool> initialize(ToasterRegistration) override
    {
        // Read at the moment of the call: tap=1 means the route handler was in place before the
        // toaster was initialised.
        const bool tap = bool(m_trace->container->read(localNotifierProvider)->tapHandler);
        // If another step came first, the list is no longer empty and the count stays at -1, which
        // fails the test's check for a value above 0.
        if (m_trace->steps.isEmpty())
            m_trace->paintsAtFirstStep = m_trace->paints;
        m_trace->steps << QStringLiteral("toasts ") + m_trace->statusNow() + QStringLiteral(" tap=%1").arg(tap);
        co_return true;
    }
    QCoro::Task<> show(Toast) override { co_return; }
    void setActivationHandler(std::function<void(const std::optional<QString> &)> handler) override
    {
        activated = std::move(handler);
    }
    // Tests call this to act as a click on a toast; nullopt stands for a toast that carries no
    // route.
    std::function<void(const std::optional<QString> &)> activated;

private:
    Trace *m_trace;
};

class TracingPush final : public PushService
{
public:
    explicit TracingPush(Trace *trace)
        : m_trace(trace)
    {
    }
    bool isSupported() const override { return true; }
    QCoro::Task<> initialize() override
    {
        // The same check as for the toasts: the open handler has to be set before push is
        // initialised.
        const bool open = bool(m_trace->container->read(pushNotificationServiceProvider)->openHandler);
        m_trace->steps << QStringLiteral("push open=%1").arg(open);
        co_return;
    }
    QCoro::Task<std::optional<QString>> deviceToken() override { co_return std::nullopt; }
    QCoro::Task<> reset() override { co_return; }

private:
    Trace *m_trace;
};

class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(Trace *trace)
        : m_trace(trace)
    {
        // A filter on the application object sees the events of all widgets, so it can be
        // installed before the root exists. QObject removes it on destruction.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_trace->paints;
        // False lets the event go on to its receiver, so counting does not stop the painting.
        return false;
    }

private:
    Trace *m_trace;
};

}  // namespace

class RootServicesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    // The fakes hold this member's address, so init assigns a new value to it and the pointers
    // stay valid.
    Trace trace;
    // Not owned: the platform services hold the toaster, so the pointer is good until the fixture
    // is reset.
    TracingToaster *toaster = nullptr;

private slots:
    void init()
    {
        f = std::make_unique<RootFixture>();
        // Starts with no steps, 0 paints and -1, so nothing carries over from the test before.
        trace = Trace{{}, &f->container()};
        auto tracingToaster = std::make_unique<TracingToaster>(&trace);
        toaster = tracingToaster.get();
        f->net->platform->services.setToaster(std::move(tracingToaster));
        f->net->platform->services.setPush(std::make_unique<TracingPush>(&trace));
        // Stands in for the real registration call and records that the status was signed in and
        // started by then.
        f->container().read(deskRegistrationProvider)->registerDevice = [this]() -> QCoro::Task<> {
            trace.steps << QStringLiteral("desk ") + trace.statusNow();
            co_return;
        };
    }
    void cleanup()
    {
        // The fixture goes first, while the trace its fakes point to is still alive.
        f.reset();
        toaster = nullptr;
    }

    // After the first frame, once: the status follows the sign-in, the
    // status starts, both notification services get their route handler and
    // are initialised, and the signed-in user's desk channel is registered.
    void servicesStartAfterTheFirstFrameInTheirOrder()
    {
        f->net->signIn();
        // Installed before the root is built, so that the first frame is counted.
        PaintCounter paints(&trace);
        AppRoot &root = f->start();
        // Showing the root starts nothing by itself; the services wait until the event loop runs.
        QVERIFY(!root.rootServicesStarted());
        QVERIFY(trace.steps.isEmpty());
        QTRY_VERIFY(trace.steps.size() == 3);
        QVERIFY(trace.paintsAtFirstStep > 0);
        QCOMPARE(trace.steps, (QStringList{QStringLiteral("toasts signedIn=1 started=1 tap=1"),
                                           QStringLiteral("push open=1"),
                                           QStringLiteral("desk signedIn=1 started=1")}));
        QVERIFY(root.rootServicesStarted());
        QCOMPARE(f->container().read(deskRegistrationProvider)->registrations(), 1);

        // A sign-out is forwarded; a sign-in registers the desk channel again.
        f->net->signOut();
        // Checked without waiting, so the sign-out must reach the status at once, while the new
        // registration below may take some turns of the event loop.
        QVERIFY(!f->container().notifier(systemStatusProvider).isSignedIn());
        f->net->signIn();
        QTRY_COMPARE(f->container().read(deskRegistrationProvider)->registrations(), 2);
    }

    void toastActivationBringsTheWindowForwardThenOpensItsRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("with a route") << QStringLiteral("/tables") << QStringLiteral("/tables");
        // Without a route the user stays on the dashboard, where the sign-in had led.
        QTest::newRow("without a route") << QString() << QStringLiteral("/dashboard");
    }
    void toastActivationBringsTheWindowForwardThenOpensItsRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, landsOn);
        f->net->signIn();
        f->start();
        // The root sets the handler during its service start, and calling an empty std::function
        // would throw.
        QTRY_VERIFY(toaster->activated);
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        RecordingWindowManager *window = f->net->platform->windowManager;
        window->minimized = true;
        // Drops the calls made during start-up, so the list begins with those of the activation.
        window->calls.clear();
        toaster->activated(route.isEmpty() ? std::nullopt : std::optional<QString>(route));
        // Restore has to come first for a minimized window; calls after the third are left out of
        // the comparison.
        QCOMPARE(window->calls.mid(0, 3), (QStringList{QStringLiteral("restore"), QStringLiteral("show"),
                                                       QStringLiteral("focus")}));
        QCOMPARE(f->location(), landsOn);
    }

    void signingInOrOutKeepsOnlyMaintenanceAndIncidentNotices()
    {
        // Two notices of different kinds, registered before the start so the first load finds
        // them. Signing out drops n2 (MEO) and keeps n1 (BAO_TRI), taking the count from 2 to 1.
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/system/notices"),
                          Reply::json(QJsonObject{{QStringLiteral("notices"),
                                                   QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("n1")},
                                                                          {QStringLiteral("loai"), QStringLiteral("BAO_TRI")},
                                                                          {QStringLiteral("tieu_de"), QStringLiteral("Bảo trì")},
                                                                          {QStringLiteral("bat_dau"), QStringLiteral("2026-01-01T00:00:00Z")}},
                                                              QJsonObject{{QStringLiteral("id"), QStringLiteral("n2")},
                                                                          {QStringLiteral("loai"), QStringLiteral("MEO")},
                                                                          {QStringLiteral("tieu_de"), QStringLiteral("Mẹo")},
                                                                          {QStringLiteral("bat_dau"), QStringLiteral("2026-01-01T00:00:00Z")}}}}}));
        f->net->signIn();
        f->start();
        SystemStatusNotifier &status = f->container().notifier(systemStatusProvider);
        QTRY_COMPARE(status.state().notices.size(), 2);
        f->net->signOut();
        QCOMPARE(status.state().notices.size(), 1);
        QCOMPARE(status.state().notices.first().kind, QStringLiteral("BAO_TRI"));
    }
};

QUOVEN_TEST(RootServicesTest)
#include "RootServicesTest.moc"
