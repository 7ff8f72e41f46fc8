#include "core/net/NetTestKit.h"
#include "reports/AnalyticsKeys.h"
#include "reports/ReportProviders.h"
#include "reports/ui/AnalyticsReportScreen.h"
#include "reports/ui/DaypartCard.h"
#include "reports/ui/ProductTrendsCard.h"
#include "reports/ui/ShiftAnalysisCard.h"
#include "reports/ui/WeekdayCard.h"
#include "support/SampleOwner.h"
#include "support/RoomCheck.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/PageRefresh.h"
#include "ui/StatusChip.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/DateRangePresetMenu.h"
#include "ui/dates/LocalZone.h"
#include "ui/dates/StoreTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

// Needed for the changeChipTones column, where "no value" is a case of its own and can't be
// written as a plain double.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Fully decoded, so a list such as weekdays=1,3 compares as plain text whether or not the comma
// was percent-encoded on the way.
QString analyticsQueryOf(const standin::RecordedRequest &request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

// The shown one: a body replaced a moment ago waits hidden for deletion.
template<class T>
T *shownChild(QWidget *root, const QString &name)
{
    // findChildren is used because the old and the new widget can share a name for a moment, and
    // findChild might return the old one. isVisibleTo(root) asks whether the child would show if
    // root did, so this also works on a panel that was never shown.
    for (T *child : root->findChildren<T *>(name))
        if (!child->isHidden() && child->isVisibleTo(root))
            return child;
    return nullptr;
}

template<class W>
QString childLabel(W *root, const QString &name)
{
    auto *label = shownChild<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Keeps the given order and any duplicates, which the shading test relies on.
QList<HeatmapCell> heatCells(std::initializer_list<std::tuple<int, int, double>> cells)
{
    QList<HeatmapCell> list;
    for (const auto &[day, hour, orders] : cells)
        list.append({day, hour, orders});
    return list;
}

}  // namespace

// The analytics page over the stand-in: the keys and queries each card
// sends, the default range, the card contract (refusal, one card's retry,
// the page's refresh), the cards' layouts by width, and the heat-map and
// weekly-bar drawing rules.
class AnalyticsCardsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it is created after the fixture and released before it.
    std::unique_ptr<SampleStore> store;
    // Owns whatever widget the current test shows, together with its children.
    std::unique_ptr<QWidget> window;

    // The record grows through the whole test, so callers look at last() or compare sizes before
    // and after a step. last() needs at least one entry, which is why the loads are settled first.
    QList<standin::RecordedRequest> requestsOf(const char *report) const
    {
        return f->server.requestsTo(QStringLiteral("GET"),
                                    QStringLiteral("/stores/{storeId}/reports/") + QString::fromLatin1(report));
    }
    // The cards' loads, their retries and what their answers start, settled
    // on the stand-in and back in the cards.
    [[nodiscard]] bool settle() { return settleLoads(*f); }
    // Returns null when the window doesn't show or the loads don't settle, so callers check the
    // result before using it. The widget passes to the window through the layout, and a test must
    // not delete it itself.
    template<class W>
    W *showInWindow(W *widget, int width)
    {
        // Replacing the window destroys the previous one along with the widget shown in it.
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Without margins the widget gets the full width asked for, which matters because the
        // layouts switch at exact widths.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
        if (!showWindow(*window, QSize(width, 1400)) || !settle())
            return nullptr;
        return widget;
    }
    static ChoicePill *pillNamed(QWidget *root, const QString &name) { return shownChild<ChoicePill>(root, name); }
    // Clicks a pill that is visible now and waits for what the click loads. A failed check here
    // marks the test as failed but returns only from this helper; the calling test carries on with
    // its next line.
    void tap(QWidget *root, const QString &name)
    {
        ChoicePill *pill = pillNamed(root, name);
        QVERIFY2(pill, qPrintable(name));
        click(pill);
        QVERIFY(settle());
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no recorded
    // request, cached answer or clock setting carries over. The clock starts at the real time;
    // tests that need a certain day set it themselves before building the screen.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    // Widgets go first because they use the fixture's container, then the store, then the fixture.
    // The final call delivers events still queued before the next test begins.
    void cleanup()
    {
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // A key is from, to and an option joined by bars, and it decides which cached answer a card
    // watches. The separators stay when a part is empty, so keys with and without an option can't
    // run together.
    void keysAndTexts()
    {
        QCOMPARE(joinFamilyKey(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31")), QStringLiteral("2025-01-01|2025-01-31|"));
        QCOMPARE(joinFamilyKey(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")), QStringLiteral("a|b|1"));
        // The weekdays are sorted, so picking Wednesday then Monday gives the same key as the
        // other order and shares its answer.
        QCOMPARE(daypartCardKey(QStringLiteral("a"), QStringLiteral("b"), {3, 1}), QStringLiteral("a|b|1,3"));
        QCOMPARE(daypartCardKey(QStringLiteral("a"), QStringLiteral("b"), {}), QStringLiteral("a|b|"));
        QCOMPARE(weekdayCardKey(QStringLiteral("a"), QStringLiteral("b"), false), QStringLiteral("a|b|0"));
        QCOMPARE(shortDate(QStringLiteral("2025-03-10")), QStringLiteral("10/03"));
        // Text that isn't a date comes back unchanged and not blank.
        QCOMPARE(shortDate(QStringLiteral("abc")), QStringLiteral("abc"));
        const AppLocalizationsEn en;
        const AppLocalizationsVi vi;
        QCOMPARE(weekdayShortLabel(vi, 7), QStringLiteral("CN"));
        // A day past the end takes the last label; wrapping round would give Tuesday instead, as 9
        // - 7 = 2.
        QCOMPARE(weekdayShortLabel(en, 9), QStringLiteral("Sun"));
        // A code without a translation is shown as it stands.
        QCOMPARE(daypartName(en, QStringLiteral("LATE")), QStringLiteral("LATE"));
        QCOMPARE(daypartName(vi, QStringLiteral("NIGHT")), QStringLiteral("Đêm"));
    }

    // The "what" column picks the function under test. "second" matters only to the summary rows,
    // which take two counts.
    void pluralsAndSigns_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("orders 1 en") << true << "orders" << 1.0 << 0 << "1 order";
        // Zero takes the plural in English; the Vietnamese texts have one form for any count.
        QTest::newRow("orders 0 en") << true << "orders" << 0.0 << 0 << "0 orders";
        QTest::newRow("orders 1 vi") << false << "orders" << 1.0 << 0 << "1 đơn";
        QTest::newRow("percent up en") << true << "percent" << 12.5 << 0 << "+12.5%";
        QTest::newRow("percent up vi") << false << "percent" << 12.5 << 0 << "+12,5%";
        // Zero gets no plus sign, unlike a positive change.
        QTest::newRow("percent zero") << true << "percent" << 0.0 << 0 << "0%";
        QTest::newRow("percent down") << true << "percent" << -12.5 << 0 << "-12.5%";
        // The two counts choose singular or plural separately, so "1 item" and "0 items" can stand
        // in one sentence.
        QTest::newRow("summary 1 and 0 en") << true << "summary" << 1.0 << 0 << "1 item steady · 0 items too few to compare";
        QTest::newRow("summary 2 and 1 en") << true << "summary" << 2.0 << 1 << "2 items steady · 1 item too few to compare";
        QTest::newRow("summary vi") << false << "summary" << 3.0 << 2 << "3 món ổn định · 2 món bán quá ít để so";
    }
    void pluralsAndSigns()
    {
        QFETCH(bool, english);
        QFETCH(QString, what);
        QFETCH(double, value);
        QFETCH(int, second);
        QFETCH(QString, text);
        // Both languages are converted to AppLocalizations because the two branches of the
        // conditional need one common type.
        const AppLocalizations t = english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
        // Any other word in "what" is treated as a summary, so a new kind of row needs its own
        // branch here.
        if (what == u"orders")
            QCOMPARE(analyticsOrdersText(t, qint64(value)), text);
        else if (what == u"percent")
            QCOMPARE(signedPercent(t, value), text);
        else
            QCOMPARE(trendSummaryText(t, qint64(value), second), text);
    }

    // One table serves two functions: rows with a text go to the trend chip, and rows with an
    // empty text go to the weekday index.
    void changeChipTones_data()
    {
        QTest::addColumn<std::optional<double>>("change");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        // No value means there is nothing to compare with, which reads "New" and is kept apart
        // from a change of 0%.
        QTest::newRow("new") << std::optional<double>() << int(ChipTone::info) << "New";
        // No change counts as a good result: the tone turns only below zero.
        QTest::newRow("zero") << std::optional<double>(0) << int(ChipTone::success) << "0%";
        QTest::newRow("down") << std::optional<double>(-12.5) << int(ChipTone::destructive) << "-12.5%";
        // 100 is the limit for the weekday index and belongs to the good side; 99.9 already gets
        // the warning tone.
        QTest::newRow("index 100") << std::optional<double>(100) << int(ChipTone::success) << "";
        QTest::newRow("index 99.9") << std::optional<double>(99.9) << int(ChipTone::warning) << "";
    }
    void changeChipTones()
    {
        QFETCH(std::optional<double>, change);
        QFETCH(int, tone);
        QFETCH(QString, text);
        if (text.isEmpty()) {
            // The optional is read without a check, so index rows must carry a value.
            QCOMPARE(int(weekdayIndexTone(*change)), tone);
            return;
        }
        ProductTrendRow row;
        row.changePct = change;
        QCOMPARE(int(trendChangeTone(row)), tone);
        QCOMPARE(trendChangeText(AppLocalizationsEn(), row), text);
    }

    // The default range is 28 days, counting both ends. In 2025, 11 to 28 February is 18 days, and
    // 10 days of March make 28.
    void defaultRangeAcrossMonthAndYear_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 10 March, store time, in a year that is not a leap year, then in one.
        QTest::newRow("march") << QDateTime(QDate(2025, 3, 10), QTime(1, 0), Qt::UTC) << "2025-02-11" << "2025-03-10";
        // February has 29 days in 2024, so the start moves to the 12th: 12 to 29 February is again
        // 18 days, plus 10.
        QTest::newRow("march leap") << QDateTime(QDate(2024, 3, 10), QTime(1, 0), Qt::UTC) << "2024-02-12" << "2024-03-10";
        // 9 to 31 December is 23 days, and 5 days of January make 28.
        QTest::newRow("new year") << QDateTime(QDate(2026, 1, 5), QTime(1, 0), Qt::UTC) << "2025-12-09" << "2026-01-05";
        // 18:30 UTC is already the next day in the store.
        QTest::newRow("store day ahead of UTC") << QDateTime(QDate(2025, 12, 31), QTime(18, 30), Qt::UTC)
                                                << "2025-12-05" << "2026-01-01";
    }
    void defaultRangeAcrossMonthAndYear()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Set before the screen is built, since the range is read straight after construction,
        // with no event loop run in between.
        f->clock.setNow(now);
        AnalyticsReportScreen screen(*f->container, {});
        QCOMPARE(screen.from(), from);
        QCOMPARE(screen.to(), to);
    }

    // Only days after the store's today are cut away. The start moves only when it lies ahead as
    // well, so a cut range never starts after it ends.
    void rangeUpToTheStoresDay_data()
    {
        QTest::addColumn<QString>("pickedFrom");
        QTest::addColumn<QString>("pickedTo");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The store's day is 16/12/2026 throughout.
        QTest::newRow("ending today") << "2026-12-01" << "2026-12-16" << "2026-12-01" << "2026-12-16";
        QTest::newRow("ending tomorrow") << "2026-12-10" << "2026-12-17" << "2026-12-10" << "2026-12-16";
        QTest::newRow("ending next year") << "2026-12-10" << "2027-01-02" << "2026-12-10" << "2026-12-16";
        // Both ends lie ahead, so both fall back to the 16th and leave a range of one day.
        QTest::newRow("wholly ahead") << "2026-12-20" << "2026-12-25" << "2026-12-16" << "2026-12-16";
        QTest::newRow("in the past") << "2025-11-01" << "2025-11-30" << "2025-11-01" << "2025-11-30";
        // Text that can't be read as a date passes through untouched, the empty end included, and
        // is not replaced by today.
        QTest::newRow("not dates") << "hôm qua" << "" << "hôm qua" << "";
    }
    void rangeUpToTheStoresDay()
    {
        QFETCH(QString, pickedFrom);
        QFETCH(QString, pickedTo);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Today is passed in as an argument, so these rows need neither the clock nor a zone.
        const AnalyticsRange range = analyticsRangeUpTo(pickedFrom, pickedTo, QDate(2026, 12, 16));
        QCOMPARE(range.from, from);
        QCOMPARE(range.to, to);
    }

    // The page never asks for days the store has not had yet, whichever
    // zone the PC is in: a PC ahead of the store (its date already the next
    // day) or behind it (the store already in the next day).
    void rangeEndsByTheStoresToday_data()
    {
        QTest::addColumn<QByteArray>("pcZone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("pickedFrom");
        QTest::addColumn<QString>("pickedTo");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 23:30 on 16/12 in the store, 01:30 on 17/12 on a PC at UTC+9.
        const QDateTime lateEvening(QDate(2026, 12, 16), QTime(16, 30), Qt::UTC);
        // 01:00 on 17/12 in the store, still 16/12 on a PC at UTC.
        const QDateTime pastMidnight(QDate(2026, 12, 16), QTime(18, 0), Qt::UTC);
        QTest::newRow("PC ahead: its today cut to the store's") << QByteArray("Asia/Tokyo") << lateEvening
                                                              << "2026-12-10" << "2026-12-17" << "2026-12-10"
                                                              << "2026-12-16";
        // The end is cut to the 17th, the store's date; going by the PC's own date would cut it to
        // the 16th and lose the current day.
        QTest::newRow("PC behind: tomorrow cut") << QByteArray("UTC") << pastMidnight << "2026-12-11" << "2026-12-18"
                                                << "2026-12-11" << "2026-12-17";
        QTest::newRow("a range wholly ahead becomes today") << QByteArray("America/Los_Angeles") << pastMidnight
                                                           << "2026-12-20" << "2026-12-25" << "2026-12-17"
                                                           << "2026-12-17";
    }
    void rangeEndsByTheStoresToday()
    {
        QFETCH(QByteArray, pcZone);
        QFETCH(QDateTime, now);
        QFETCH(QString, pickedFrom);
        QFETCH(QString, pickedTo);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Zone and clock are both in place before the page exists, because it chooses its first
        // range while being built.
        const LocalZone zone(pcZone.constData());
        f->clock.setNow(now);
        AnalyticsReportScreen *screen = showInWindow(new AnalyticsReportScreen(*f->container, {}), 1280);
        QVERIFY(screen);
        // The page opens on the 28 days ending the store's today.
        QCOMPARE(screen->to(), formatQueryDate(storeToday()));

        // A pick from the range bar's calendar reaches the page as this call.
        screen->setRange(pickedFrom, pickedTo);
        // Gives work posted by the new range a turn of the event loop before settle waits for the
        // loads.
        QCoreApplication::processEvents();
        QVERIFY(settle());
        QCOMPARE(screen->from(), from);
        QCOMPARE(screen->to(), to);
        // product-trends is left out because its query carries a limit after the dates and would
        // not equal this text.
        for (const char *report : {"dayparts", "weekdays", "shifts"})
            QCOMPARE(analyticsQueryOf(requestsOf(report).last()), QStringLiteral("from=%1&to=%2").arg(from, to));

        // A preset picked with a click ends on the same day.
        auto *bar = screen->findChild<DateRangeBar *>(QStringLiteral("analyticsRange"));
        QVERIFY(bar);
        click(bar);
        // The menu needn't be open as soon as the click returns, so this waits; the closing below
        // is awaited the same way.
        QTRY_VERIFY(bar->flyoutMenu());
        const QList<ChoicePill *> presets = bar->flyoutMenu()->presetChips();
        // The second chip is clicked next, so at least two have to be there.
        QVERIFY(presets.size() >= 2);
        click(presets.at(1));
        QTRY_VERIFY(!bar->isOpen());
        QVERIFY(settle());
        QCOMPARE(screen->to(), formatQueryDate(storeToday()));
        // "to" is a fixed date from the table, so this pins the day itself, while the line above
        // ties it to storeToday(). Together they show that storeToday() follows the fixture's
        // clock and not the machine's.
        QCOMPARE(screen->to(), to);
        // Only the end is compared, because the start depends on the chosen preset.
        QVERIFY(analyticsQueryOf(requestsOf("dayparts").last()).endsWith(QStringLiteral("to=") + to));
    }

    // Follows four cards in one window through their first load and then their options. A new
    // option changes the watched key, and a request goes out only when that key has no answer yet.
    void cardsSendTheirKeysAndQueries()
    {
        const QString from = QStringLiteral("2026-11-01");
        const QString to = QStringLiteral("2026-11-28");
        // Created with plain new because showInWindow hands the box to the window; the cards
        // become its children through the layout.
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        auto *daypart = new DaypartCard(*f->container, from, to);
        auto *weekday = new WeekdayCard(*f->container, from, to);
        auto *trends = new ProductTrendsCard(*f->container, from, to);
        auto *shifts = new ShiftAnalysisCard(*f->container, from, to);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget *card : {static_cast<QWidget *>(daypart), static_cast<QWidget *>(weekday),
                              static_cast<QWidget *>(trends), static_cast<QWidget *>(shifts)})
            column->addWidget(card);
        QVERIFY(showInWindow(box, 1280));
        QCOMPARE(analyticsQueryOf(requestsOf("dayparts").last()), QStringLiteral("from=2026-11-01&to=2026-11-28"));
        QCOMPARE(analyticsQueryOf(requestsOf("weekdays").last()), QStringLiteral("from=2026-11-01&to=2026-11-28"));
        // The limit of 50 is part of the query but not of the key, as the trends key checked below
        // has an empty last part.
        QCOMPARE(analyticsQueryOf(requestsOf("product-trends").last()),
                 QStringLiteral("from=2026-11-01&to=2026-11-28&limit=50"));
        QCOMPARE(analyticsQueryOf(requestsOf("shifts").last()), QStringLiteral("from=2026-11-01&to=2026-11-28"));
        QCOMPARE(shifts->watchedKey(), QStringLiteral("2026-11-01|2026-11-28|"));
        QCOMPARE(trends->watchedKey(), QStringLiteral("2026-11-01|2026-11-28|"));

        // Wednesday, then Monday: the key and the query are sorted.
        QVERIFY(pillNamed(daypart, QStringLiteral("loc-thu-tat-ca"))->isSelected());
        tap(daypart, QStringLiteral("loc-thu-3"));
        tap(daypart, QStringLiteral("loc-thu-1"));
        QCOMPARE(daypart->watchedKey(), QStringLiteral("2026-11-01|2026-11-28|1,3"));
        QCOMPARE(analyticsQueryOf(requestsOf("dayparts").last()), QStringLiteral("from=2026-11-01&to=2026-11-28&weekdays=1,3"));
        // "Every day" is the state with no weekday picked, so picking a day has to clear that
        // pill.
        QVERIFY(!pillNamed(daypart, QStringLiteral("loc-thu-tat-ca"))->isSelected());
        QVERIFY(pillNamed(daypart, QStringLiteral("loc-thu-3"))->isSelected());
        // Back to every day: the first key, cached, asks nothing.
        const qsizetype daypartCalls = requestsOf("dayparts").size();
        tap(daypart, QStringLiteral("loc-thu-tat-ca"));
        QCOMPARE(daypart->watchedKey(), QStringLiteral("2026-11-01|2026-11-28|"));
        QCOMPARE(requestsOf("dayparts").size(), daypartCalls);
        // The cached answer must also be drawn again, not just spare the request.
        QVERIFY(shownChild<QWidget>(daypart, QStringLiteral("khung-MORNING")));

        // The heat map asks with heatmap=true and draws the grid.
        tap(weekday, QStringLiteral("bat-nhiet"));
        // The option is 1 in the key but heatmap=true in the query, so the two forms are checked
        // separately.
        QCOMPARE(weekday->watchedKey(), QStringLiteral("2026-11-01|2026-11-28|1"));
        QCOMPARE(analyticsQueryOf(requestsOf("weekdays").last()), QStringLiteral("from=2026-11-01&to=2026-11-28&heatmap=true"));
        QVERIFY(shownChild<QWidget>(weekday, QStringLiteral("ban-do-nhiet-luoi")));
        QVERIFY(pillNamed(weekday, QStringLiteral("bat-nhiet"))->isSelected());

        // Switching trend group sends nothing.
        const qsizetype trendCalls = requestsOf("product-trends").size();
        tap(trends, QStringLiteral("nhom-giam"));
        QCOMPARE(trends->selectedGroup(), NhomXuHuong::giam);
        QVERIFY(pillNamed(trends, QStringLiteral("nhom-giam"))->isSelected());
        QCOMPARE(requestsOf("product-trends").size(), trendCalls);
        // Only the start is compared; what follows the dot is left open.
        QVERIFY(pillNamed(trends, QStringLiteral("nhom-tang"))->label().startsWith(QStringLiteral("Tăng · ")));

        // The shift card ends with the outside row.
        QVERIFY(shownChild<QWidget>(shifts, QStringLiteral("ca-ngoai")));
        QVERIFY(shownChild<QWidget>(shifts, QStringLiteral("ca-shift-toi")));
    }

    // Equal dates give equal keys, so the second card joins the first one's load. Both must still
    // draw the answer.
    void twoShiftCardsShareOneRequest()
    {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->addWidget(new ShiftAnalysisCard(*f->container, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-28")));
        column->addWidget(new ShiftAnalysisCard(*f->container, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-28")));
        QVERIFY(showInWindow(box, 1280));
        QCOMPARE(requestsOf("shifts").size(), 1);
        int outsideRows = 0;
        // Counts over the whole box, as shownChild would stop at the first match and couldn't tell
        // one card from two.
        for (QWidget *row : box->findChildren<QWidget *>(QStringLiteral("ca-ngoai")))
            outsideRows += row->isVisibleTo(box) ? 1 : 0;
        QCOMPARE(outsideRows, 2);
    }

    void refusalRetryAndRefresh()
    {
        // One card fails (a server error outlasting the client's retries):
        // only it shows Retry, and its Retry reloads it alone.
        bool failing = true;
        // Takes the place of the sample store's answer for this path. The flag is captured by
        // reference, so flipping it later changes the answers without setting the handler again.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/shifts"),
                     [&failing](const standin::RecordedRequest &) {
                         if (failing)
                             return Reply::error(500, QStringLiteral("BOOM"));
                         // No shifts but some sales outside them: enough for the outside row that
                         // is looked for after the retry.
                         return Reply::json(QJsonObject{{"shifts", QJsonArray{}},
                                                        {"outside_shifts", QJsonObject{{"revenue", 90000}, {"orders", 3}}}});
                     });
        AnalyticsReportScreen *screen = showInWindow(new AnalyticsReportScreen(*f->container, {}), 1280);
        QVERIFY(screen);
        QVERIFY(settle());
        // The failing card's repeated attempts must not make its neighbour ask again.
        QCOMPARE(requestsOf("dayparts").size(), 1);
        QVERIFY(shownChild<QWidget>(screen->daypartCard(), QStringLiteral("khung-LUNCH")));
        // Found by its Vietnamese text, and only if visible, because hidden leftovers of an
        // earlier body may still be children of the card.
        ContentButton *retry = nullptr;
        for (ContentButton *b : screen->shiftCard()->findChildren<ContentButton *>())
            if (b->text() == u"Thử lại" && b->isVisibleTo(screen))
                retry = b;
        QVERIFY(retry);
        const qsizetype daypartsBefore = requestsOf("dayparts").size();
        // Already includes the client's own repeats, whose number isn't fixed here, so the later
        // check asks for "more than before" and not for an exact count.
        const qsizetype shiftsBefore = requestsOf("shifts").size();
        // Flipped before the click, so the reload started by the button gets the good answer.
        failing = false;
        click(retry);
        QVERIFY(settle());
        QVERIFY(requestsOf("shifts").size() > shiftsBefore);
        QCOMPARE(requestsOf("dayparts").size(), daypartsBefore);
        QVERIFY(shownChild<QWidget>(screen->shiftCard(), QStringLiteral("ca-ngoai")));

        // The page's refresh reloads all four.
        const qsizetype weekdaysBefore = requestsOf("weekdays").size();
        const qsizetype trendsBefore = requestsOf("product-trends").size();
        // The container is a parameter and not a capture: parameters are copied into the
        // coroutine's frame, while captures would live in this temporary lambda and be gone if the
        // coroutine resumed later. It returns true so that Pending<bool> has a result to hold.
        Pending<bool> refresh([](ProviderContainer *c) -> QCoro::Task<bool> {
            co_await AnalyticsReportScreen::refreshAnalyticsReport(c);
            co_return true;
        }(f->container.get()));
        QVERIFY(refresh.isDone());
        QVERIFY(settle());
        QVERIFY(requestsOf("dayparts").size() > daypartsBefore);
        QVERIFY(requestsOf("weekdays").size() > weekdaysBefore);
        QVERIFY(requestsOf("product-trends").size() > trendsBefore);
    }

    // A 403 is an answer and not a failure that might pass, so the card shows its refusal box. A
    // Retry button would only bring the same refusal, in contrast to the 500 in the test above.
    void refusalShowsNoRetry()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/weekdays"),
                     [](const standin::RecordedRequest &) { return Reply::error(403, QStringLiteral("FORBIDDEN")); });
        auto *card = showInWindow(new WeekdayCard(*f->container, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-28")), 1280);
        QVERIFY(card);
        QVERIFY(shownChild<QWidget>(card, QStringLiteral("bao-cao-tu-choi")));
        for (ContentButton *b : card->findChildren<ContentButton *>())
            QVERIFY(!(b->text() == u"Thử lại" && b->isVisibleTo(card)));
    }

    // The weekday and heat-map choices must survive a change of range. The cards are asked for
    // again after setRange, since pointers taken before it might name cards that were replaced.
    void newRangeRebuildsCardsKeepingOptions()
    {
        AnalyticsReportScreen *screen = showInWindow(new AnalyticsReportScreen(*f->container, {}), 1280);
        QVERIFY(screen);
        tap(screen->daypartCard(), QStringLiteral("loc-thu-5"));
        tap(screen->weekdayCard(), QStringLiteral("bat-nhiet"));
        screen->setRange(QStringLiteral("2026-10-01"), QStringLiteral("2026-10-31"));
        QCoreApplication::processEvents();
        QVERIFY(settle());
        QCOMPARE(screen->daypartCard()->watchedKey(), QStringLiteral("2026-10-01|2026-10-31|5"));
        QCOMPARE(screen->weekdayCard()->watchedKey(), QStringLiteral("2026-10-01|2026-10-31|1"));
        QCOMPARE(screen->shiftCard()->watchedKey(), QStringLiteral("2026-10-01|2026-10-31|"));
    }

    // The rows sit on either side of a limit, so an off-by-one in a comparison shows up: 860 still
    // belongs to the wide form and 859 to the next. For tiles the mode is a plain number, for the
    // other panels an enum value.
    void layoutsByWidth_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mode");
        QTest::newRow("tiles 860") << "tiles" << 860 << 5;
        QTest::newRow("tiles 859") << "tiles" << 859 << 3;
        QTest::newRow("tiles 520") << "tiles" << 520 << 3;
        QTest::newRow("tiles 519") << "tiles" << 519 << 1;
        QTest::newRow("weekday 720") << "weekday" << 720 << int(WeekdayHeatmapPanel::wide);
        QTest::newRow("weekday 719") << "weekday" << 719 << int(WeekdayHeatmapPanel::compact);
        QTest::newRow("weekday 519") << "weekday" << 519 << int(WeekdayHeatmapPanel::list);
        QTest::newRow("trends 760") << "trends" << 760 << int(ItemTrendPanel::wide);
        QTest::newRow("trends 759") << "trends" << 759 << int(ItemTrendPanel::compact);
        QTest::newRow("trends 519") << "trends" << 519 << int(ItemTrendPanel::list);
        QTest::newRow("shifts 860") << "shifts" << 860 << int(ShiftAnalysisTable::wide);
        QTest::newRow("shifts 859") << "shifts" << 859 << int(ShiftAnalysisTable::compact);
        QTest::newRow("shifts 519") << "shifts" << 519 << int(ShiftAnalysisTable::list);
    }
    void layoutsByWidth()
    {
        QFETCH(QString, panel);
        QFETCH(int, width);
        QFETCH(int, mode);
        // Declared before the widget, so it is destroyed after it and the texts outlive the panel
        // that was built with them.
        const AppLocalizationsEn en;
        std::unique_ptr<QWidget> widget;
        QString boxName;
        if (panel == u"tiles") {
            DaypartAnalysis analysis;
            for (const char *key : {"MORNING", "LUNCH", "AFTERNOON", "EVENING", "NIGHT"})
                analysis.dayparts.append(DaypartStats{QString::fromLatin1(key), 6, 11, 1000, 20, 1, {}});
            widget = std::make_unique<WeekdayTotalsPanel>(analysis, en);
            boxName = QStringLiteral("khung-gio-luoi-");
        } else if (panel == u"weekday") {
            WeekdayAnalysis analysis;
            analysis.weekdays.append(WeekdayStats{1, 1, 100, 2, 3, std::nullopt});
            widget = std::make_unique<WeekdayHeatmapPanel>(analysis, false, en);
            boxName = QStringLiteral("thu-bo-cuc-");
        } else if (panel == u"trends") {
            ProductTrends trends;
            trends.rising.append(ProductTrendRow{QStringLiteral("d1"), QStringLiteral("Trà"), 5, 2, 150.0, 1000, 12, {1, 2}});
            widget = std::make_unique<ItemTrendPanel>(trends, NhomXuHuong::tang, en);
            boxName = QStringLiteral("xu-huong-bo-cuc-");
        } else {
            ShiftAnalysis shifts;
            shifts.shifts.append(ShiftAnalysisRow{});
            shifts.shifts.first().shiftId = QStringLiteral("s1");
            widget = std::make_unique<ShiftAnalysisTable>(shifts, en);
            boxName = QStringLiteral("ca-bo-cuc-");
        }
        // Shown at 1200 first and narrowed afterwards, so the panel has to switch its layout on a
        // resize and not merely choose one when it is built.
        widget->resize(1200, 800);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        widget->resize(width, 800);
        QCoreApplication::processEvents();
        // Carries out pending deleteLater calls now, so a layout that was replaced is gone before
        // the lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The object name ends in the mode, so finding a visible child of that name proves which
        // layout is in use.
        QVERIFY2(shownChild<QWidget>(widget.get(), boxName + QString::number(mode)), qPrintable(boxName));
    }

    void shiftTableTexts()
    {
        const AppLocalizationsEn en;
        ShiftAnalysis none;
        // Never shown; the label is still found because shownChild judges visibility relative to
        // the panel.
        ShiftAnalysisTable empty(none, en);
        QCOMPARE(childLabel(&empty, QStringLiteral("ca-trong")), QStringLiteral("The store has no shift templates yet."));
        // No shift templates, but one order outside them, so the outside row must appear with its
        // figures.
        ShiftAnalysis outsideOnly;
        outsideOnly.outsideOrders = 1;
        outsideOnly.outsideRevenue = 50000;
        ShiftAnalysisTable list(outsideOnly, en);
        // 400 is well inside the list layout, which layoutsByWidth finds at 519.
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Only the end is compared, which leaves the amount open and checks the singular "1
        // order".
        QCOMPARE(childLabel(&list, QStringLiteral("ca-ngoai-so")).endsWith(QStringLiteral(" · 1 order")), true);
        ShiftAnalysis oneShift;
        // A row with no staff hours: revenue per hour can't be worked out, so the text is a dash
        // and not zero or the result of a division by zero.
        ShiftAnalysisRow row;
        row.shiftId = QStringLiteral("s1");
        row.orders = 0;
        oneShift.shifts.append(row);
        ShiftAnalysisTable noPerHour(oneShift, en);
        noPerHour.resize(400, 300);
        noPerHour.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noPerHour));
        QCOMPARE(childLabel(&noPerHour, QStringLiteral("ca-dong-3")), QStringLiteral("Revenue/staff hour: —"));
        QVERIFY(childLabel(&noPerHour, QStringLiteral("ca-dong-2")).startsWith(QStringLiteral("0 orders · Staff hours 0 h")));
    }

    // An extra note appears when the period ends on the store's today and is missing when it ended
    // the day before. The dates come from storeToday(), so the test holds on any day.
    void trendPanelNotes()
    {
        const AppLocalizationsEn en;
        ProductTrends trends;
        trends.period = {QStringLiteral("2026-11-01"), formatQueryDate(storeToday())};
        trends.stableCount = 1;
        // The trends hold no rows, so any group would be empty; the summary line must still show
        // the steady count of 1.
        ItemTrendPanel today(trends, NhomXuHuong::moi, en);
        QCOMPARE(childLabel(&today, QStringLiteral("xu-huong-trong")), QStringLiteral("No items in this group."));
        QVERIFY(shownChild<QLabel>(&today, QStringLiteral("xu-huong-hom-nay")));
        QCOMPARE(childLabel(&today, QStringLiteral("xu-huong-tom-tat")), QStringLiteral("1 item steady · 0 items too few to compare"));
        trends.period.to = formatQueryDate(storeToday().addDays(-1));
        ItemTrendPanel yesterday(trends, NhomXuHuong::moi, en);
        QVERIFY(!shownChild<QLabel>(&yesterday, QStringLiteral("xu-huong-hom-nay")));
    }

    // A bar's height is its week's share of the tallest week, with a floor of 0.06 so that a weak
    // week stays visible.
    void weeklyBarHeights_data()
    {
        QTest::addColumn<QList<qint64>>("weekly");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<double>>("heights");  // share of the full height
        QTest::addColumn<double>("gap");
        // The tallest week is 0 here, so there is nothing to divide by and the bars all stand at
        // the floor.
        QTest::newRow("eight zeros") << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0} << 96
                                     << QList<double>{0.06, 0.06, 0.06, 0.06, 0.06, 0.06, 0.06, 0.06} << 2.0;
        // 1 of 50 is 0.02 and is raised to 0.06, the same as the zero beside it; 25 of 50 gives
        // 0.5.
        QTest::newRow("one tall week") << QList<qint64>{1, 0, 50, 25} << 96 << QList<double>{0.06, 0.06, 1.0, 0.5} << 2.0;
        // Three gaps of 2 would take 6 of the 10 pixels and leave 1 for each of the four bars, so
        // the gap is given up.
        QTest::newRow("narrow, no gap") << QList<qint64>{4, 4, 4, 4} << 10 << QList<double>{1, 1, 1, 1} << 0.0;
    }
    void weeklyBarHeights()
    {
        QFETCH(QList<qint64>, weekly);
        QFETCH(int, width);
        QFETCH(QList<double>, heights);
        QFETCH(double, gap);
        WeeklyTrendSparkline spark(weekly);
        spark.setFixedSize(width, 22);
        // Worked out from the fixed size alone, so the widget needn't be shown.
        const QList<QRectF> bars = spark.barRects();
        QCOMPARE(bars.size(), heights.size());
        for (qsizetype i = 0; i < bars.size(); ++i) {
            // Shares are multiplied by the height of 22, so the floor is 1.32 pixels; the
            // tolerance absorbs floating-point error.
            QVERIFY(qAbs(bars.at(i).height() - 22 * heights.at(i)) < 0.01);
            QCOMPARE(bars.at(i).bottom(), 22.0);
        }
        // Reads the first two bars, so a row in the table needs at least two weeks.
        QVERIFY(qAbs(bars.at(1).left() - bars.at(0).right() - gap) < 0.01);
        QCOMPARE(bars.first().left(), 0.0);
        // With no weeks the widget asks for no room at all.
        WeeklyTrendSparkline none(QList<qint64>{});
        QCOMPARE(none.sizeHint(), QSize(0, 0));
    }

    void heatmapShadingAndSlots()
    {
        const QList<HeatmapCell> cells = heatCells({{1, 8, 4.0}, {1, 9, 0.0}, {3, 12, 2.0}, {3, 12, 8.0}});
        // The later duplicate wins and is the peak.
        QCOMPARE(WeekdayHourHeatmap::cellOpacity(cells, 3, 12), std::optional<double>(1.0));
        // The peak is 8, so 4 orders are half of it: 0.5 * 0.88 + 0.12 = 0.56.
        QCOMPARE(WeekdayHourHeatmap::cellOpacity(cells, 1, 8), std::optional<double>(0.5 * 0.88 + 0.12));
        // An hour known to have no orders keeps the lowest shade, while an hour with no cell at
        // all, checked next, gets no value.
        QCOMPARE(WeekdayHourHeatmap::cellOpacity(cells, 1, 9), std::optional<double>(0.12));
        QCOMPARE(WeekdayHourHeatmap::cellOpacity(cells, 2, 9), std::nullopt);
        // If the peak itself is 0 there is no scale, so even a cell that exists gets no shade.
        QCOMPARE(WeekdayHourHeatmap::cellOpacity(heatCells({{1, 1, 0.0}}), 1, 1), std::nullopt);
        // Both widths agree with 24 hour slots beside 36 other pixels: (996 - 36) / 24 = 40 and
        // (420 - 36) / 24 = 16.
        QCOMPARE(WeekdayHourHeatmap::slotWidthFor(996), 40.0);
        QCOMPARE(WeekdayHourHeatmap::slotWidthFor(420), 16.0);
        WeekdayHourHeatmap narrow(cells, AppLocalizationsEn());
        // Narrower than the 420 that gives slots of 16: by the same sum 400 would leave about
        // 15.2, and here the map puts up a further widget, looked up by name below.
        narrow.resize(400, 300);
        narrow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&narrow));
        QVERIFY(shownChild<QWidget>(&narrow, QStringLiteral("ban-do-nhiet-cuon")));
        WeekdayHourHeatmap empty({}, AppLocalizationsVi());
        bool emptyNoteShown = false;
        // Looked up by its text over all labels, as this test relies on no object name for the
        // note.
        for (QLabel *label : empty.findChildren<QLabel *>())
            emptyNoteShown = emptyNoteShown || label->text() == u"Chưa có đơn trong khoảng này.";
        QVERIFY(emptyNoteShown);
    }

    // The narrow list of weekdays: the day, the bar and the day's amount
    // each keep their own room, also the widest amounts on the narrowest card;
    // the line of averages takes the free width and ends in an ellipsis there.
    void everyWeekdayEntryHasItsOwnRoom_data()
    {
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<int>("width");
        QTest::newRow("vi 519") << true << 519;
        QTest::newRow("vi 320") << true << 320;
        QTest::newRow("en 519") << false << 519;
        QTest::newRow("en 240") << false << 240;
    }
    // Gives the seven days the same long figures, an amount of 19345678 among them, and has each
    // visible entry checked for parts that lack room. The widths go down to 240, far below where
    // the list layout begins.
    void everyWeekdayEntryHasItsOwnRoom()
    {
        QFETCH(bool, vietnamese);
        QFETCH(int, width);
        WeekdayAnalysis analysis;
        for (qint64 day = 1; day <= 7; ++day)
            analysis.weekdays.append(WeekdayStats{day, 4, 19345678, 118.5, 240.5, 104.2});
        const AppLocalizationsVi vi;
        const AppLocalizationsEn en;
        // The cast gives both branches the base type, so the panel gets a reference to one of the
        // two objects above and no temporary copy.
        WeekdayHeatmapPanel panel(analysis, false, vietnamese ? static_cast<const AppLocalizations &>(vi) : en);
        panel.resize(width, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Removes bodies already replaced, so the room check doesn't meet leftovers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int day = 1; day <= 7; ++day) {
            QWidget *entry = shownChild<QWidget>(&panel, QStringLiteral("thu-") + QString::number(day));
            QVERIFY(entry);
            RoomRules rules;
            // Names the one label allowed to be cut short. Any other text that doesn't fit counts
            // as a fault, so a new label that may shrink has to be listed here.
            rules.endInEllipsis = {QStringLiteral("thu-chi-tiet")};
            // An empty result means no fault; otherwise the text says what is wrong and is printed
            // as the failure message.
            const QString fault = roomFaultIn(entry, rules);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
};

QUOVEN_TEST(AnalyticsCardsTest)

#include "AnalyticsCardsTest.moc"
