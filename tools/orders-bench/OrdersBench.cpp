// quoven_orders_bench: how long 10,000 orders take from the bytes of one
// list reply to the painted orders table (parse, records, list model, first
// paint), against QJsonDocument::fromJson of the same bytes alone, measured
// in the same run; the peak memory that adds; and the time one keystroke of
// search, one page change and one status change take on that list.

#include "orders/OrderRecords.h"
#include "orders/ui/OrdersListArea.h"
#include "core/state/ProviderContainer.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

constexpr int benchOrderCount = 10000;
constexpr int benchRuns = 9;

// Every field follows from the index, with different periods so that the values mix: one order in
// 11 is remote, which makes 910 of them, and one in 23 is OFFLINE. A price mismatch comes every 46
// orders and so always falls on an OFFLINE one.
QByteArray benchListReply()
{
    static const char16_t *names[] = {u"Nguyễn Văn An", u"Trần Thị Bích", u"Lê Hoàng Nam", u"", u"Phạm Thu Trang", u""};
    static const char *statuses[] = {"PENDING", "PREPARING", "READY", "COMPLETED", "COMPLETED", "CANCELLED"};
    static const char *payments[] = {"PENDING", "PAID", "PAID", "REFUNDED", "FAILED", "CANCELLED"};
    QJsonArray orders;
    // Orders lie 97 s apart with the newest first. Order 0 gets 970,000 s after the start, which
    // is 12 December 12:26:40, and order 9,999 gets 1 December 07:01:37, so the whole list fits
    // between the two dates of the key used below.
    const QDateTime start(QDate(2026, 12, 1), QTime(7, 0), QTimeZone(7 * 3600));
    for (int i = 0; i < benchOrderCount; ++i) {
        const bool remote = i % 11 == 0;
        QJsonObject o{{QStringLiteral("id"), QStringLiteral("ord-%1").arg(100000 + i)},
                      {QStringLiteral("order_number"), 100000 + i},
                      {QStringLiteral("status"), QString::fromLatin1(statuses[i % 6])},
                      {QStringLiteral("payment_status"), QString::fromLatin1(payments[(i / 3) % 6])},
                      {QStringLiteral("total_amount"), 25000 + (i % 17) * 4000},
                      {QStringLiteral("table_number"), remote ? QString() : QString::number(1 + i % 12)},
                      {QStringLiteral("is_remote"), remote},
                      {QStringLiteral("customer_name"), QString::fromUtf16(names[i % 6])},
                      {QStringLiteral("created_at"), start.addSecs(qint64(benchOrderCount - i) * 97).toString(Qt::ISODate)},
                      {QStringLiteral("cancel_reason_code"), i % 6 == 5 ? QStringLiteral("OUT_OF_STOCK") : QString()},
                      {QStringLiteral("cancel_reason"), i % 6 == 5 ? QStringLiteral("out_of_stock") : QString()},
                      {QStringLiteral("source"), i % 23 == 0 ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE")},
                      {QStringLiteral("price_mismatch"), i % 46 == 0},
                      {QStringLiteral("delivery_staff_name"), remote ? QStringLiteral("Võ Thị Mai") : QString()}};
        // Only even remote orders, one in 22, carry a delivery time, set 1,800 s (half an hour)
        // after creation. The others lack the key altogether, so the reader meets both cases.
        if (remote && i % 2 == 0)
            o.insert(QStringLiteral("delivered_at"), start.addSecs(qint64(benchOrderCount - i) * 97 + 1800).toString(Qt::ISODate));
        orders.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("orders"), orders}}).toJson(QJsonDocument::Compact);
}

// Resident and peak resident memory of this process, in kB.
std::pair<long, long> benchMemoryKb()
{
    // This is the Linux proc file system. If the file cannot be opened both numbers stay 0, and so
    // does the growth computed from them.
    QFile status(QStringLiteral("/proc/self/status"));
    long rss = 0;
    long peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The six characters of the label are cut off and the unit is split away, so "VmRSS:
            // 51200 kB" yields 51200.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toLong();
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return {rss, peak};
}

// Sorts its own copy and takes the element at half the size. Nine runs give the fifth smallest;
// with an even count it is the upper middle value, so the four status times give the third
// smallest. An empty list gives 0.
double benchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The window owns the area through its layout, so `area` must not be used once `window` is gone.
// `inputs` is the full state last shown; the later steps change parts of it and hand the whole to
// the area again.
struct BenchPage
{
    std::unique_ptr<QWidget> window;
    OrdersListArea *area = nullptr;
    OrdersListInputs inputs;
};

// Bytes to painted table; the page stays for the keystroke figures.
BenchPage benchPaintedPage(ProviderContainer &container, const QByteArray &bytes)
{
    BenchPage page;
    // The document lives until this function returns, so it is still in memory while the page is
    // built and painted, and freeing it is part of the measured time.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    page.inputs.list.value = orderSummariesFromReply(doc.object(), bytes);
    // The list is marked as loaded by hand, because no request runs here and the area is given its
    // data directly.
    page.inputs.list.isLoading = false;
    page.inputs.ordersKey = QStringLiteral("2026-12-01|2026-12-16|");
    page.window = std::make_unique<QWidget>();
    auto *box = new QVBoxLayout(page.window.get());
    box->setContentsMargins(0, 0, 0, 0);
    OrdersListArea::Settings settings;
    BenchPage *self = &page;
    Q_UNUSED(self);
    page.area = new OrdersListArea(container, settings);
    // Adding the area to a layout installed on the window makes the window its parent, which then
    // deletes it.
    box->addWidget(page.area);
    page.window->resize(1280, 800);
    // The layout sizes the area only when the window is shown, so the size is set here for
    // setInputs to work with the final 1280 px.
    page.area->resize(1280, 800);
    page.area->setInputs(page.inputs);
    page.window->show();
    // repaint() paints before it returns, so the first paint is inside the measured time; update()
    // would only have queued it.
    page.window->repaint();
    return page;
}

// Counts the time until the work returns, in milliseconds. Events it leaves in the queue are not
// included, so a step that should count its painting has to call repaint() itself.
double benchTimed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // With animations off a repaint shows the final state directly, and no animation frames fall
    // into the timings.
    overrideAnimationsDisabled(true);
    ProviderContainer container;
    const QByteArray bytes = benchListReply();
    std::printf("orders bench: %d orders, %.1f MB of JSON\n", benchOrderCount, bytes.size() / 1048576.0);

    // Memory: one page from bytes to paint, against the process before it.
    const auto [rssBefore, peakBefore] = benchMemoryKb();
    {
        // The page lives only in this block, so it is gone before the timed runs start, while the
        // kernel's peak value still remembers it.
        BenchPage first = benchPaintedPage(container, bytes);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const auto [rssAfter, peakAfter] = benchMemoryKb();
    Q_UNUSED(rssAfter);
    // Measures from the resident size before the page to the highest peak, in MB: 51,200 kB before
    // and a peak of 71,680 kB give 20.0 MB. It has to be taken before the timed loop, whose pages
    // could push the peak further up.
    const double growthMb = (std::max(peakAfter, peakBefore) - rssBefore) / 1024.0;

    std::vector<double> bare;
    std::vector<double> records;
    std::vector<double> full;
    // The three measurements take turns within each run, so changes in the machine's speed touch
    // all of them and not just one side of the ratio.
    for (int run = 0; run < benchRuns; ++run) {
        records.push_back(benchTimed([&] {
            const QList<OrderSummary> list = orderSummariesFromReply(QJsonDocument::fromJson(bytes).object(), bytes);
            // A parse that lost orders would look fast, so a wrong count ends the program instead
            // of giving a figure.
            if (list.size() != benchOrderCount)
                std::abort();
        }));
        bare.push_back(benchTimed([&] {
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            // fromJson gives a null document on bytes it cannot parse, and timing that early
            // failure would make the baseline too short.
            if (doc.isNull())
                std::abort();
        }));
        // Declared outside the timed lambda, so that the page survives it and its destruction
        // below is not measured.
        std::unique_ptr<BenchPage> page;
        full.push_back(benchTimed([&] { page = std::make_unique<BenchPage>(benchPaintedPage(container, bytes)); }));
        page.reset();
        // Clears the events left by the closed window before the next run starts its clocks.
        QCoreApplication::processEvents();
    }
    const double bareMs = benchMedian(bare);
    const double fullMs = benchMedian(full);
    std::printf("bare QJsonDocument::fromJson   median %7.1f ms  (min %.1f, max %.1f)\n", bareMs,
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("bytes to records (no widgets)  median %7.1f ms\n", benchMedian(records));
    std::printf("bytes to painted orders table  median %7.1f ms  (min %.1f, max %.1f)\n", fullMs,
                *std::min_element(full.begin(), full.end()), *std::max_element(full.begin(), full.end()));
    std::printf("ratio                          %7.2f x   (target: at most 3 x and under 100 ms)\n", fullMs / bareMs);
    std::printf("peak memory growth             %7.1f MB  (target: under 30 MB)\n", growthMb);

    // Keystrokes on the painted page: each narrows and repaints at once.
    BenchPage page = benchPaintedPage(container, bytes);
    // Lets the work queued by showing the window finish, so that it is not charged to the first
    // keystroke.
    QCoreApplication::processEvents();
    // Each change edits the inputs kept in the page, so steps build on one another and their order
    // matters. Only the direct work of setInputs and the paint is timed, as the event loop does
    // not turn in between.
    const auto keystroke = [&](const std::function<void(OrdersListInputs &)> &change) {
        return benchTimed([&] {
            change(page.inputs);
            page.area->setInputs(page.inputs);
            page.window->repaint();
        });
    };
    std::vector<double> search;
    const QString typed = QStringLiteral("nguyen");
    for (int n = 1; n <= typed.size(); ++n)
        search.push_back(keystroke([&](OrdersListInputs &in) {
            in.rawSearch = typed.left(n);
            in.query = typed.left(n);
            // A narrower search can leave fewer pages, so typing goes back to the first one. The
            // deleting loop below does not need this, as the index is still 0 there.
            in.pageIndex = 0;
        }));
    // Deletes from five characters down to none, which gives 12 samples with the six typed ones.
    // The query is empty at the end, so the page changes run over the full list.
    for (int n = typed.size() - 1; n >= 0; --n)
        search.push_back(keystroke([&](OrdersListInputs &in) {
            in.rawSearch = typed.left(n);
            in.query = typed.left(n);
        }));
    std::vector<double> paging;
    // The index counts from 0 and the first page is already showing, so starting at 1 makes every
    // step a real change.
    for (int p = 1; p <= 12; ++p)
        paging.push_back(keystroke([&](OrdersListInputs &in) { in.pageIndex = p; }));
    std::vector<double> status;
    // Copied before the loop, because each step replaces the list in the inputs; filtering that
    // one instead would look for COMPLETED among the PENDING orders and find none.
    const QList<OrderSummary> all = *page.inputs.list.value;
    // The empty code stands for no filter. The generated statuses give 1,667 PENDING, 3,333
    // COMPLETED and 1,666 CANCELLED orders, and then the full 10,000 again.
    for (const char *code : {"PENDING", "COMPLETED", "CANCELLED", ""}) {
        // The subset is built before the clock starts, since it takes the part of a new reply; the
        // step times only showing it.
        QList<OrderSummary> subset;
        for (const OrderSummary &o : all) {
            if (!*code || o.status == QLatin1String(code))
                subset.append(o);
        }
        status.push_back(keystroke([&](OrdersListInputs &in) {
            in.list.value = subset;
            // The key changes together with the list, so that the area is given a new list under a
            // new key and not other orders under the old one.
            in.ordersKey = QStringLiteral("2026-12-01|2026-12-16|") + QLatin1String(code);
            in.pageIndex = 0;
        }));
    }
    const auto report = [](const char *what, const std::vector<double> &times) {
        // Needs at least one time, because the maximum is read straight through the iterator.
        std::printf("%-30s median %7.1f ms  max %7.1f ms  (target: under 16 ms)\n", what, benchMedian(times),
                    *std::max_element(times.begin(), times.end()));
    };
    report("search keystroke", search);
    report("page change", paging);
    report("status change (new list)", status);
    bench::printRatioRow("orders", "10,000 orders, bytes to painted table", fullMs, bareMs, "ms", 2.0, 100);
    bench::printLimitRow("orders", "peak memory growth", growthMb, "MB", 30);
    // The limits apply to the medians; a single slow step shows only as the maximum in the report
    // lines.
    bench::printLimitRow("orders", "search keystroke, median", benchMedian(search), "ms", 16);
    bench::printLimitRow("orders", "page change, median", benchMedian(paging), "ms", 16);
    bench::printLimitRow("orders", "status change, median", benchMedian(status), "ms", 16);
    // The result rows do not affect the exit status, so a missed target has to be read from the
    // output.
    return 0;
}
