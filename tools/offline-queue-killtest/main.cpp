// quoven_offline_queue_killtest: the child of the queue's crash test. It
// enqueues counter orders into the device queue kept in FOLDER, one after
// another, and prints "saved <key>" once each enqueue has completed (the
// record is then on the disk). The parent kills it with SIGKILL at random
// moments and checks that every key printed is in the file exactly once and
// that the file always reads cleanly.
//
//   quoven_offline_queue_killtest FOLDER RUN [FILE-SIZE-LIMIT]
//
// Keys are "k<RUN>-<n>"; every fifth enqueue sends an earlier key of the
// same run again, which must move that record to the end, not add a second.
//
// With FILE-SIZE-LIMIT (bytes) the process cannot write a file larger than
// that, as on a nearly full disk: an enqueue the queue refuses prints
// "refused <key>" and the loop goes on after a short pause.

#include "core/state/ProviderContainer.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderQueue.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace quoven;

namespace {

OfflineOrder killTestRecord(const QString &key, int n)
{
    OfflineOrder order;
    order.key = key;
    order.storeId = QStringLiteral("store-kill");
    order.tempCode = QStringLiteral("N0000-%1").arg(n % 100, 2, 10, QLatin1Char('0'));
    order.soldAt = QDateTime::currentDateTimeUtc();
    OfflineOrderLine line;
    line.menuItemId = QStringLiteral("item-1");
    line.name = QStringLiteral("Cà phê sữa đá");
    line.basePrice = 29000;
    line.quantity = 1 + n % 3;
    line.options = {OfflineOrderOption{QStringLiteral("opt-size-l"), QStringLiteral("Lớn"), 6000}};
    order.lines = {line};
    order.sellerName = QStringLiteral("Thu ngân");
    order.sendCount = n;
    return order;
}

QCoro::Task<> killTestLoop(ProviderContainer &container, QString run, bool refusalsExpected)
{
    OfflineOrderQueue &queue = container.notifier(offlineOrderQueueProvider);
    co_await queue.whenLoaded();
    std::printf("ready %d\n", int(queue.state().records.size()));
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const QString key = (n % 5 == 4) ? QStringLiteral("k%1-%2").arg(run).arg(n - 2) : QStringLiteral("k%1-%2").arg(run).arg(n);
        bool refused = false;
        try {
            co_await queue.enqueueOfflineOrder(killTestRecord(key, n));
        } catch (const OfflineQueueWriteFailure &) {
            if (!refusalsExpected)
                throw;
            refused = true;
        }
        std::printf("%s %s\n", refused ? "refused" : "saved", qPrintable(key));
        std::fflush(stdout);
        if (refused) {
            QTimer pause;
            pause.setSingleShot(true);
            pause.start(10);
            co_await pause;
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: quoven_offline_queue_killtest FOLDER RUN [FILE-SIZE-LIMIT]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QString run = args.at(2);
    const bool limited = args.size() == 4;
    if (limited) {
        // A write past the limit then fails with EFBIG instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = rlim_t(args.at(3).toULongLong());
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::fprintf(stderr, "killtest: setrlimit failed\n");
            return 2;
        }
    }
    auto file = std::make_shared<OfflineOrderFile>(folder);
    ProviderContainer container({overrideProvider(offlineQueueStorageProvider, [file](Ref &) { return file; })});
    auto loop = std::make_unique<QCoro::Task<>>();
    QTimer::singleShot(0, &app, [&container, &loop, run, limited] {
        *loop = [](ProviderContainer &c, QString r, bool l) -> QCoro::Task<> {
            try {
                co_await killTestLoop(c, r, l);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "killtest: %s\n", e.what());
                QCoreApplication::exit(1);
            }
        }(container, run, limited);
    });
    return app.exec();
}
