// quoven_menu_bench: how long 1,000 dishes take from the bytes of one items
// reply to the painted dishes tab at 1280 px (parse, records, cards, first
// paint; pictures come from memory), against the same bytes shown as names
// in a bare QListView in icon mode, measured in the same run; the peak
// memory that adds; and the time one keystroke of search and one change of
// category take on that tab.

#include "core/state/ProviderContainer.h"
#include "menu/MenuRecords.h"
#include "menu/ui/MenuItemsTab.h"
#include "ui/ImageLoader.h"
#include "ui/VirtualTileGrid.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

constexpr int benchDishCount = 1000;
// 1,000 dishes over 12 categories leave 84 in each of cat-0 to cat-3 and 83 in each of the other
// eight.
constexpr int benchCategoryCount = 12;
// An odd number of runs makes the median a run that was really measured: of nine sorted times it
// is the fifth.
constexpr int benchRuns = 9;

// Every picture from memory: one small decoded image for any address.
class MemoryImageLoader final : public ImageLoader
{
public:
    MemoryImageLoader()
        : m_image(240, 240, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(QColor(0x58, 0x8B, 0x8B));
    }
    // Finishes without waiting for anything and ignores the address, so neither network nor
    // decoding enters the figures. QImage shares its pixels between copies, so a thousand pictures
    // do not take a thousand buffers.
    QCoro::Task<QImage> load(QUrl) override { co_return m_image; }

private:
    QImage m_image;
};

// Makes the reply from the index alone, so every run gets the same bytes. Status and category both
// follow i modulo 12, which puts all 84 INACTIVE dishes into cat-0 and leaves the other eleven
// categories ACTIVE throughout. The number at the end of each name keeps the eight repeated names
// distinct.
QByteArray benchItemsReply()
{
    static const char16_t *names[] = {u"Cà phê sữa đá", u"Trà đào cam sả", u"Bạc xỉu", u"Sinh tố bơ", u"Bánh flan",
                                      u"Cơm tấm sườn", u"Trà sữa trân châu", u"Nước ép cam"};
    QJsonArray items;
    for (int i = 0; i < benchDishCount; ++i) {
        items.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("mon-%1").arg(i)},
            {QStringLiteral("category_id"), QStringLiteral("cat-%1").arg(i % benchCategoryCount)},
            {QStringLiteral("name"), QString::fromUtf16(names[i % 8]) + QStringLiteral(" %1").arg(i)},
            {QStringLiteral("description"), QStringLiteral("Món số %1").arg(i)},
            {QStringLiteral("image_url"), QStringLiteral("https://cdn.example.test/menu/%1.jpg").arg(i)},
            {QStringLiteral("price"), 25000 + (i % 25) * 1000},
            {QStringLiteral("status"), i % 12 == 0 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE")},
            {QStringLiteral("option_groups"), QJsonArray{QStringLiteral("Cỡ ly"), QStringLiteral("Lượng đá")}},
            {QStringLiteral("option_group_ids"), QJsonArray{QStringLiteral("og-size"), QStringLiteral("og-ice")}},
            {QStringLiteral("has_recipe"), i % 4 != 0},
            {QStringLiteral("low_stock"), i % 17 == 0}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("items"), items}}).toJson(QJsonDocument::Compact);
}

// Wraps the list as already loaded, so the tab gets its categories at once and no request is part
// of the timing.
AsyncValue<QList<MenuCategory>> benchCategories()
{
    QList<MenuCategory> list;
    for (int i = 0; i < benchCategoryCount; ++i)
        list.append(MenuCategory{QStringLiteral("cat-%1").arg(i), QStringLiteral("Danh mục %1").arg(i), i + 1,
                                 menuStatusActive});
    return AsyncValue<QList<MenuCategory>>{list, nullptr, false};
}

// Returns resident and peak resident memory in kB, read from the Linux proc file system. Where
// that file cannot be opened both stay 0, and the growth worked out from them is 0 as well.
std::pair<long, long> benchMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long rss = 0;
    long peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The label is six characters long, so mid(6) leaves the padded number and its unit:
            // "VmRSS:   61440 kB" becomes "61440 kB" and then 61440.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toLong();
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return {rss, peak};
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// 14 keystroke times give index 7, the eighth smallest. An empty list gives 0.
double benchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times what the work does before it returns. Anything it leaves queued for the event loop is not
// counted unless the work itself processes events.
double benchTimed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The window owns the tab through its layout, so `tab` is valid only as long as `window` lives.
// The items are kept beside them because each later step hands the same records to the tab again.
struct BenchTab
{
    std::unique_ptr<QWidget> window;
    MenuItemsTab *tab = nullptr;
    AsyncValue<QList<MenuItem>> items;
};

// Bytes to painted dishes tab; the tab stays for the keystroke figures.
// Where the time of one bytes-to-paint run goes.
struct BenchPhases
{
    // One entry a run in each, in milliseconds, so every phase gets its own median; those medians
    // need not add up to the median of the whole.
    std::vector<double> parse, records, built, shown, painted;
};

// Runs the whole way from bytes to pixels in one call, closing each phase with `mark`. Callers
// that do not need the split, such as the memory run and the keystroke page, pass no phases.
BenchTab benchPaintedTab(ProviderContainer &container, const QByteArray &bytes,
                         const AsyncValue<QList<MenuCategory>> &categories, BenchPhases *phases = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    // The pointer to member lets one lambda fill any of the five lists. The clock restarts at
    // every mark, so each entry holds the time of its own phase and not the time since the start.
    const auto mark = [&](std::vector<double> BenchPhases::*phase) {
        if (phases)
            (phases->*phase).push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
    };
    BenchTab page;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    mark(&BenchPhases::parse);
    page.items = AsyncValue<QList<MenuItem>>{parseMenuItems(menuListRows(doc.object(), QStringLiteral("items"))),
                                             nullptr, false};
    mark(&BenchPhases::records);
    page.window = std::make_unique<QWidget>();
    auto *box = new QVBoxLayout(page.window.get());
    box->setContentsMargins(0, 0, 0, 0);
    page.tab = new MenuItemsTab(container, nullptr, nullptr, false);
    // The layout is already installed on the window, so adding the tab makes the window its parent
    // and the window deletes it.
    box->addWidget(page.tab);
    page.window->resize(1280, 800);
    // The layout would size the tab only when the window is shown. Setting the size by hand lets
    // setInputs already work at 1280 px, the width the figures are for.
    page.tab->resize(1280, 800);
    page.tab->setInputs(page.items, categories, QString());
    mark(&BenchPhases::built);
    page.window->show();
    QCoreApplication::processEvents();  // the queued picture loads land
    mark(&BenchPhases::shown);
    // repaint() paints before it returns, where update() would only queue the paint and leave it
    // outside the measured phase.
    page.window->repaint();
    mark(&BenchPhases::painted);
    return page;
}

// The baseline: the same bytes, names only, in a bare icon-mode list view.
std::unique_ptr<QListView> benchBareView(const QByteArray &bytes)
{
    // Parses the bytes for itself, so the baseline carries the cost of JSON as well and the ratio
    // compares two full ways from bytes to paint.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    QStringList names;
    for (const QJsonValue &row : doc.object().value(QStringLiteral("items")).toArray())
        names.append(row.toObject().value(QStringLiteral("name")).toString());
    auto view = std::make_unique<QListView>();
    view->setViewMode(QListView::IconMode);
    // The view is the model's parent, so both go together when the caller resets the view.
    view->setModel(new QStringListModel(names, view.get()));
    view->resize(1280, 800);
    view->show();
    view->repaint();
    return view;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without animations a repaint shows the end state at once, and no animation frames mix with
    // the timed work.
    overrideAnimationsDisabled(true);
    MemoryImageLoader pictures;
    // The loader is shared as a plain pointer to a local object, so it has to stay alive while any
    // tab may load pictures; it is taken out again before main returns.
    setSharedImageLoader(&pictures);
    ProviderContainer container;
    const QByteArray bytes = benchItemsReply();
    const AsyncValue<QList<MenuCategory>> categories = benchCategories();
    std::printf("menu bench: %d dishes, %.2f MB of JSON\n", benchDishCount, bytes.size() / 1048576.0);

    // Read after the reply has been built, so the bytes themselves are in the starting figure. It
    // has to come before the timed runs, because the kernel's peak value does not fall again and
    // later pages would raise it.
    const auto [rssBefore, peakBefore] = benchMemoryKb();
    {
        BenchTab first = benchPaintedTab(container, bytes, categories);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const auto [rssAfter, peakAfter] = benchMemoryKb();
    Q_UNUSED(rssAfter);
    // Peak over the starting resident size, from kB to MB: 61,440 kB before and a peak of 92,160
    // kB give 30.0 MB.
    const double growthMb = (std::max(peakAfter, peakBefore) - rssBefore) / 1024.0;

    std::vector<double> bare;
    std::vector<double> full;
    BenchPhases phases;
    // Baseline and tab take turns within each run, so a machine that slows down or speeds up
    // affects both sides of the ratio alike.
    for (int run = 0; run < benchRuns; ++run) {
        std::unique_ptr<QListView> view;
        bare.push_back(benchTimed([&] { view = benchBareView(bytes); }));
        // The view is declared outside the timed lambda and dropped here, so its destruction is
        // not measured and it is gone before the tab is built.
        view.reset();
        std::unique_ptr<BenchTab> page;
        full.push_back(benchTimed(
            [&] { page = std::make_unique<BenchTab>(benchPaintedTab(container, bytes, categories, &phases)); }));
        page.reset();
        // Works off events left by the closed windows, so that they are not charged to the next
        // run.
        QCoreApplication::processEvents();
    }
    const double bareMs = benchMedian(bare);
    const double fullMs = benchMedian(full);
    std::printf("bare QListView, icon mode       median %7.1f ms  (min %.1f, max %.1f)\n", bareMs,
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("bytes to painted dishes tab     median %7.1f ms  (min %.1f, max %.1f)\n", fullMs,
                *std::min_element(full.begin(), full.end()), *std::max_element(full.begin(), full.end()));
    std::printf("  of which (medians): parse %.1f, records %.1f, tab built %.1f, shown %.1f, painted %.1f ms\n",
                benchMedian(phases.parse), benchMedian(phases.records), benchMedian(phases.built),
                benchMedian(phases.shown), benchMedian(phases.painted));
    std::printf("ratio                           %7.2f x   (target: at most 2 x and under 150 ms)\n", fullMs / bareMs);
    std::printf("peak memory growth              %7.1f MB  (target: under 40 MB)\n", growthMb);

    BenchTab page = benchPaintedTab(container, bytes, categories);
    QCoreApplication::processEvents();
    // Counts the queued work of a change as well as the change itself, since the user sees the
    // result only after both and the repaint.
    const auto step = [&](const std::function<void()> &change) {
        return benchTimed([&] {
            change();
            QCoreApplication::processEvents();
            page.window->repaint();
        });
    };
    std::vector<double> search;
    // Typed without accents, while the dish it resembles is written "Trà đào cam sả" in the
    // generated names.
    const QString typed = QStringLiteral("tra dao");
    for (int n = 1; n <= typed.size(); ++n)
        search.push_back(step([&] { page.tab->setInputs(page.items, categories, typed.left(n)); }));
    // Deletes what was typed, from six characters down to none, which makes 14 samples together
    // with the typing. Ending on an empty search means the category steps start from the same
    // state as a fresh tab.
    for (int n = typed.size() - 1; n >= 0; --n)
        search.push_back(step([&] { page.tab->setInputs(page.items, categories, typed.left(n)); }));
    std::vector<double> rail;
    for (int i = 0; i < benchCategoryCount; ++i)
        rail.push_back(step([&] { page.tab->selectCategory(QStringLiteral("cat-%1").arg(i)); }));
    // A last change passes an empty id after the twelve categories, which makes 13 samples.
    rail.push_back(step([&] { page.tab->selectCategory(QString()); }));
    const auto report = [](const char *what, const std::vector<double> &times) {
        // The list must not be empty, because the largest element is read straight through its
        // iterator.
        std::printf("%-31s median %7.1f ms  max %7.1f ms  (target: under 16 ms)\n", what, benchMedian(times),
                    *std::max_element(times.begin(), times.end()));
    };
    report("search keystroke", search);
    report("category change", rail);
    bench::printRatioRow("menu", "1,000 dishes, bytes to painted dishes tab", fullMs, bareMs, "ms", 2.0, 150);
    bench::printLimitRow("menu", "peak memory growth", growthMb, "MB", 40);
    // The median is held against the 16 ms, not the slowest step; the maximum appears only in the
    // report above.
    bench::printLimitRow("menu", "search keystroke, median", benchMedian(search), "ms", 16);
    bench::printLimitRow("menu", "category change, median", benchMedian(rail), "ms", 16);
    // `pictures` is destroyed when main returns, so the shared pointer is cleared first and cannot
    // outlast it.
    setSharedImageLoader(nullptr);
    return 0;
}
