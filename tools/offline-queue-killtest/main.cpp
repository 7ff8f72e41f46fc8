// quoven_offline_queue_killtest: the child of the queue's crash test. It
// enqueues counter orders into the device queue kept in FOLDER, one after
// another, and prints "saved <key>" once each enqueue has completed (the
// record is then on the disk). The parent kills it with SIGKILL at random
// moments and checks that every key printed is in the file exactly once and
// that the file always reads cleanly.
//
//   quoven_offline_queue_killtest FOLDER RUN
//
// Keys are "k<RUN>-<n>"; every fifth enqueue sends an earlier key of the
// same run again, which must move that record to the end, not add a second.

#include "core/state/ProviderContainer.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderQueue.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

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

QCoro::Task<> killTestLoop(ProviderContainer &container, QString run)
{
    OfflineOrderQueue &queue = container.notifier(offlineOrderQueueProvider);
    co_await queue.whenLoaded();
    std::printf("ready %d\n", int(queue.state().records.size()));
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const QString key = (n % 5 == 4) ? QStringLiteral("k%1-%2").arg(run).arg(n - 2) : QStringLiteral("k%1-%2").arg(run).arg(n);
        co_await queue.enqueueOfflineOrder(killTestRecord(key, n));
        std::printf("saved %s\n", qPrintable(key));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quoven_offline_queue_killtest FOLDER RUN\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QString run = args.at(2);
    auto file = std::make_shared<OfflineOrderFile>(folder);
    ProviderContainer container({overrideProvider(offlineQueueStorageProvider, [file](Ref &) { return file; })});
    auto loop = std::make_unique<QCoro::Task<>>();
    QTimer::singleShot(0, &app, [&container, &loop, run] {
        *loop = [](ProviderContainer &c, QString r) -> QCoro::Task<> {
            try {
                co_await killTestLoop(c, r);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "killtest: %s\n", e.what());
                QCoreApplication::exit(1);
            }
        }(container, run);
    });
    return app.exec();
}
