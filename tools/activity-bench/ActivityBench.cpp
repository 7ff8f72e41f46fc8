// quoven_activity_bench: how long 2,000 staff activities take from the bytes
// of their reply to the painted log at 1200 × 800 (parse, details in the
// reply's order, filters, the texts of the rows in view, first paint; the
// search probes come after it), against
// QJsonDocument::fromJson of the same bytes measured in the same run; and how
// long a search keystroke and a kind change take on that log (filtered and
// repainted).

#include "reports/StaffActivity.h"
#include "reports/ui/ActivityLogList.h"
#include "reports/ui/StaffActivityLogView.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

// An odd number of runs, so the median is a real middle value: the eighth of 15.
constexpr int activityBenchRuns = 15;
// The result line printed at the end spells out 2,000 in its text, so a change here has to be made
// there too.
constexpr int activityBenchCount = 2000;

// Builds the reply as JSON text from the index alone, so each call gives the same bytes. Values
// are joined in without escaping, so a name added to the tables must not contain a quote or a
// backslash.
QByteArray activityBenchReply()
{
    static const char *const staff[] = {"Nguyễn Thu", "Trần Minh", "Lê Hạnh", "Phạm Quốc", "Võ An"};
    static const char *const dishes[] = {"Cà phê sữa", "Bạc xỉu", "Trà đào cam sả", "Bánh mì thịt", "Sinh tố bơ"};
    QByteArray body = "{\"activities\":[";
    for (int i = 0; i < activityBenchCount; ++i) {
        if (i)
            body += ',';
        // Steps back 43 minutes per entry and wraps within one day: entry 0 is at minute 1040
        // (17:20), entry 24 at minute 8, and entry 25 wraps to 1405 (23:25). The date stays fixed,
        // so the times are not in order across the reply.
        const int minute = (activityBenchCount - i) * 43 % (24 * 60);
        const QByteArray at = QStringLiteral("2026-05-02T%1:%2:%3Z")
                                  .arg(minute / 60, 2, 10, QLatin1Char('0'))
                                  .arg(minute % 60, 2, 10, QLatin1Char('0'))
                                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                                  .toUtf8();
        const QByteArray who = staff[i % 5];
        const QByteArray order = QByteArray::number(1000 + i);
        QByteArray action;
        QByteArray type;
        QByteArray name;
        QByteArray metadata;
        // Six actions against five staff names give 30 different pairs before the pattern repeats.
        switch (i % 6) {
        case 0:
            action = "UPDATE_ORDER_STATUS", type = "ORDER", name = "Đơn #" + order;
            // The raw string stops inside the table value, so the closing quote and brace are
            // added after the number. Only multiples of 6 reach this case, which makes the tables
            // B0 and B6.
            metadata = R"({"old_status":"PENDING","new_status":"PREPARING","table_number":"B)" + QByteArray::number(i % 12) + "\"}";
            break;
        case 1:
            action = "CONFIRM_PAYMENT", type = "ORDER", name = "Đơn #" + order;
            // The remainder is taken before the addition, so amounts run from 46000 at i = 1 up to
            // 340000 and then repeat.
            metadata = R"({"method":"CASH","amount":)" + QByteArray::number(45000 + i * 1000 % 300000) + "}";
            break;
        case 2:
            action = "CANCEL_ORDER", type = "ORDER", name = "Đơn #" + order;
            metadata = R"({"reason":"Khách đổi ý, không chờ được món","amount":120000})";
            break;
        case 3:
            action = "UPDATE_MENU_ITEM", type = "MENU_ITEM", name = dishes[i % 5];
            metadata = R"({"price":35000,"name":")" + QByteArray(dishes[i % 5]) + "\"}";
            break;
        case 4:
            action = "IMPORT_STOCK", type = "INVENTORY_ITEM", name = "Sữa đặc";
            metadata = R"({"quantity":12,"unit":"hộp","note":"Nhập từ nhà cung cấp quen"})";
            break;
        default:
            // The resource name is empty here, so the log also has to handle entries without one.
            action = "UPDATE_STORE_SETTINGS", type = "STORE", name = "";
            metadata = R"({"field":"tax_rate","from":8,"to":10})";
            break;
        }
        // The metadata goes in without quotes because it is already a JSON object; the other
        // values are strings.
        body += "{\"id\":\"a-" + QByteArray::number(i) + "\",\"action\":\"" + action + "\",\"resource_type\":\"" + type
            + "\",\"resource_id\":\"r-" + QByteArray::number(i) + "\",\"resource_name\":\"" + name
            + "\",\"staff_name\":\"" + who + "\",\"created_at\":\"" + at + "\",\"metadata\":" + metadata + '}';
    }
    return body + "],\"truncated\":false}";
}

// Takes a copy, so sorting leaves the caller's samples in the order they were measured. For an
// even count it picks the upper of the two middle values, and it gives 0 when there are none.
double activityBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The baseline for the ratio: only the JSON parse is timed. The check on the result comes after
// the clock is read, and a reply that fails to parse prints a line but still returns its time.
double activityBenchParseOnly(const QByteArray &bytes)
{
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!doc.isObject())
        std::printf("reply does not parse\n");
    return ms;
}

// Bytes to the painted log, in ms; the view is kept in `keep` when given.
double activityBytesToPaint(const QByteArray &bytes, std::unique_ptr<StaffActivityLogView> *keep = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    // The parse is repeated inside the timed span, so the total includes the work that the
    // baseline measures alone.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // The raw bytes go along with the parsed object because QJsonObject sorts its keys, which
    // loses the order the details had in the reply.
    auto log = std::make_shared<const StaffActivityLog>(staffActivityLogFromReply(doc.object(), bytes));
    auto view = std::make_unique<StaffActivityLogView>(log, AppLocalizationsVi(), StaffActivityLogView::Settings{});
    view->resize(1200, 800);
    view->show();
    // Delivers the events posted by showing the window. The repaint that follows paints at once,
    // so painting is finished before the clock is read.
    QCoreApplication::processEvents();
    view->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Guards the measurement: a view that shows fewer rows would look faster than it is. The
    // mismatch is printed and the run goes on.
    if (view->list()->rowCount() != activityBenchCount)
        std::printf("rows shown: %d\n", view->list()->rowCount());
    // Without `keep` the view is destroyed on return, after the time has been taken.
    if (keep)
        *keep = std::move(view);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Keeps transitions from spreading the first paint or a filter change over later frames,
    // outside the timed span.
    overrideAnimationsDisabled(true);
    const QByteArray bytes = activityBenchReply();
    // Warm-up: fonts, the style and the first chips.
    activityBenchParseOnly(bytes);
    activityBytesToPaint(bytes);

    std::vector<double> parseMs;
    std::vector<double> logMs;
    for (int run = 0; run < activityBenchRuns; ++run) {
        // Parse and full run alternate within one loop, so a slow spell on the machine affects
        // both sides of the ratio.
        parseMs.push_back(activityBenchParseOnly(bytes));
        logMs.push_back(activityBytesToPaint(bytes));
    }

    std::unique_ptr<StaffActivityLogView> kept;
    activityBytesToPaint(bytes, &kept);
    // Idle time after the first paint, in which the log makes its search probes.
    QCoreApplication::processEvents();
    // Typing "sua dac" into the shell's box, then clearing it, key by key.
    const QString typed = QStringLiteral("sua dac");
    std::vector<double> keyMs;
    for (int round = 0; round < 10; ++round) {
        // Sets the prefixes "s", "su" and so on up to all 7 characters. With the clearing step
        // that makes 8 samples a round and 80 in all.
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            kept->setSharedSearch(typed.left(n));
            // repaint() draws before it returns, so the sample includes painting; update() would
            // only schedule it for later.
            kept->list()->viewport()->repaint();
            keyMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer timer;
        timer.start();
        kept->setSharedSearch(QString());
        kept->list()->viewport()->repaint();
        keyMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> kindMs;
    // The empty entry comes last and lifts the filter, so each round starts from the full log and
    // no step sets the kind that is already set.
    const std::optional<ActCat> kinds[] = {ActCat::order, ActCat::menu, ActCat::inventory, ActCat::staff, std::nullopt};
    for (int round = 0; round < 20; ++round) {
        for (const std::optional<ActCat> &kind : kinds) {
            QElapsedTimer timer;
            timer.start();
            kept->setKind(kind);
            kept->list()->viewport()->repaint();
            kindMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    const double parse = activityBenchMedian(parseMs);
    const double log = activityBenchMedian(logMs);
    std::printf("%d activities, %lld bytes, median of %d runs\n", activityBenchCount, qlonglong(bytes.size()),
                activityBenchRuns);
    std::printf("  QJsonDocument::fromJson:  %.1f ms\n", parse);
    std::printf("  bytes to painted log:     %.1f ms\n", log);
    std::printf("  ratio:                    %.2f x (target at most 5 x and under 100 ms)\n",
                parse > 0 ? log / parse : 0.0);
    // Taking the maximum needs at least one sample; the fixed loop counts above guarantee that.
    std::printf("search keystroke: median %.2f ms, max %.2f ms (target under 16 ms)\n", activityBenchMedian(keyMs),
                *std::max_element(keyMs.begin(), keyMs.end()));
    std::printf("kind change:      median %.2f ms, max %.2f ms (target under 16 ms)\n", activityBenchMedian(kindMs),
                *std::max_element(kindMs.begin(), kindMs.end()));
    // Both conditions must hold. With a 10 ms parse, 45 ms passes at 4.5 x, while 60 ms fails at 6
    // x although it is under 100 ms.
    bench::printRatioRow("activity", "2,000 activities, bytes to painted log", log, parse, "ms", 5.0, 100);
    bench::printLimitRow("activity", "search keystroke, median", activityBenchMedian(keyMs), "ms", 16);
    bench::printLimitRow("activity", "kind change, median", activityBenchMedian(kindMs), "ms", 16);
    // The exit code is 0 even when a target is missed; the verdict is in the yes or no that ends
    // each result line.
    return 0;
}
