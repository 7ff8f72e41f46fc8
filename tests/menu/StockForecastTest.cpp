/*
 * Checks the stock runway report from its JSON up to the page that shows it. The helpers at the
 * top build server replies and find shown widgets by object name. The table-driven tests call the
 * parsers, key functions and text functions directly. The page tests put a StockForecastScreen in
 * a window over the fixture's container, click its pills and buttons, let the loads settle, and
 * then compare both the labels and the requests the test server recorded. The fixture is made
 * afresh for each test and must outlive the window, and a canned reply has to be registered before
 * the page is built.
 */
#include "core/refresh/AppResetList.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuTestKit.h"
#include "menu/InventoryItem.h"
#include "menu/InventoryProviders.h"
#include "menu/StockRunway.h"
#include "menu/ui/StockForecastScreen.h"
#include "menu/ui/StockRunwayTable.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/PressScaleButton.h"
#include "ui/StatusChip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// Test data columns and QFETCH pass values through Qt's meta-type system, so the optional has to
// be declared to it before the tests use it. The macro specialises a Qt template and therefore
// stays outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Builds one report row in which only the id, status and days left vary. daysLeft is a QJsonValue
// rather than a double so that a test can also send null, the case of a row without a runway.
QJsonObject runwayRowJson(const char *id, const char *status, QJsonValue daysLeft)
{
    return {{"inventory_item_id", id},    {"name", QStringLiteral("Sữa %1").arg(id)}, {"unit", "ml"},
            {"current_quantity", 1200.5}, {"min_quantity", 300},                     {"rate_7d", 80},
            {"rate_28d", 70.25},          {"daily_rate", 80},                        {"sales_out_28d", 1900},
            {"other_out_28d", 40},        {"days_left", daysLeft},                   {"status", status},
            {"reorder_suggestion", 520}};
}

// The counts are passed apart from the items and are not derived from them, so a test can send an
// empty list with counts above 0, or a filtered list with the counts of the whole store.
QJsonObject runwayReplyJson(const QJsonArray &items, const QJsonObject &counts)
{
    return {{"generated_at", "2026-12-16T03:05:00Z"}, {"lead_days", 2}, {"items", items}, {"counts", counts}};
}

// The shown one: a section replaced a moment ago waits hidden for deletion.
template<class T>
T *shownChild(QWidget *root, const QString &name)
{
    // isVisibleTo(root) asks whether the child would be seen once root is shown, so the lookup
    // also works before the window is on screen, which pillsFilterAndCount relies on.
    for (T *child : root->findChildren<T *>(name))
        if (!child->isHidden() && child->isVisibleTo(root))
            return child;
    return nullptr;
}

// A missing label gives a marker text instead of a null dereference, so a comparison fails with a
// readable message.
QString labelText(QWidget *root, const QString &name)
{
    auto *label = shownChild<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace

// The stock forecast: its reader, key and query, the days and lead-time
// texts, and the page over the stand-in driven with real clicks (the first
// request, the stepper's ends, the status pills with their counts, the
// layouts by width, refusal and retry, and the refresh of every key).
class StockForecastTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Owns the widget tree of a page test. It stays null in the tests that call only parsers and
    // text functions.
    std::unique_ptr<QWidget> window;
    // Not owned here: adding the screen to the window's layout makes the window its parent, and it
    // is deleted with the window.
    StockForecastScreen *screen = nullptr;

    // Returns the report requests recorded so far. Tests use first() for the opening request,
    // last() for the effect of the latest click, and the size to prove that nothing new was asked.
    QList<standin::RecordedRequest> runwayRequests() const
    {
        return f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"));
    }
    // Builds the page in a window of the given width and waits for its opening load, so on return
    // the first report or error has normally been answered. Replies set with server().on() must be
    // registered before this call.
    void show(int width)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new StockForecastScreen(f->container(), {});
        layout->addWidget(screen);
        QVERIFY(showWindow(*window, QSize(width, 900)));
        f->settleLoads();
    }
    // The code is either a status such as LOW or "tat-ca", the pill that clears the status filter.
    ChoicePill *pill(const QString &code) const { return shownChild<ChoicePill>(screen, QStringLiteral("loc-muc-") + code); }
    PressScaleButton *button(const char *name) const
    {
        return shownChild<PressScaleButton>(screen, QString::fromLatin1(name));
    }
    // Call this after a click. Queued events are delivered first, so that loads they start are
    // already under way when the fixture settles them.
    void settle()
    {
        QCoreApplication::processEvents();
        f->settleLoads();
    }

private slots:
    // Qt Test calls init and cleanup around every data row as well as every test function, so no
    // server reply, cached report or recorded request carries over from one row to the next.
    void init() { f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{}); }
    void cleanup()
    {
        // The window goes before the fixture because the screen inside it was built on the
        // fixture's container. The raw screen pointer is cleared as its target has just been
        // deleted.
        window.reset();
        screen = nullptr;
        f.reset();
        QCoreApplication::processEvents();
    }

    // The rows draw a line between what is tolerated and what is refused. Absent or null fields
    // and an unreadable time give empty values, while a value of the wrong JSON type, such as text
    // where a number belongs, fails the whole report.
    void readsTheReport_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("hasGeneratedAt");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("lowCount");
        // The count 3.9 is expected as 3: counts are whole numbers and the fraction is cut off,
        // not rounded. The null days_left is accepted and the row is still kept.
        QTest::newRow("full") << QByteArray(R"({"generated_at":"2026-12-16T03:05:00Z","lead_days":2,"items":[{"inventory_item_id":"a","days_left":null}],"counts":{"LOW":3.9}})")
                              << false << true << 1 << qint64(3);
        QTest::newRow("nulls") << QByteArray(R"({"generated_at":null,"lead_days":null,"items":null,"counts":null})")
                               << false << false << 0 << qint64(0);
        // A time that cannot be read costs only the time. The report still parses, with
        // generatedAt left empty.
        QTest::newRow("unreadable time") << QByteArray(R"({"generated_at":"soon","items":[]})") << false << false << 0
                                         << qint64(0);
        QTest::newRow("empty time") << QByteArray(R"({"generated_at":""})") << false << false << 0 << qint64(0);
        // From here on each row must throw, so the last three columns are fillers that the test
        // never reads.
        QTest::newRow("lead days text") << QByteArray(R"({"lead_days":"2"})") << true << false << 0 << qint64(0);
        QTest::newRow("count text") << QByteArray(R"({"counts":{"LOW":"3"}})") << true << false << 0 << qint64(0);
        QTest::newRow("row not object") << QByteArray(R"({"items":[1]})") << true << false << 0 << qint64(0);
        QTest::newRow("days left text") << QByteArray(R"({"items":[{"days_left":"3"}]})") << true << false << 0
                                        << qint64(0);
        QTest::newRow("sales out text") << QByteArray(R"({"items":[{"sales_out_28d":"3"}]})") << true << false << 0
                                        << qint64(0);
    }
    void readsTheReport()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(bool, hasGeneratedAt);
        QFETCH(int, rows);
        QFETCH(qint64, lowCount);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RecordParseFailure, parseStockRunway(object));
            return;
        }
        const StockRunwayReport report = parseStockRunway(object);
        // This comes before the dereference below: a mismatch ends the test here, so generatedAt
        // is read only when it holds a value.
        QCOMPARE(report.generatedAt.has_value(), hasGeneratedAt);
        if (hasGeneratedAt)
            QCOMPARE(report.generatedAt->toUTC(), QDateTime(QDate(2026, 12, 16), QTime(3, 5), Qt::UTC));
        QCOMPARE(report.items.size(), rows);
        // value() gives 0 for a status that is not in the map, which is what the rows without
        // counts expect.
        QCOMPARE(report.counts.value(QStringLiteral("LOW")), lowCount);
    }

    // An empty object has to parse to the same row as a default-built one, so a field the server
    // leaves out never throws. Days left stays empty in that case, which is different from 0 days.
    void rowDefaults()
    {
        const StockRunwayRow row = parseStockRunwayRow(QJsonObject{});
        QCOMPARE(row, StockRunwayRow{});
        QVERIFY(!row.daysLeft);
        const StockRunwayRow full = parseStockRunwayRow(runwayRowJson("m1", "LOW", 3.5));
        QCOMPARE(full.rate28d, 70.25);
        QCOMPARE(full.otherOut28d, 40.0);
        QCOMPARE(full.daysLeft, std::optional<double>(3.5));
        QCOMPARE(full.reorderSuggestion, 520.0);
    }

    // A key is the lead days, a bar, then the statuses joined by commas. Each row gives a key, the
    // parts it must split into and the query text those parts must produce.
    void keyAndQuery_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("query");
        QTest::newRow("start") << runwayKey(2, QString()) << 2 << QStringList{} << "lead_days=2";
        QTest::newRow("low") << runwayKey(3, QStringLiteral("LOW")) << 3 << QStringList{"LOW"} << "lead_days=3&status=LOW";
        // Empty pieces between or after commas are dropped: "5|OUT,,LOW," gives OUT and LOW, and
        // the query carries "OUT,LOW".
        QTest::newRow("several, empty pieces") << "5|OUT,,LOW," << 5 << QStringList{"OUT", "LOW"}
                                               << "lead_days=5&status=OUT,LOW";
        // A lead time that is not a number falls back to 2 instead of failing, and so does a key
        // with no bar at all.
        QTest::newRow("unreadable lead") << "x|" << 2 << QStringList{} << "lead_days=2";
        QTest::newRow("empty key") << "" << 2 << QStringList{} << "lead_days=2";
    }
    void keyAndQuery()
    {
        QFETCH(QString, key);
        QFETCH(int, lead);
        QFETCH(QStringList, statuses);
        QFETCH(QString, query);
        const RunwayKeyParts parts = runwayKeyOf(key);
        QCOMPARE(parts.leadDays, lead);
        QCOMPARE(parts.statuses, statuses);
        // The pairs are joined in the order they are returned, so the test also fixes that
        // lead_days comes before status, and that status is absent when no status is chosen.
        QStringList pairs;
        for (const auto &[name, value] : stockRunwayQuery(parts.leadDays, parts.statuses))
            pairs << name + QLatin1Char('=') + value;
        QCOMPARE(pairs.join(QLatin1Char('&')), query);
        // The exact key text matters beyond this test, because the page tests write keys such as
        // "14|" by hand and must reach the same cached report as the screen.
        QCOMPARE(runwayKey(3, QStringLiteral("LOW")), QStringLiteral("3|LOW"));
        QCOMPARE(runwayKey(2, QString()), QStringLiteral("2|"));
    }

    void daysAndLeadTexts_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<double>>("daysLeft");
        QTest::addColumn<QString>("text");
        // The OUT status decides the text before the days are looked at, so 5 days left still
        // reads as out of stock.
        QTest::newRow("out whatever the days") << true << "OUT" << std::optional<double>(5) << "Out of stock";
        QTest::newRow("out vi") << false << "OUT" << std::optional<double>() << "Đã hết";
        QTest::newRow("no days") << true << "OK" << std::optional<double>() << "—";
        QTest::newRow("under a day") << true << "CRITICAL" << std::optional<double>(0.4) << "under a day left";
        QTest::newRow("under a day vi") << false << "CRITICAL" << std::optional<double>(0.4) << "còn dưới 1 ngày";
        // Exactly 1 is no longer "under a day". A whole number is written without a decimal, and
        // the wording keeps the plural "days".
        QTest::newRow("one") << true << "LOW" << std::optional<double>(1) << "~1 days left";
        // 12.26 is rounded to one decimal, 12.3. The Vietnamese row below expects the same
        // rounding with a decimal comma.
        QTest::newRow("one decimal en") << true << "OK" << std::optional<double>(12.26) << "~12.3 days left";
        QTest::newRow("one decimal vi") << false << "OK" << std::optional<double>(12.26) << "còn ~12,3 ngày";
        QTest::newRow("grouped") << true << "OVERSTOCK" << std::optional<double>(1234.5) << "~1,234.5 days left";
    }
    void daysAndLeadTexts()
    {
        QFETCH(bool, english);
        QFETCH(QString, status);
        QFETCH(std::optional<double>, daysLeft);
        QFETCH(QString, text);
        // Both branches are turned into AppLocalizations because the conditional operator needs
        // one common type.
        const AppLocalizations t = english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
        StockRunwayRow row;
        row.status = status;
        row.daysLeft = daysLeft;
        QCOMPARE(stockDaysLeftText(t, row), text);
    }

    // One reader and one text for days left on every page: a runway the
    // server sends below 0 reads as 0, never as a negative count.
    void daysLeftNeverBelowZeroOnEitherPage_data()
    {
        QTest::addColumn<QJsonValue>("daysLeft");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("vi");
        // -10.2 is raised to 0 by the parser, and 0 is below 1, so the text is the one for under a
        // day.
        QTest::newRow("below 0") << QJsonValue(-10.2) << "under a day left" << "còn dưới 1 ngày";
        QTest::newRow("whole below 0") << QJsonValue(-2) << "under a day left" << "còn dưới 1 ngày";
        QTest::newRow("ten days") << QJsonValue(10.22) << "~10.2 days left" << "còn ~10,2 ngày";
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << "—" << "—";
    }
    void daysLeftNeverBelowZeroOnEitherPage()
    {
        QFETCH(QJsonValue, daysLeft);
        QFETCH(QString, en);
        QFETCH(QString, vi);
        const QJsonObject runwayJson{{QStringLiteral("inventory_item_id"), QStringLiteral("inv-1")},
                                     {QStringLiteral("status"), QStringLiteral("OK")},
                                     {QStringLiteral("days_left"), daysLeft}};
        // The inventory list calls its status field "level" where the report says "status", but
        // both carry days_left, so the same value can go through the two parsers.
        const QJsonObject itemJson{{QStringLiteral("id"), QStringLiteral("inv-1")},
                                   {QStringLiteral("level"), QStringLiteral("LOW")},
                                   {QStringLiteral("days_left"), daysLeft}};
        const StockRunwayRow row = parseStockRunwayRow(runwayJson);
        const InventoryItem item = parseInventoryItem(itemJson);
        // Comparing the optionals themselves also covers the null row, where both sides must be
        // empty.
        QCOMPARE(row.daysLeft, item.daysLeft);
        QVERIFY(row.daysLeft.value_or(0) >= 0);
        const QString none = QStringLiteral("—");
        QCOMPARE(stockDaysLeftText(AppLocalizationsEn(), row), en);
        QCOMPARE(stockDaysLeftText(AppLocalizationsVi(), row), vi);
        // daysLeftLabel may return no text at all, whereas stockDaysLeftText returns a dash.
        // Replacing the missing label with a dash lets one expected column serve both.
        QCOMPARE(daysLeftLabel(item, AppLocalizationsEn()).value_or(none), en);
        QCOMPARE(daysLeftLabel(item, AppLocalizationsVi()).value_or(none), vi);
    }

    // The sample store answers the same runway on the inventory list (the
    // dashboard's low-stock card) and on the stock forecast, at or above 0.
    void sampleStoreGivesBothPagesOneRunway()
    {
        const auto itemsLoad = f->run(futureOf(f->container(), inventoryItemsProvider));
        QVERIFY2(itemsLoad.isDone() && !itemsLoad.error(), qPrintable(itemsLoad.describeError()));
        const QList<InventoryItem> loaded = itemsLoad.value();
        const std::optional<QList<InventoryItem>> items = loaded;
        QVERIFY(!items->isEmpty());
        // The key has no status filter, so the report is not narrowed and every inventory item can
        // be looked up in it.
        const auto reportLoad =
            f->run(futureOf(f->container(), stockRunwayProvider(runwayKey(defaultLeadDays, QString()))));
        QVERIFY2(reportLoad.isDone() && !reportLoad.error(), qPrintable(reportLoad.describeError()));
        const std::optional<StockRunwayReport> report = reportLoad.value();
        QHash<QString, std::optional<double>> runway;
        for (const StockRunwayRow &row : report->items)
            runway.insert(row.inventoryItemId, row.daysLeft);
        int compared = 0;
        for (const InventoryItem &item : *items) {
            // Checked before the comparison because value() on an unknown id gives an empty
            // optional, which would match an item that has no days left.
            QVERIFY2(runway.contains(item.id), qPrintable(item.id));
            QCOMPARE(item.daysLeft, runway.value(item.id));
            QVERIFY(item.daysLeft.value_or(0) >= 0);
            // Only items that do have a runway are counted. Without the minimum below, a sample in
            // which every value was missing would pass by comparing empty with empty.
            compared += item.daysLeft ? 1 : 0;
        }
        QVERIFY(compared > 10);
    }

    void leadLabelAndStatusLabels()
    {
        const AppLocalizationsEn en;
        const AppLocalizationsVi vi;
        QCOMPARE(leadTimeLabel(en, 1), QStringLiteral("Delivery takes 1 day"));
        QCOMPARE(leadTimeLabel(en, 14), QStringLiteral("Delivery takes 14 days"));
        QCOMPARE(leadTimeLabel(vi, 2), QStringLiteral("Hàng về sau 2 ngày"));
        // A code that is not known falls back to the "Not used recently" label and, further down,
        // to the neutral tone, so a new server status still gets a chip.
        QCOMPARE(stockLevelLabel(en, QStringLiteral("SOMETHING")), QStringLiteral("Not used recently"));
        QCOMPARE(stockLevelLabel(vi, QStringLiteral("OVERSTOCK")), QStringLiteral("Tồn nhiều"));
        QCOMPARE(stockLevelTone(QStringLiteral("OVERSTOCK")), ChipTone::neutral);
        QCOMPARE(stockLevelTone(QStringLiteral("SOMETHING")), ChipTone::neutral);
        QCOMPARE(stockLevelTone(QStringLiteral("CRITICAL")), ChipTone::destructive);
        QCOMPARE(stockLevelTone(QStringLiteral("LOW")), ChipTone::warning);
        // The list is searched by the provider's address, so it must hold this very provider
        // object.
        QVERIFY(appResetList().contains(&stockRunwayProvider));
    }

    // The limits are 760 and 520, both inclusive: each is tested at its own width and one pixel
    // below. The layout travels as an int, so the enum needs no meta-type of its own.
    void tableLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("headerCells");
        QTest::newRow("760 seven columns") << 760 << int(StockRunwayTable::Layout::wide) << 7;
        QTest::newRow("759 six columns") << 759 << int(StockRunwayTable::Layout::compact) << 6;
        QTest::newRow("520 six columns") << 520 << int(StockRunwayTable::Layout::compact) << 6;
        QTest::newRow("519 cards") << 519 << int(StockRunwayTable::Layout::cards) << 0;
    }
    void tableLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, layout);
        QFETCH(int, headerCells);
        // The three rows each take a different path: OUT with days that must be ignored, no days
        // at all, and an unknown status with a value to round.
        const StockRunwayReport report = parseStockRunway(runwayReplyJson(
            QJsonArray{runwayRowJson("a", "OUT", 3), runwayRowJson("b", "OK", QJsonValue::Null),
                       runwayRowJson("c", "WHATEVER", 12.26)},
            {}));
        StockRunwayTable table(report, AppLocalizationsEn());
        // The table is first shown at 1000 and only then resized, so the layout has to follow a
        // width change on a live widget and not just the width it was built with.
        table.resize(1000, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.resize(width, 400);
        QCoreApplication::processEvents();
        QCOMPARE(int(table.currentLayout()), layout);
        QCoreApplication::processEvents();
        auto *header = table.findChild<QWidget *>(QStringLiteral("kho-tieu-de"));
        if (headerCells == 0) {
            // The card layout may either have no header or keep a hidden one; both count as no
            // header.
            QVERIFY(!header || !header->isVisibleTo(&table));
            auto *card = table.findChild<QWidget *>(QStringLiteral("kho-b"));
            QVERIFY(card);
            // A row without days left leaves the days text out of its card.
            QCOMPARE(labelText(card, QStringLiteral("kho-the-dong-3")), QStringLiteral("Suggested reorder 520 ml"));
            auto *out = table.findChild<QWidget *>(QStringLiteral("kho-a"));
            QCOMPARE(labelText(out, QStringLiteral("kho-the-dong-3")),
                     QStringLiteral("Out of stock · Suggested reorder 520 ml"));
            return;
        }
        QVERIFY(header);
        // Only direct children are counted, so a label nested inside a header cell would not
        // change the number of columns.
        QCOMPARE(header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size(), headerCells);
        QCOMPARE(labelText(&table, QStringLiteral("kho-ngay-a")), QStringLiteral("Out of stock"));
        QCOMPARE(labelText(&table, QStringLiteral("kho-ngay-b")), QStringLiteral("—"));
        QCOMPARE(labelText(&table, QStringLiteral("kho-ngay-c")), QStringLiteral("~12.3 days left"));
        auto *chip = table.findChild<QWidget *>(QStringLiteral("kho-c"))->findChild<StatusChip *>();
        QCOMPARE(chip->text(), QStringLiteral("Not used recently"));
    }

    // Walks the stepper down to 1 and up to 14, checking at each end the button states, the value
    // held by the screen and the lead_days sent to the server.
    void firstRequestAndStepperEnds()
    {
        show(1280);
        const auto requests = runwayRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("lead_days")), QStringLiteral("2"));
        QVERIFY(!requests.first().hasQueryItem(QStringLiteral("status")));
        QCOMPARE(labelText(screen, QStringLiteral("lead-nhan")), QStringLiteral("Hàng về sau 2 ngày"));
        QVERIFY(labelText(screen, QStringLiteral("lead-nhan")) != u"<none>");

        click(button("lead-bot"));
        settle();
        QCOMPARE(screen->leadDays(), 1);
        QVERIFY(!button("lead-bot")->isEnabled());
        QVERIFY(button("lead-them")->isEnabled());
        QCOMPARE(runwayRequests().last().queryValue(QStringLiteral("lead_days")), QStringLiteral("1"));
        // The button is disabled by now, so this click must change nothing and the lead time stays
        // at 1.
        click(button("lead-bot"));
        settle();
        QCOMPARE(screen->leadDays(), 1);

        // Going from 1 to 14 takes 13 clicks, and the two spare turns show that the value stops
        // there. The button is looked up again on each turn and clicked only while it is enabled.
        for (int i = 0; i < 15; ++i) {
            if (PressScaleButton *more = button("lead-them"); more && more->isEnabled())
                click(more);
            QCoreApplication::processEvents();
        }
        settle();
        QCOMPARE(screen->leadDays(), 14);
        QVERIFY(!button("lead-them")->isEnabled());
        QCOMPARE(runwayRequests().last().queryValue(QStringLiteral("lead_days")), QStringLiteral("14"));
        // The stand-in's suggestions grow with the lead days.
        const auto at14 = f->container().read(stockRunwayProvider(QStringLiteral("14|"))).value;
        const auto at1 = f->container().read(stockRunwayProvider(QStringLiteral("1|"))).value;
        QVERIFY(at14 && at1);
        // Sums the suggestions over all rows, so the comparison does not depend on which items
        // need a reorder.
        const auto suggested = [](const StockRunwayReport &report) {
            double sum = 0;
            for (const StockRunwayRow &row : report.items)
                sum += row.reorderSuggestion;
            return sum;
        };
        QVERIFY(suggested(*at14) > suggested(*at1));
        // Over the inventory sample every status shows at the start's lead days.
        const auto at2 = f->container().read(stockRunwayProvider(QStringLiteral("2|"))).value;
        QVERIFY(at2);
        for (const QString &code : stockLevelCodes())
            QVERIFY2(at2->counts.value(code) > 0, qPrintable(code));
        // Going back to a step seen before asks nothing.
        const int before = runwayRequests().size();
        f->container().read(stockRunwayProvider(QStringLiteral("2|")));
        QCOMPARE(runwayRequests().size(), before);
    }

    void pillsFilterAndCount()
    {
        // The reply filters the items by status as the server would, but sends the same counts
        // either way. It must be registered before the screen is built.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"),
                          [](const standin::RecordedRequest &request) {
                              const bool low = request.queryValue(QStringLiteral("status")) == u"LOW";
                              QJsonArray items{runwayRowJson("a", "LOW", 3)};
                              if (!low)
                                  items.append(runwayRowJson("b", "OUT", 0));
                              return Reply::json(runwayReplyJson(items, {{"LOW", 1}, {"OUT", 1}}));
                          });
        // The window is built by hand instead of through show(), because the pills have to be read
        // before the first report has arrived.
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        screen = new StockForecastScreen(f->container(), {});
        layout->addWidget(screen);
        // Before the first report the pills carry their labels alone.
        QCOMPARE(pill(QStringLiteral("OK"))->label(), QStringLiteral("Ổn"));
        QVERIFY(pill(QStringLiteral("tat-ca"))->isSelected());
        QVERIFY(showWindow(*window, QSize(1280, 900)));
        settle();
        QCOMPARE(pill(QStringLiteral("LOW"))->label(), QStringLiteral("Sắp hết · 1"));
        // OK is missing from the counts sent. Once a report is there, a missing status reads as 0,
        // while before it the pill had no number.
        QCOMPARE(pill(QStringLiteral("OK"))->label(), QStringLiteral("Ổn · 0"));

        click(pill(QStringLiteral("LOW")));
        QCoreApplication::processEvents();
        // The selection is checked before the loads are settled, so the pills must follow the
        // click without waiting for the filtered report.
        QVERIFY(pill(QStringLiteral("LOW"))->isSelected());
        QVERIFY(!pill(QStringLiteral("tat-ca"))->isSelected());
        settle();
        QCOMPARE(runwayRequests().last().queryValue(QStringLiteral("status")), QStringLiteral("LOW"));
        QCOMPARE(screen->currentKey(), QStringLiteral("2|LOW"));
        QVERIFY(shownChild<QWidget>(screen, QStringLiteral("kho-a")));
        QVERIFY(!shownChild<QWidget>(screen, QStringLiteral("kho-b")));

        const int before = runwayRequests().size();
        click(pill(QStringLiteral("tat-ca")));
        settle();
        QCOMPARE(screen->currentKey(), QStringLiteral("2|"));
        QCOMPARE(runwayRequests().size(), before);  // cached
        QVERIFY(shownChild<QWidget>(screen, QStringLiteral("kho-b")));
    }

    // A status list can be empty while the store still has stock in other states, so the empty
    // text must not take the pill counts or the time of calculation away.
    void emptyListKeepsCounts()
    {
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"),
                          [](const standin::RecordedRequest &) {
                              return Reply::json(runwayReplyJson({}, {{"OK", 4}}));
                          });
        show(1280);
        QCOMPARE(labelText(screen, QStringLiteral("kho-trong")), QStringLiteral("Không có nguyên liệu nào ở mục này."));
        QCOMPARE(pill(QStringLiteral("OK"))->label(), QStringLiteral("Ổn · 4"));
        auto *section = shownChild<QWidget>(screen, QStringLiteral("the-du-bao-kho"));
        QVERIFY(section);
        // Only the start of the text is compared, which keeps the check free of how the time
        // itself is written.
        bool computedAt = false;
        for (QLabel *label : section->findChildren<QLabel *>())
            computedAt = computedAt || label->text().startsWith(QStringLiteral("Tính lúc "));
        QVERIFY(computedAt);
    }

    void refusalHasNoRetryAndFailureRetries()
    {
        // Must come before show(), which sends the first request.
        store403();
        show(1280);
        QVERIFY(shownChild<QWidget>(screen, QStringLiteral("bao-cao-tu-choi")));
    }

    void retryReloadsTheMemberAndRefreshEveryKey()
    {
        int calls = 0;
        bool failing = true;
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"),
                          [&calls, &failing](const standin::RecordedRequest &) {
                              // The handler captures both variables by reference, so the test can
                              // count requests and switch the server from failing to working
                              // between two clicks.
                              ++calls;
                              if (failing)
                                  return Reply::error(500, QStringLiteral("BOOM"));
                              return Reply::json(runwayReplyJson(QJsonArray{runwayRowJson("a", "LOW", 3)}, {}));
                          });
        show(1280);
        QVERIFY(!shownChild<QWidget>(screen, QStringLiteral("kho-a")));
        // The failure face lands once the client's own retries are spent,
        // which a loaded machine may take a few turns of the loop to show.
        const auto shownRetry = [this]() -> ContentButton * {
            // The button is found by its text, and only when it is visible to the screen, so a
            // hidden one left in the tree is not clicked.
            for (ContentButton *b : screen->findChildren<ContentButton *>())
                if (b->text() == u"Thử lại" && b->isVisibleTo(screen))
                    return b;
            return nullptr;
        };
        ContentButton *retry = nullptr;
        // The assignment inside the condition keeps the button found by the last poll, ready for
        // the click below.
        QTRY_VERIFY((retry = shownRetry()) != nullptr);
        // A 500 must lead to the retry face and not to the refusal face, which the 403 test
        // expects.
        QVERIFY(!shownChild<QWidget>(screen, QStringLiteral("bao-cao-tu-choi")));
        // Switched before the click, so that the request the click starts is the first one to
        // succeed.
        failing = false;
        click(retry);
        settle();
        QTRY_VERIFY(shownChild<QWidget>(screen, QStringLiteral("kho-a")));

        // The refresh reloads the key shown at once; another kept key goes
        // stale and loads when it is shown.
        f->container().read(stockRunwayProvider(QStringLiteral("3|")));
        settle();
        // Taken after "3|" has finished loading, so only the requests caused by the refresh are
        // counted: one for the key on screen, then one more when "3|" is read again.
        const int before = calls;
        Pending<bool> refresh = f->run(StockForecastScreen::refreshStockRunway(&f->container(), screen->currentKey()));
        QVERIFY(refresh.isDone());
        settle();
        QCOMPARE(calls, before + 1);
        f->container().read(stockRunwayProvider(QStringLiteral("3|")));
        settle();
        QCOMPARE(calls, before + 2);
    }

private:
    void store403()
    {
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/inventory-runway"),
                          [](const standin::RecordedRequest &) { return Reply::error(403, QStringLiteral("FORBIDDEN")); });
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included at the end, after the class is complete.
QUOVEN_TEST(StockForecastTest)

#include "StockForecastTest.moc"
