// quoven_live_bench: a burst of 200 store events over 2 s reaches the live
// layer while three lists are watched (the store's 10,000 orders, its
// tables, its unpaid orders). It prints the GETs each list sent and the UI
// thread's longest stall, for the live layer (once a second plus one
// trailing pass) and, as the baseline of the same run, for reloading the
// lists on every event.

#include "core/net/ApiBaseUrl.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "orders/OrdersProviders.h"
#include "orders/TablesRepository.h"
#include "reports/UnpaidOrdersProvider.h"
#include "shell/home/StoreLiveRefresh.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/standin/StandInServer.h"
#include "support/standin/WebSocketSession.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace quoven;
using quoven::standin::RecordedRequest;
using quoven::standin::Reply;
using quoven::standin::StandInServer;

namespace {

constexpr int liveBenchOrders = 10000;
constexpr int liveBenchEvents = 200;
constexpr int liveBenchSpanMs = 2000;
const QString liveBenchStore = QStringLiteral("s-bench");

// Builds the reply from the index alone, so every run serves the same orders. The creation times
// fall by 97 s from one order to the next, which puts the newest first: order 0 lies 970,000 s
// after the start, order 9,999 only 97 s after it.
QJsonObject liveBenchOrdersReply()
{
    // COMPLETED stands twice among the six, so about a third of the orders carry it.
    static const char *statuses[] = {"PENDING", "PREPARING", "READY", "COMPLETED", "COMPLETED", "CANCELLED"};
    QJsonArray orders;
    const QDateTime start(QDate(2026, 12, 1), QTime(7, 0), QTimeZone(7 * 3600));
    for (int i = 0; i < liveBenchOrders; ++i) {
        orders.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("ord-%1").arg(100000 + i)},
                                  {QStringLiteral("order_number"), 100000 + i},
                                  {QStringLiteral("status"), QString::fromLatin1(statuses[i % 6])},
                                  {QStringLiteral("payment_status"), QStringLiteral("PAID")},
                                  {QStringLiteral("total_amount"), 25000 + (i % 17) * 4000},
                                  {QStringLiteral("table_number"), QString::number(1 + i % 12)},
                                  {QStringLiteral("is_remote"), false},
                                  {QStringLiteral("created_at"),
                                   start.addSecs(qint64(liveBenchOrders - i) * 97).toString(Qt::ISODate)}});
    }
    return QJsonObject{{QStringLiteral("orders"), orders}};
}

// The twelve tables are numbered 1 to 12, the same range as `1 + i % 12` in the orders, so each
// order's table number is found in this reply.
QJsonObject liveBenchTablesReply()
{
    QJsonArray tables;
    for (int n = 1; n <= 12; ++n)
        tables.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("table-%1").arg(n)},
                                  {QStringLiteral("table_number"), QString::number(n)},
                                  {QStringLiteral("status"), QStringLiteral("ACTIVE")}});
    return QJsonObject{{QStringLiteral("tables"), tables}};
}

// The longest gap between two turns of the UI thread's event loop while it
// runs (a 1 ms timer that notes how late each tick comes).
class StallMeter : public QObject
{
public:
    // The timer lives on the UI thread, so a tick can only run when the event loop gets its turn;
    // work that blocks the thread shows up as a late tick. The interval itself is part of the gap,
    // so an idle loop reads about 1 ms and not zero.
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_last);
            m_last = now;
        });
    }
    // Clears the result of the burst before, so one meter serves both. The clock restarts at zero
    // and m_last is set to match, which makes the first gap run from this call to the first tick.
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Returns the longest gap in milliseconds (50,000,000 ns gives 50.0). The figure is updated by
    // ticks alone, so the time between the last tick and this call is not part of it.
    double stopMs()
    {
        m_timer.stop();
        return m_longestNs / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

// Waits by turning the event loop, because the timers and network replies of this thread have to
// go on meanwhile; a plain sleep would stop them and would itself read as a stall.
void liveBenchWait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Tests the condition before the first turn, so one that already holds costs no wait. It is asked
// once more at the end, so a condition met in the very last turn still counts as met and not as a
// timeout.
bool liveBenchWaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Holds one reading in two senses: a snapshot carries the GETs since the server started, while a
// burst returns the difference of two snapshots together with its stall.
struct LiveBenchCounts
{
    int orders = 0;
    int tables = 0;
    int unpaid = 0;
    double stallMs = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    StandInServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "live bench: cannot listen\n");
        return 1;
    }
    // The address is set before any provider is listened to, so the first load already goes to the
    // local server.
    setApiBaseUrl(server.baseUrl());
    const QString ordersPath = QStringLiteral("/stores/") + liveBenchStore + QStringLiteral("/orders");
    const QString tablesPath = QStringLiteral("/stores/") + liveBenchStore + QStringLiteral("/tables");
    const QString unpaidPath = QStringLiteral("/stores/") + liveBenchStore + QStringLiteral("/reports/unpaid-orders");
    // The replies are registered before the lists are watched, because watching them is what sends
    // the first GETs.
    server.on(QStringLiteral("GET"), ordersPath, Reply::json(liveBenchOrdersReply()));
    server.on(QStringLiteral("GET"), tablesPath, Reply::json(liveBenchTablesReply()));
    server.on(QStringLiteral("GET"), unpaidPath,
              Reply::json(QJsonObject{{QStringLiteral("orders"), QJsonArray{}}, {QStringLiteral("total_unpaid_amount"), 0}}));

    quoven::test::FakePlatform platform = quoven::test::makeFakePlatformServices();
    // The provider hands out this pointer, so `platform` has to outlive the container; being
    // declared first, it is destroyed after it.
    PlatformServices *services = &platform.services;
    ProviderContainer container({overrideProvider(platformServicesProvider, [services](Ref &) { return services; })});
    SignedInUser user;
    user.id = QStringLiteral("u-bench");
    user.storeId = liveBenchStore;
    user.role = QStringLiteral("OWNER");
    container.notifier(permissionSetProvider).set({QStringLiteral("orders"), QStringLiteral("tables")});
    container.notifier(signedInUserProvider).setSignedInUser(user);

    // The subscriptions are held until main returns so the lists stay watched through both bursts.
    // The callbacks are empty because the figures come from the server's record of requests, not
    // from the values.
    std::vector<Subscription> watched;
    watched.push_back(container.listen(ordersListProvider(QStringLiteral("||")), [](const auto &) {}, false));
    watched.push_back(container.listen(diningTablesProvider, [](const auto &) {}, false));
    watched.push_back(container.listen(unpaidOrdersProvider, [](const auto &) {}, false));
    // Reads the orders list under the same "||" key as the subscription; another key would ask
    // about a different list from the one being watched.
    const auto settled = [&] {
        return !container.read(ordersListProvider(QStringLiteral("||"))).isLoading
            && !container.read(diningTablesProvider).isLoading && !container.read(unpaidOrdersProvider).isLoading;
    };
    // The first load has to be over before a burst takes its first snapshot, or its GETs would be
    // counted as caused by the events.
    if (!liveBenchWaitFor(settled, 20000)) {
        std::fprintf(stderr, "live bench: the lists did not load\n");
        return 1;
    }
    const auto count = [&](const QString &path) { return int(server.requestsTo(QStringLiteral("GET"), path).size()); };
    // The stall is left at 0 here, and the burst fills it in from the meter.
    const auto snapshot = [&] { return LiveBenchCounts{count(ordersPath), count(tablesPath), count(unpaidPath), 0}; };

    // Sends `send(i)` for 200 events spread evenly over 2 s, then waits for
    // the lists to settle; returns the GETs each list sent meanwhile.
    StallMeter meter;
    // Both variants run through this one function, so pace, waits and counting are the same and
    // the ratio compares only the way the events arrive.
    const auto burst = [&](const std::function<void(int)> &send) {
        const LiveBenchCounts before = snapshot();
        meter.start();
        int sent = 0;
        QTimer pace;
        pace.setTimerType(Qt::PreciseTimer);
        // 2000 ms over 200 events gives one every 10 ms. A blocked UI thread delays the ticks too,
        // so a slow variant can stretch the burst beyond 2 s; the wait below therefore goes by the
        // number sent and not by time.
        pace.setInterval(liveBenchSpanMs / liveBenchEvents);
        QObject::connect(&pace, &QTimer::timeout, [&] {
            // The timer may tick again between the last event and its stop; the test keeps such a
            // tick from sending a 201st event.
            if (sent < liveBenchEvents)
                send(sent++);
        });
        pace.start();
        liveBenchWaitFor([&] { return sent >= liveBenchEvents; }, 60000);
        pace.stop();
        // The trailing pass comes at most a second after the last event.
        liveBenchWait(1500);
        liveBenchWaitFor(settled, 60000);
        // The counts are taken after the lists have settled and while the meter still runs, so the
        // trailing reload is in both the GETs and the stall.
        LiveBenchCounts after = snapshot();
        after.stallMs = meter.stopMs();
        return LiveBenchCounts{after.orders - before.orders, after.tables - before.tables,
                               after.unpaid - before.unpaid, after.stallMs};
    };

    StoreLiveRefresh live(container);
    // The second burst sends its frames through this socket, so nothing starts until it is open.
    // The pointer is tested first because there may be no session yet.
    if (!liveBenchWaitFor([&] { return server.lastWebSocket() && server.lastWebSocket()->isOpen(); }, 10000)) {
        std::fprintf(stderr, "live bench: the store socket did not open\n");
        return 1;
    }
    standin::WebSocketSession *session = server.lastWebSocket();

    // Baseline: every event reloads the lists at once.
    const LiveBenchCounts every = burst([&](int) { live.invalidateOrderLists(); });
    // The live layer: the same events as store frames over the socket.
    const LiveBenchCounts throttled = burst([&](int i) {
        // Every fifth event is a status change: i = 4, 9, up to 199 makes 40 of them against 160
        // new orders.
        session->sendText(i % 5 == 4 ? QStringLiteral(R"({"type":"ORDER_STATUS_UPDATED"})")
                                     : QStringLiteral(R"({"type":"NEW_ORDER"})"));
    });

    // A baseline of zero gives a ratio of 0 instead of a division by zero.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("live bench: %d events over %d ms, %d orders in the watched list\n", liveBenchEvents, liveBenchSpanMs,
                liveBenchOrders);
    std::printf("                       reload on every event   live layer   ratio\n");
    std::printf("GETs orders list       %21d   %10d   %5.3f\n", every.orders, throttled.orders,
                ratio(throttled.orders, every.orders));
    std::printf("GETs tables list       %21d   %10d   %5.3f\n", every.tables, throttled.tables,
                ratio(throttled.tables, every.tables));
    std::printf("GETs unpaid orders     %21d   %10d   %5.3f\n", every.unpaid, throttled.unpaid,
                ratio(throttled.unpaid, every.unpaid));
    std::printf("longest UI stall (ms)  %21.1f   %10.1f   %5.3f\n", every.stallMs, throttled.stallMs,
                ratio(throttled.stallMs, every.stallMs));
    std::printf("targets: at most one GET a second per list plus one trailing pass (about 3); stall under 50 ms\n");
    // The limit of 4 is one above the roughly 3 GETs named in the line of targets, which leaves
    // room for one more pass at the edges of the burst.
    bench::printLimitRow("live", "GETs of the orders list in the burst", throttled.orders, "", 4, true);
    bench::printLimitRow("live", "longest UI stall", throttled.stallMs, "ms", 50);
    setApiBaseUrl(QString());
    // The figures do not change the exit status; 1 is returned above only when the set-up failed.
    return 0;
}
