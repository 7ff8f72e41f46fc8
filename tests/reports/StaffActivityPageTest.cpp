/*
 * Drives the staff activity page with mouse clicks, key presses and window sizes, and checks the
 * rows, filters, notices and dialogs that result. Helpers write the server's JSON as raw bytes,
 * and the single handler set up before each test answers from a body and a status held in the test
 * object, so a test alters the next load by changing those. A test shows the page, lets the loads
 * settle and then takes the log view from the page. The view has to be fetched again after a
 * reload, because a reload can replace it. Two small providers take the place of the shell's
 * search state.
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "reports/ActivityDescriptions.h"
#include "reports/StaffActivityProviders.h"
#include "reports/ui/ActivityCapNotice.h"
#include "reports/ui/ActivityDetailDialog.h"
#include "reports/ui/ActivityLogList.h"
#include "reports/ui/StaffActivityLogView.h"
#include "reports/ui/StaffActivityPage.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/PageRefresh.h"
#include "ui/ReportsSectionBar.h"
#include "ui/SearchField.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// The store id has to match the one init() signs in with, or the page's requests miss the handler.
const QString activityTestPath = QStringLiteral("/stores/s-1/staff-activities");

// Stand-ins for the shell's search box and page-search flag.
const StateProvider<QString> activityTestSearch("activityTestSearch", [](Ref &) { return QString(); });
// Starts as false, so the wide search test can tell that it was the page that switched it on.
const StateProvider<bool> activityTestSearchActive("activityTestSearchActive", [](Ref &) { return false; });

// One activity object as the server writes it; `metadata` is written as is,
// so its keys keep the order given.
QByteArray activityJson(const char *action, const char *type, const QString &name, const QString &staff,
                        const char *at, const QByteArray &metadata = "{}")
{
    // The texts are joined in without escaping, so a name with a quote or a backslash in it would
    // break the JSON. The metadata has to be a complete JSON object.
    return QByteArray("{\"action\":\"") + action + "\",\"resource_type\":\"" + type + "\",\"resource_name\":\""
        + name.toUtf8() + "\",\"staff_name\":\"" + staff.toUtf8() + "\",\"created_at\":\"" + at
        + "\",\"metadata\":" + metadata + '}';
}

// Joins ready-made objects into the reply body. An empty list gives "activities":[] and the
// truncated flag is set on its own, whatever the number of entries.
QByteArray activityReply(const QList<QByteArray> &activities, bool truncated = false)
{
    QByteArray body = "{\"activities\":[";
    for (qsizetype i = 0; i < activities.size(); ++i) {
        // The comma goes before each entry but the first, so one entry or none leaves no stray
        // comma.
        if (i)
            body += ',';
        body += activities.at(i);
    }
    return body + "],\"truncated\":" + (truncated ? "true" : "false") + '}';
}

// A small day: two staff, all four kinds, a table order with a "#".
QList<QByteArray> sampleDay()
{
    // Newest first, and the tests count on this order and on who did what: Nguyễn Thu has entries
    // 0 and 2, Trần Minh has 1, 3 and 4. The two ORDER entries are 0 and 4. The clock-in has an
    // empty resource name on purpose.
    return {
        activityJson("CANCEL_ORDER", "ORDER", QStringLiteral("Đơn #1042"), QString::fromUtf8("Nguyễn Thu"),
                     "2026-05-02T02:15:00Z", R"({"reason":"Khách đổi ý","amount":120000})"),
        activityJson("UPDATE_MENU_ITEM", "MENU_ITEM", QString::fromUtf8("Cà phê sữa"), QString::fromUtf8("Trần Minh"),
                     "2026-05-02T02:10:00Z", R"({"price":30000})"),
        activityJson("IMPORT_STOCK", "INVENTORY_ITEM", QString::fromUtf8("Sữa đặc"), QString::fromUtf8("Nguyễn Thu"),
                     "2026-05-02T01:40:00Z", R"({"quantity":12})"),
        activityJson("CLOCK_IN", "ATTENDANCE", QString(), QString::fromUtf8("Trần Minh"), "2026-05-02T01:00:00Z"),
        activityJson("CONFIRM_PAYMENT", "ORDER", QStringLiteral("Đơn #1040"), QString::fromUtf8("Trần Minh"),
                     "2026-05-02T00:50:00Z", R"({"method":"CASH"})"),
    };
}

// Turns activities into short names that can be compared. One without a resource name is listed by
// its action, so the clock-in appears as "CLOCK_IN".
QStringList resourceNamesOf(const QList<StaffActivity> &activities)
{
    QStringList names;
    for (const StaffActivity &activity : activities)
        names << (activity.resourceName.isEmpty() ? activity.action : activity.resourceName);
    return names;
}

}  // namespace

// The activity log page against the stand-in, driven by real events: the
// first load on the PC's today, the filters, the narrow and wide search, the
// cap notice, the detail dialog, the empty and failed faces and a failed
// reload over kept rows.
class StaffActivityPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Sent as it stands on each request. Kept as bytes because a QJsonObject would sort the
    // metadata keys, and the detail dialog test depends on their order.
    QByteArray replyBody;
    // Anything but 0 is sent as an error status in place of replyBody.
    int failStatus = 0;

    QList<standin::RecordedRequest> sent() const { return f->server.requestsTo(QStringLiteral("GET"), activityTestPath); }
    // The settings hold pointers to the two providers above, which are globals and so outlive the
    // page. The window owns the page, and goes at the end of the test, before cleanup() drops the
    // container.
    StaffActivityPage *makePage(QWidget &window)
    {
        StaffActivityPage::Settings settings;
        settings.searchText = &activityTestSearch;
        settings.pageSearchActive = &activityTestSearchActive;
        auto *page = new StaffActivityPage(*f->container, std::move(settings), &window);
        auto *layout = new QVBoxLayout(&window);
        // Without margins the page is as wide as the window, so the window sizes in the tests are
        // the widths by which the page turns narrow or wide.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        return page;
    }
    void settleLoads() { QVERIFY(stepClock(*f, 10)); }
    // Collects the text line of each row in the list, whether it is scrolled into view or not.
    static QStringList rowTexts(StaffActivityLogView *log)
    {
        QStringList texts;
        for (int i = 0; i < log->list()->rowCount(); ++i)
            texts << log->list()->lineAt(i);
        return texts;
    }
    static void clickRow(StaffActivityLogView *log, int index)
    {
        // The press goes to the viewport at the middle of the row's rectangle, so the row has to
        // be scrolled into view first.
        QTest::mouseClick(log->list()->viewport(), Qt::LeftButton, {}, log->list()->rowRect(index).center());
    }
    static void typeInto(SearchField *field, const QString &text)
    {
        // The keys go to the line edit inside the search field, and are added to whatever text it
        // already holds.
        auto *edit = field->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // 00:30 on 2 May on this PC (UTC+7 in tests), still 1 May in UTC.
        f->clock.setNow(QDateTime(QDate(2026, 5, 1), QTime(17, 30), Qt::UTC));
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        f->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        // Every test starts with the sample day and no error. Tests that need another reply change
        // these before the page loads.
        replyBody = activityReply(sampleDay());
        failStatus = 0;
        // The handler reads both fields when a request arrives, so a change made between two loads
        // shows in the second one without registering a new handler.
        f->server.on(QStringLiteral("GET"), activityTestPath, [this](const standin::RecordedRequest &) {
            if (failStatus)
                return Reply::error(failStatus, QStringLiteral("INTERNAL"));
            return Reply::raw(replyBody, "application/json");
        });
    }
    void cleanup()
    {
        // Some tests end with the detail dialog still open. Dialogs are removed first, while the
        // fixture is still there, and the event loop runs last to finish what the teardown posted.
        deleteDialogRoutes();
        f.reset();
        QCoreApplication::processEvents();
    }

    void opensOnTheLocalTodayWithTimesOfTheDay()
    {
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        QCOMPARE(page->from(), QStringLiteral("2026-05-02"));
        QCOMPARE(page->to(), QStringLiteral("2026-05-02"));
        // One load on opening, with both dates set to the local day, although the UTC date is
        // still the day before.
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().at(0).queryValue(QStringLiteral("from")), QStringLiteral("2026-05-02"));
        QCOMPARE(sent().at(0).queryValue(QStringLiteral("to")), QStringLiteral("2026-05-02"));
        auto *bar = page->findChild<ReportsSectionBar *>();
        QVERIFY(bar);
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        const QStringList texts = rowTexts(log);
        QCOMPARE(texts.size(), 5);
        // 02:15 UTC is 09:15 at UTC+7. The row joins time, staff, action and resource, then the
        // metadata with its labels, where 120000 becomes 120.000đ.
        QCOMPARE(texts.at(0), QString::fromUtf8("09:15 · Nguyễn Thu huỷ đơn Đơn #1042 · Lý do: Khách đổi ý • Số tiền: 120.000đ"));
        // The clock-in at 01:00 UTC, the entry with no resource name, still gets a row with its
        // time.
        QVERIFY2(texts.at(3).startsWith(QStringLiteral("08:00 · ")), qPrintable(texts.at(3)));

        // With more than one day in the range a time alone would be unclear, so the rows now begin
        // with the date: 02/05 09:15.
        page->setRange(QStringLiteral("2026-05-01"), QStringLiteral("2026-05-02"));
        settleLoads();
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent().at(1).queryValue(QStringLiteral("from")), QStringLiteral("2026-05-01"));
        // The earlier pointer may belong to a view that the reload replaced, so the view is
        // fetched again before use.
        log = page->logView();
        QVERIFY(log);
        QVERIFY2(rowTexts(log).at(0).startsWith(QStringLiteral("02/05 09:15 · ")), qPrintable(rowTexts(log).at(0)));
    }

    void kindPillsFilterAndKeepTheirChoice()
    {
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QList<ChoicePill *> pills = log->kindPills();
        // "All" comes first, then the four kinds. The tests use index 1 for orders, 3 for stock
        // and 4 for people.
        QCOMPARE(pills.size(), 5);
        QCOMPARE(pills.at(0)->label(), QString::fromUtf8("Tất cả"));
        QVERIFY(pills.at(0)->isSelected());
        click(pills.at(1));  // orders
        // The kind goes by the resource type: a cancelled order and a confirmed payment are both
        // orders. The rows keep the order of the reply.
        QCOMPARE(resourceNamesOf(log->shownActivities()), (QStringList{QStringLiteral("Đơn #1042"), QStringLiteral("Đơn #1040")}));
        // The pills are asked for again after each click, so the test does not hold on to widgets
        // that the click may have rebuilt. A second click on the chosen kind does not clear it.
        click(log->kindPills().at(1));  // the same kind again keeps it
        QVERIFY(log->kindPills().at(1)->isSelected());
        QCOMPARE(log->shownActivities().size(), 2);
        click(log->kindPills().at(4));  // people
        QCOMPARE(resourceNamesOf(log->shownActivities()), QStringList{QStringLiteral("CLOCK_IN")});
        QVERIFY(!log->kindPills().at(1)->isSelected());
        click(log->kindPills().at(0));
        QCOMPARE(log->shownActivities().size(), 5);
        // "All" is kept as no kind at all, not as a fifth kind.
        QVERIFY(!page->choices().kind);
    }

    void staffSelectFiltersAndSurvivesAReload()
    {
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QComboBox *combo = log->staffSelect()->comboBox();
        // One entry for all staff and one for each of the two names, although those names occur
        // five times in the reply.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString::fromUtf8("Tất cả nhân viên"));
        QCOMPARE(combo->itemText(1), QString::fromUtf8("Nguyễn Thu"));
        QCOMPARE(log->staffSelect()->width(), 220);
        combo->setFocus();
        // One press of Down on the focused box moves from "all staff" to the first name, Nguyễn
        // Thu, and applies the filter at once.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(resourceNamesOf(log->shownActivities()),
                 (QStringList{QStringLiteral("Đơn #1042"), QString::fromUtf8("Sữa đặc")}));

        // A reload keeps the choice.
        f->container->invalidate(staffActivityLogProvider(activityRangeKey(page->from(), page->to())));
        // Drops the last entry, which is Trần Minh's. Both of Nguyễn Thu's stay, so the filter
        // must still give two rows after the reload.
        replyBody = activityReply(sampleDay().mid(0, 4));
        settleLoads();
        QCOMPARE(sent().size(), 2);
        log = page->logView();
        QVERIFY(log);
        // The choice is held by the page, and the view fetched after the reload shows it in its
        // select box.
        QCOMPARE(page->choices().staffName, QString::fromUtf8("Nguyễn Thu"));
        QCOMPARE(log->shownActivities().size(), 2);
        QCOMPARE(log->staffSelect()->selected().toString(), QString::fromUtf8("Nguyễn Thu"));
    }

    void narrowPageSearchesWithItsOwnField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Each row names one thing the search must match: order numbers with or without "#", text
        // without accents or in capitals, staff names, and the action's label, since "nhap kho" is
        // in none of the raw data. "SUA DAC" must find Sữa đặc but not Cà phê sữa, so matching
        // "sua" is not enough.
        QTest::newRow("number with #") << "#1042" << QStringList{QStringLiteral("Đơn #1042")};
        QTest::newRow("number alone") << "1040" << QStringList{QStringLiteral("Đơn #1040")};
        QTest::newRow("no accents, capitals") << "SUA DAC" << QStringList{QString::fromUtf8("Sữa đặc")};
        QTest::newRow("staff name") << "tran" << QStringList{QString::fromUtf8("Cà phê sữa"), QStringLiteral("CLOCK_IN"),
                                                              QStringLiteral("Đơn #1040")};
        QTest::newRow("action label") << "nhap kho" << QStringList{QString::fromUtf8("Sữa đặc")};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void narrowPageSearchesWithItsOwnField()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QWidget window;
        StaffActivityPage *page = makePage(window);
        // 480 is narrow, so the page shows its own search field.
        QVERIFY(showWindow(window, {480, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QVERIFY(log->isNarrow());
        QVERIFY(log->searchField()->isVisible());
        QCOMPARE(log->searchField()->findChild<QLineEdit *>()->placeholderText(), QString::fromUtf8("Tìm theo đối tượng..."));
        // The shell's text does not count on a narrow page.
        f->container->notifier(activityTestSearch).set(QStringLiteral("zzz"));
        // "zzz" matches nothing, so five rows prove that the shell's text was left out. It stays
        // set while the page's own field is used below.
        QCOMPARE(log->shownActivities().size(), 5);
        typeInto(log->searchField(), typed);
        QCOMPARE(resourceNamesOf(log->shownActivities()), shown);
        // The empty face and the list take each other's place: exactly one of them is visible.
        QCOMPARE(log->emptyState()->isVisible(), shown.isEmpty());
        QCOMPARE(log->list()->isVisible(), !shown.isEmpty());
        if (shown.isEmpty())
            QCOMPARE(log->emptyState()->messageLabel()->text(), QString::fromUtf8("Không có hoạt động"));
    }

    void widePageSearchesWithTheShellBox()
    {
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1000, 800}));
        settleLoads();
        // The provider starts as false, so the page itself has switched the shell's search on.
        QVERIFY(f->container->read(activityTestSearchActive));
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QVERIFY(!log->isNarrow());
        QVERIFY(!log->searchField()->isVisible());
        // The spaces around the number must not count, so one row is left.
        f->container->notifier(activityTestSearch).set(QStringLiteral("  #1042 "));
        QCOMPARE(resourceNamesOf(log->shownActivities()), QStringList{QStringLiteral("Đơn #1042")});
        // Narrowing the window hands the search to the page's own field.
        window.resize(500, 800);
        QTRY_VERIFY_WITH_TIMEOUT(log->isNarrow(), settleTimeoutMs);
        QVERIFY(log->searchField()->isVisible());
        // The page's own field is still empty, so all five rows come back even though the shell's
        // text is still set.
        QCOMPARE(log->shownActivities().size(), 5);
        // Back at the wide size the shell's text applies again without being typed anew, leaving
        // one row.
        window.resize(1000, 800);
        QTRY_COMPARE_WITH_TIMEOUT(log->shownActivities().size(), 1, settleTimeoutMs);

        // Leaving the page switches the shell's search back on.
        f->container->notifier(activityTestSearchActive).set(false);
        // Deleting a child takes it out of its window, so the window will not delete it again. The
        // log pointer must not be used from here on.
        delete page;
        QVERIFY(f->container->read(activityTestSearchActive));
    }

    void capNoticeOnACutReply_data()
    {
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("filtered");
        // The notice follows the truncated flag and not the number of rows: a whole reply of 500
        // shows none, and a cut one keeps it when a filter leaves 250.
        QTest::newRow("cut") << true << false;
        QTest::newRow("cut, filtered to fewer rows") << true << true;
        QTest::newRow("whole") << false << false;
    }
    void capNoticeOnACutReply()
    {
        QFETCH(bool, truncated);
        QFETCH(bool, filtered);
        QList<QByteArray> many;
        // Odd numbers are cancelled orders and even ones are stock imports, so each kind has 250
        // entries.
        for (int i = 0; i < 500; ++i)
            many << activityJson(i % 2 ? "CANCEL_ORDER" : "IMPORT_STOCK", i % 2 ? "ORDER" : "INVENTORY_ITEM",
                                 QStringLiteral("R%1").arg(i), QStringLiteral("A"), "2026-05-02T02:15:00Z");
        replyBody = activityReply(many, truncated);
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        // Index 3 is the stock pill, which keeps the even numbers.
        if (filtered)
            click(log->kindPills().at(3));
        QCOMPARE(log->shownActivities().size(), filtered ? 250 : 500);
        QCOMPARE(bool(log->capNotice()), truncated);
        if (truncated) {
            QVERIFY(log->capNotice()->isVisible());
            QCOMPARE(log->capNotice()->text(),
                     QString::fromUtf8("Chỉ hiện 500 hoạt động gần nhất. Thu hẹp khoảng ngày để xem đủ."));
        }
        // The last row can be scrolled to and opened.
        const int last = log->list()->rowCount() - 1;
        // The click needs a point inside the viewport, and the last of hundreds of rows is far
        // below it until the list is scrolled.
        log->list()->scrollToRow(last);
        clickRow(log, last);
        QTRY_VERIFY(inOpenDialogs<ActivityDetailDialog>(QStringLiteral("activity-detail")));
        // Dialog row 3 is the resource name. Unfiltered the last entry is R499; with stock alone
        // it is R498, which shows that the click maps to the filtered list.
        QCOMPARE(inOpenDialogs<ActivityDetailDialog>(QStringLiteral("activity-detail"))->rows().at(3).second,
                 filtered ? QStringLiteral("R498") : QStringLiteral("R499"));
    }

    void rowOpensEveryRecordedFieldInItsOrder()
    {
        // The metadata keys are deliberately not in alphabetical order: sorted, amount would come
        // first. The seconds in the time are there for the dialog, which shows them.
        replyBody = activityReply({activityJson(
            "UPDATE_STORE_SETTINGS", "STORE", QString::fromUtf8("Quán Mây"), QString::fromUtf8("Nguyễn Thu"),
            "2026-05-02T02:15:07Z", R"({"reason":"Đổi nhà cung cấp","api_key":"sk-live-123","amount":5000})")});
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        // The list line must not show the key's value either, not just the dialog.
        QVERIFY(!rowTexts(log).at(0).contains(QStringLiteral("sk-live-123")));
        clickRow(log, 0);
        QTRY_VERIFY(inOpenDialogs<ActivityDetailDialog>(QStringLiteral("activity-detail")));
        QVERIFY(openDialogShows(QString::fromUtf8("Chi tiết hoạt động")));
        const auto rows = inOpenDialogs<ActivityDetailDialog>(QStringLiteral("activity-detail"))->rows();
        QStringList labels;
        for (const auto &[label, value] : rows)
            labels << label;
        // Four fixed rows come first, then the metadata in the order it was sent. The label for
        // the key comes from the same function the app offers, so its wording is not fixed here.
        QCOMPARE(labels, (QStringList{QString::fromUtf8("Tên nhân viên"), QString::fromUtf8("Thời gian"),
                                      QString::fromUtf8("Loại đối tượng"), QString::fromUtf8("Đối tượng"),
                                      QString::fromUtf8("Lý do"), metadataKeyLabel(QStringLiteral("api_key"), QStringLiteral("vi")),
                                      QString::fromUtf8("Số tiền")}));
        QCOMPARE(rows.at(0).second, QString::fromUtf8("Nguyễn Thu"));
        // 02:15:07 UTC becomes 09:15:07 local time, with seconds and the full date, unlike the
        // rows of the list.
        QCOMPARE(rows.at(1).second, QStringLiteral("09:15:07 02/05/2026"));
        QCOMPARE(rows.at(3).second, QString::fromUtf8("Quán Mây"));
        QCOMPARE(rows.at(4).second, QString::fromUtf8("Đổi nhà cung cấp"));
        // For this field the dialog says only that it was changed and leaves out the value.
        QCOMPARE(rows.at(5).second, QString::fromUtf8("(đã đổi)"));
        // Looks through the dialog's labels as well as rows(), so the value cannot turn up in some
        // other text.
        for (QLabel *label : inOpenDialogs<ActivityDetailDialog>(QStringLiteral("activity-detail"))->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(QStringLiteral("sk-live")));
        auto *close = inOpenDialogs<SecondaryButton>(QStringLiteral("activity-detail-close"));
        QVERIFY(close);
        QCOMPARE(close->text(), QString::fromUtf8("Đóng"));
        click(close);
        // Closing may take a few turns of the event loop, so the check retries until no dialog
        // route is left.
        QTRY_VERIFY(openDialogRoutes().isEmpty());
    }

    void emptyRangeShowsNoActivity()
    {
        // An empty range is a successful load: the view exists and shows its empty face, with no
        // list and no cap notice.
        replyBody = activityReply({});
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QVERIFY(log->emptyState()->isVisible());
        QVERIFY(!log->list()->isVisible());
        QVERIFY(!log->capNotice());
    }

    void withoutAStoreNoActivityAndNoRequest()
    {
        // Signs in again over init()'s owner, this time without a store id. It comes before the
        // page is made, so the page never starts with a store.
        f->signIn(owner(QStringLiteral("u-1"), QString()));
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        // With no store there is no path to ask, yet the page still builds a view with the empty
        // face instead of loading for ever or failing.
        QVERIFY(sent().isEmpty());
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QVERIFY(log->emptyState()->isVisible());
    }

    void failureRetriesTheRequest()
    {
        // Set before the first load, so there are no earlier rows to fall back on and the page
        // shows an error in place of the log view.
        failStatus = 500;
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        QVERIFY(!page->logView());
        QVERIFY(page->findChild<QLabel *>() != nullptr);
        bool saysFailed = false;
        // findChildren also returns hidden labels, so visibility is checked along with the text.
        // The button search below does the same.
        for (QLabel *label : page->findChildren<QLabel *>())
            saysFailed = saysFailed || (label->isVisible() && label->text() == QString::fromUtf8("Đã có lỗi xảy ra"));
        QVERIFY(saysFailed);
        ContentButton *retry = nullptr;
        for (ContentButton *button : page->findChildren<ContentButton *>())
            if (button->isVisible() && button->text() == QString::fromUtf8("Thử lại"))
                retry = button;
        QVERIFY(retry);
        // The number sent so far is measured and not assumed; the test is about the click adding
        // exactly one.
        const qsizetype before = sent().size();
        // The server has to answer normally before the click, because the retry sends its request
        // from there.
        failStatus = 0;
        click(retry);
        settleLoads();
        QCOMPARE(sent().size(), before + 1);
        QVERIFY(page->logView());
        QCOMPARE(page->logView()->shownActivities().size(), 5);
    }

    void failedReloadKeepsTheRowsWithANote()
    {
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        QVERIFY(page->logView());
        QVERIFY(!page->logView()->reloadNote()->isVisible());
        // The error comes only after a good load. The page then keeps the five rows it has and
        // shows a note above replacing them, unlike a failed first load, which has no log view.
        failStatus = 503;
        f->container->invalidate(staffActivityLogProvider(activityRangeKey(page->from(), page->to())));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QCOMPARE(log->shownActivities().size(), 5);
        QVERIFY(log->reloadNote()->isVisible());
        QCOMPARE(log->reloadNote()->text(), QString::fromUtf8("Mất kết nối. Đang thử lại…"));
    }

    void aReloadKeepsTheReadersPlace()
    {
        QList<QByteArray> many;
        // Eighty rows are more than the window can show, so there is something to scroll.
        for (int i = 0; i < 80; ++i)
            many << activityJson("CANCEL_ORDER", "ORDER", QStringLiteral("R%1").arg(i), QStringLiteral("A"),
                                 "2026-05-02T02:15:00Z");
        replyBody = activityReply(many);
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        log->list()->scrollToRow(60);
        // Kept as a number, because the view it was read from is replaced by the reload.
        const int offset = log->list()->scrollOffset();
        QVERIFY(offset > 0);
        // A new activity arrives with a live refresh: the list is rebuilt
        // where it was read.
        many.prepend(activityJson("CONFIRM_PAYMENT", "ORDER", QStringLiteral("New"), QStringLiteral("A"),
                                  "2026-05-02T02:20:00Z"));
        replyBody = activityReply(many);
        f->container->invalidate(staffActivityLogProvider(activityRangeKey(page->from(), page->to())));
        settleLoads();
        StaffActivityLogView *reloaded = page->logView();
        QVERIFY(reloaded);
        // A different view object proves that the place was carried over and did not just stay in
        // an untouched list.
        QVERIFY(reloaded != log);
        QCOMPARE(reloaded->shownActivities().size(), 81);
        // What is kept is the scroll offset, even though the list is now one row longer at the
        // top.
        QCOMPARE(reloaded->list()->verticalScrollBar()->value(), offset);
    }

    void englishTexts()
    {
        // The language is changed and settled before the page is made, so the page is built with
        // English texts from the start. The narrow size is used because the page's own search
        // field shows there.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        QWidget window;
        StaffActivityPage *page = makePage(window);
        QVERIFY(showWindow(window, {480, 800}));
        settleLoads();
        StaffActivityLogView *log = page->logView();
        QVERIFY(log);
        QCOMPARE(log->kindPills().at(0)->label(), QStringLiteral("All"));
        QCOMPARE(log->kindPills().at(4)->label(), QStringLiteral("People"));
        QCOMPARE(log->staffSelect()->comboBox()->itemText(0), QStringLiteral("All staff"));
        QCOMPARE(log->searchField()->findChild<QLineEdit *>()->placeholderText(), QStringLiteral("Search by resource..."));
        // Only the app's own words are translated. Names from the server stay as sent, and the
        // price keeps the form 30.000đ.
        QCOMPARE(rowTexts(log).at(1), QString::fromUtf8("09:10 · Trần Minh updated menu item Cà phê sữa · Price: 30.000đ"));
    }
};

QUOVEN_TEST(StaffActivityPageTest)
#include "StaffActivityPageTest.moc"
