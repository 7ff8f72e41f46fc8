// quoven_support_bench: the support chat page over a conversation of 1,000
// messages, loaded page by page: the time from asking for one more older
// page, and from a poll that brings one new message, to the next painted
// frame of the message list; against a bare QListView over the same 1,000
// texts (from show to its first painted frame), measured in the same run;
// and the memory the page holds once all 1,000 are shown.

#include "core/net/ApiBaseUrl.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/state/ProviderContainer.h"
#include "support/SupportChatController.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/standin/StandInServer.h"
#include "support/ui/SupportChatScreen.h"
#include "support/ui/SupportMessageList.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

using namespace quoven;
using quoven::standin::RecordedRequest;
using quoven::standin::Reply;
using quoven::standin::StandInServer;

namespace {

constexpr int benchMessages = 1000;
constexpr int benchPage = 50;
const QString benchStore = QStringLiteral("s-bench");

QString benchText(int i)
{
    static const char16_t *lines[] = {
        u"Máy in bếp không in được phiếu gọi món, mình phải làm sao?",
        u"Anh/chị vui lòng kiểm tra giúp em cáp mạng của máy in còn cắm chặt không ạ?",
        u"Cảm ơn bạn.",
        u"Em đã làm mới kết nối máy in từ phía hệ thống, anh/chị thử in lại giúp em. Nếu vẫn chưa được, "
        u"anh/chị chụp giúp em màn hình báo lỗi nhé.",
        u"Được rồi!",
    };
    return QString::fromUtf16(lines[i % 5]) + QStringLiteral(" #%1").arg(i);
}

QJsonObject benchMessage(int i, const QDateTime &start)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("m-%1").arg(i)},
                       {QStringLiteral("session_id"), QStringLiteral("ses-1")},
                       {QStringLiteral("side"), i % 2 ? QStringLiteral("PLATFORM") : QStringLiteral("STORE")},
                       {QStringLiteral("kind"), i % 97 == 0 ? QStringLiteral("NOTICE") : QStringLiteral("CHAT")},
                       {QStringLiteral("sender_name"), i % 2 ? QStringLiteral("Minh Thư") : QString()},
                       {QStringLiteral("body"), benchText(i)},
                       {QStringLiteral("image_url"), QString()},
                       {QStringLiteral("created_at"), start.addSecs(i * 60).toString(Qt::ISODate)}};
}

long benchRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

bool benchWaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Notes when a widget is painted: every paint's time on the bench's clock,
// and whether it showed what `shows` asks for at that moment (the list laid
// out as it is about to be painted). A paint that does not show the change
// does not count as the change's frame.
class PaintProbe : public QObject
{
public:
    bool painted = false;
    const QElapsedTimer *clock = nullptr;
    std::function<bool()> shows;
    std::vector<qint64> showingPaints;  // nanoseconds on `clock`
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        painted = true;
        if (clock && (!shows || shows()))
            showingPaints.push_back(clock->nsecsElapsed());
        return false;
    }
    // The first paint at or after `from` that showed the change, if any.
    std::optional<qint64> firstFrom(qint64 from) const
    {
        for (const qint64 at : showingPaints)
            if (at >= from)
                return at;
        return std::nullopt;
    }
};

double benchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From show to the first painted frame of a bare list of the same texts.
double bareListMs(const QStringList &texts)
{
    QListView view;
    view.setWordWrap(true);
    view.setUniformItemSizes(false);
    QStringListModel model(texts);
    PaintProbe probe;
    view.viewport()->installEventFilter(&probe);
    QElapsedTimer timer;
    timer.start();
    view.setModel(&model);
    view.resize(900, 560);
    view.show();
    view.scrollToBottom();
    benchWaitFor([&] { return probe.painted; }, 5000);
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    overrideAnimationsDisabled(true);
    StandInServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "support bench: cannot listen\n");
        return 1;
    }
    setApiBaseUrl(server.baseUrl());
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1).toTimeZone(QTimeZone(7 * 3600));
    auto all = std::make_shared<QList<QJsonObject>>();  // oldest first
    QStringList texts;
    for (int i = 0; i < benchMessages; ++i) {
        all->append(benchMessage(i, start));
        texts << benchText(i);
    }
    const QString base = QStringLiteral("/stores/") + benchStore + QStringLiteral("/support");
    server.on(QStringLiteral("GET"), base, Reply::json(QJsonObject{{QStringLiteral("id"), QString()}}));
    server.on(QStringLiteral("GET"), base + QStringLiteral("/sessions"),
              Reply::json(QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("ses-1")}, {QStringLiteral("seq"), 1}}}));
    server.on(QStringLiteral("POST"), base + QStringLiteral("/read"), Reply::json(QJsonObject{}));
    server.on(QStringLiteral("GET"), base + QStringLiteral("/messages"), [all](const RecordedRequest &request) {
        const QString before = request.queryValue(QStringLiteral("before"));
        qsizetype end = all->size();
        if (!before.isEmpty()) {
            for (qsizetype i = 0; i < all->size(); ++i) {
                if (all->at(i).value(QStringLiteral("id")).toString() == before)
                    end = i;
            }
        }
        QJsonArray page;
        for (qsizetype i = end - 1; i >= 0 && page.size() < benchPage; --i)
            page.append(all->at(i));
        return Reply::json(page);
    });

    const double bareMs = bareListMs(texts);

    quoven::test::FakePlatform platform = quoven::test::makeFakePlatformServices();
    PlatformServices *services = &platform.services;
    ProviderContainer container({overrideProvider(platformServicesProvider, [services](Ref &) { return services; })});
    SignedInUser user;
    user.id = QStringLiteral("u-bench");
    user.storeId = benchStore;
    user.role = QStringLiteral("OWNER");
    container.notifier(signedInUserProvider).setSignedInUser(user);

    const long rssBefore = benchRssKb();
    auto *screen = new SupportChatScreen(container, SupportChatScreen::Settings{});
    screen->resize(900, 700);
    screen->show();
    SupportChatController *controller = screen->controller();
    if (!benchWaitFor([&] { return !controller->state().loading && controller->state().messages.size() == benchPage; }, 20000)) {
        std::fprintf(stderr, "support bench: the first page did not load\n");
        return 1;
    }
    benchWaitFor([] { return false; }, 200);

    PaintProbe probe;
    int unpainted = 0;
    SupportMessageList *list = screen->messageList();
    // The list's viewport, which every change repaints.
    list->viewport()->installEventFilter(&probe);
    // When the controller's state last changed: the UI's share of a page or
    // a poll runs from there to the painted frame.
    QElapsedTimer clock;
    clock.start();
    probe.clock = &clock;
    qint64 changedAt = 0;
    QObject::connect(controller, &SupportChatController::changed, screen, [&] { changedAt = clock.nsecsElapsed(); });
    std::vector<double> uiShares;
    // From `startedAt` to the first frame painted after the change that
    // shows it (in ms); a change that no frame shows within 500 ms counts
    // as done when its data arrived, and as not painted.
    const auto untilPainted = [&](qint64 startedAt, const std::function<bool()> &changed) {
        probe.showingPaints.clear();
        if (!benchWaitFor(changed, 10000))
            return -1.0;
        const qint64 dataAt = changedAt;
        benchWaitFor([&] { return probe.firstFrom(dataAt).has_value(); }, 500);
        const std::optional<qint64> shownAt = probe.firstFrom(dataAt);
        if (!shownAt) {
            ++unpainted;
            return (dataAt - startedAt) / 1e6;
        }
        uiShares.push_back((*shownAt - dataAt) / 1e6);
        return (*shownAt - startedAt) / 1e6;
    };
    // Whether a row is inside the part of the list on screen.
    const auto rowInView = [list](int row) {
        const QModelIndex index = list->model()->index(row, 0);
        return index.isValid() && list->visualRect(index).intersects(list->viewport()->rect());
    };

    std::vector<double> pages;
    while (controller->state().hasMore) {
        const qsizetype shown = controller->state().messages.size();
        // An older page lands above the reader's place: any frame after it
        // counts (the list keeps the newest in view).
        probe.shows = {};
        const qint64 startedAt = clock.nsecsElapsed();
        controller->loadOlder();
        pages.push_back(
            untilPainted(startedAt, [&] { return controller->state().messages.size() > shown && !controller->state().loadingOlder; }));
        if (controller->state().messages.size() >= benchMessages)
            break;
    }
    const long rssAfter = benchRssKb();

    std::vector<double> polls;
    for (int n = 0; n < 9; ++n) {
        all->append(benchMessage(benchMessages + n, start));
        const qsizetype shown = controller->state().messages.size();
        // The new message is the list's last row: its frame is one that
        // shows that row.
        probe.shows = [&] { return list->model()->rowCount() > 0 && rowInView(list->model()->rowCount() - 1)
                                   && list->model()->rowCount() > int(shown); };
        const qint64 startedAt = clock.nsecsElapsed();
        controller->poll();
        polls.push_back(untilPainted(startedAt, [&] { return controller->state().messages.size() > shown; }));
    }

    const double pageMedian = benchMedian(pages);
    const double pageMax = pages.empty() ? 0 : *std::max_element(pages.begin(), pages.end());
    std::printf("support chat over %d messages (%zu older pages)\n", int(controller->state().messages.size()), pages.size());
    std::printf("bare QListView, show to first paint: %.1f ms\n", bareMs);
    std::printf("older page to painted frame: median %.1f ms, max %.1f ms (%.2f x the bare list)\n", pageMedian,
                pageMax, bareMs > 0 ? pageMedian / bareMs : 0.0);
    std::printf("poll adding one message to painted frame: median %.1f ms, max %.1f ms\n", benchMedian(polls),
                *std::max_element(polls.begin(), polls.end()));
    std::printf("of which the UI (state change to painted frame): median %.1f ms, max %.1f ms\n", benchMedian(uiShares),
                uiShares.empty() ? 0.0 : *std::max_element(uiShares.begin(), uiShares.end()));
    std::printf("changes without a repaint within 500 ms (counted to their data): %d\n", unpainted);
    std::printf("memory growth for the page with all messages: %.1f MB\n", (rssAfter - rssBefore) / 1024.0);
    bench::printRatioRow("support", "older page to painted frame", pageMedian, bareMs, "ms", 3.0, 50);
    bench::printLimitRow("support", "poll adding one message, median", benchMedian(polls), "ms", 16);
    bench::printLimitRow("support", "changes not painted within 500 ms", unpainted, "", 0, true);
    bench::printLimitRow("support", "memory growth, all messages shown", (rssAfter - rssBefore) / 1024.0, "MB", 30);
    delete screen;
    setApiBaseUrl(QString());
    return 0;
}
