/*
 * Drives the attendance page as a user would and checks two sides of it: the widgets it shows,
 * found by object name, and the requests the test server recorded. init() builds a network
 * fixture, a sample store over its server and one seeded week. A test then signs in and, in most
 * cases, calls open() to put the page in a window of a chosen width. Answers arrive
 * asynchronously, so a test reads a request count before it acts and then waits for that count to
 * grow. The dates hang on the current day, while a few tests pin the clock or the process time
 * zone.
 */
#include "attendance/AttendanceHistory.h"
#include "attendance/AttendanceWeek.h"
#include "attendance/ClockOutClaims.h"
#include "attendance/Timesheet.h"
#include "attendance/ui/AttendanceHubScreen.h"
#include "core/session/SessionHolder.h"
#include "core/upload/InvalidArgument.h"
#include "staff/HrRepository.h"
#include "attendance/ui/AttendanceWeekGrid.h"
#include "attendance/ui/ShiftHistoryList.h"
#include "attendance/ui/ShiftHistoryView.h"
#include "attendance/ui/WeekDayCells.h"
#include "core/enums/EnumText.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/refresh/RefreshHub.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleClaimsArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppTextField.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/EmptyState.h"
#include "ui/PageRefresh.h"
#include "ui/SearchField.h"
#include "ui/TextLinkButton.h"
#include "ui/dates/StoreTime.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolTip>
#include <QVBoxLayout>
#include <ctime>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Takes the place of the shell's search box: the page reads this provider and the tests write to
// it through its notifier. It lives at namespace scope because open() hands the page its address,
// which has to outlive the page.
const StateProvider<QString> testSearchText("attendanceTestSearch", [](Ref &) { return QString(); });

// A worked shift of the sample store's history, in the store's zone.
QJsonObject hubShiftJson(const QString &id, const QString &staffId, const QString &name, const QDate &day, int inHour,
                      int outHour)
{
    // Hours are wall-clock hours of the store and are converted to UTC only when written. With a
    // store at UTC+7, an inHour of 7 is sent as 00:00Z of the same day, and hours 7 to 11 give 240
    // minutes worked.
    const QDateTime in(day, QTime(inHour, 0), storeTimeZone());
    QJsonObject row{{QStringLiteral("id"), id},
                    {QStringLiteral("staff_id"), staffId},
                    {QStringLiteral("staff_name"), name},
                    {QStringLiteral("work_date"), formatQueryDate(day)},
                    {QStringLiteral("clock_in_at"), in.toUTC().toString(Qt::ISODate)},
                    {QStringLiteral("minutes_worked"), (outHour - inHour) * 60}};
    // An outHour of 0 leaves clock_out_at out of the row altogether.
    if (outHour > 0)
        row.insert(QStringLiteral("clock_out_at"), QDateTime(day, QTime(outHour, 0), storeTimeZone()).toUTC().toString(Qt::ISODate));
    return row;
}

// Takes the row by value and returns the changed copy, so calls can be nested to set several keys
// and the row passed in stays as it was. Inserting a key that is already there replaces its value.
QJsonObject withKey(QJsonObject row, const char *key, const QJsonValue &value)
{
    row.insert(QLatin1String(key), value);
    return row;
}

// Sets the time zone of the whole process for one scope. As a local object it also puts the zone
// back when a failed QVERIFY returns early from the test, so the next test doesn't inherit it.
struct HubZoneGuard
{
    // The initializer runs before the constructor body, so this holds the old zone and not the one
    // set below.
    QByteArray before = qgetenv("TZ");
    explicit HubZoneGuard(const char *zone)
    {
        qputenv("TZ", zone);
        // The C library may keep the zone it read earlier. tzset() makes it read TZ again, here
        // and after the old value is put back.
        tzset();
    }
    ~HubZoneGuard()
    {
        qputenv("TZ", before);
        tzset();
    }
};

}  // namespace

// The attendance page over the stand-in: the week bar and its holder, the
// layouts by window width, the totals by right, the shell search switch, the
// history filters, and the claim and clock-in decisions with their reloads.
class AttendanceHubScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built over the server inside f, so it has to be created after f and released before it.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // The window owns the page. The QPointer turns null when the page is deleted, either with its
    // window or by the test that deletes it directly, and historyList() relies on that.
    QPointer<AttendanceHubScreen> hub;
    // Each value the page passed to setPageSearchActive, in order. The list belongs to the test
    // object, so a switch made while the page is being destroyed is still recorded.
    QList<bool> searchSwitches;
    QDate today;
    QDate monday;
    QDate busyDay;  // this week, never today: the history opens on today alone

    QString historyPath() const { return QStringLiteral("/stores/%1/hr/attendance/history").arg(SampleStore::storeId()); }
    QString claimsPath() const
    {
        return QStringLiteral("/stores/%1/hr/attendance/clockout-claims").arg(SampleStore::storeId());
    }
    // The decision is the last segment of the path and the shift id comes before "clockout-claim".
    // Passing "approve" or "reject" gives the two paths the tests count POST requests on.
    QString claimPath(const QString &id, const char *decision) const
    {
        return QStringLiteral("/stores/%1/hr/attendance/%2/clockout-claim/%3")
            .arg(SampleStore::storeId(), id, QLatin1String(decision));
    }

    // This week: An twice on Monday (once late), Bình flagged today, the
    // manager's own claim and Dũng's claim waiting, Hoa today.
    void seedWeek()
    {
        // Seven shifts: four on busyDay and three today. Six staff ids give six grid rows but only
        // five names, because emp-006 and emp-d are both "Đặng Dũng". The tests depend on these
        // counts, for instance "Total: 7 shifts · 1 late", three history rows for today and two
        // waiting claims.
        QJsonArray rows;
        rows.append(hubShiftJson(QStringLiteral("s-1"), QStringLiteral("emp-a"), QStringLiteral("An"), busyDay, 7, 11));
        // Marked late without a late_minutes value, which is why the expected tooltip of this
        // shift says 0 minutes late.
        rows.append(withKey(hubShiftJson(QStringLiteral("s-2"), QStringLiteral("emp-a"), QStringLiteral("An"), busyDay, 13, 17),
                         "late", true));
        rows.append(withKey(hubShiftJson(QStringLiteral("s-3"), QStringLiteral("emp-b"), QStringLiteral("Bình"), today, 8, 12),
                         "flagged", true));
        QJsonObject own = withKey(hubShiftJson(QStringLiteral("c-own"), QStringLiteral("emp-002"),
                                         QStringLiteral("Trần Văn Quản"), busyDay, 8, 16),
                               "auto_closed", true);
        rows.append(withKey(own, "claim_state", QStringLiteral("PENDING")));
        QJsonObject dung = withKey(hubShiftJson(QStringLiteral("c-dung"), QStringLiteral("emp-006"), QStringLiteral("Đặng Dũng"),
                                          busyDay, 9, 17),
                                "auto_closed", true);
        rows.append(withKey(dung, "claim_state", QStringLiteral("PENDING")));
        rows.append(hubShiftJson(QStringLiteral("s-4"), QStringLiteral("emp-h"), QStringLiteral("Lê Thị Hoa"), today, 9, 15));
        // Closed by the system with a reason but without a claim. It is the only auto-closed shift
        // of today, so the history's auto-closed filter must leave exactly this row.
        rows.append(withKey(withKey(hubShiftJson(QStringLiteral("s-5"), QStringLiteral("emp-d"), QStringLiteral("Đặng Dũng"), today,
                                        6, 10),
                              "auto_closed", true),
                         "auto_closed_reason", QStringLiteral("CAP")));
        standin::sampleTimePayOf(*store).history = rows;
        // Index 2 is s-3, Bình's shift, so the flagged list and the history describe the same
        // clock-in. Adding a row before it in the list above would flag another shift and break
        // the tests that look for flaggedCard-s-3.
        standin::sampleTimePayOf(*store).flagged =
            QJsonArray{withKey(rows.at(2).toObject(), "distance_m", 320)};
    }

    // Builds the page in a fresh window and shows it. Sign-in comes first in the tests, because
    // the page starts loading once it is shown. A failed QVERIFY in here returns from this helper
    // only, not from the test that called it.
    void open(QSize size = QSize(1000, 800), bool underShell = false)
    {
        window = std::make_unique<QWidget>();
        // Marked before the page is created, so the page can find the mark on its parent from the
        // start.
        if (underShell)
            markShellPageBody(window.get());
        auto *layout = new QVBoxLayout(window.get());
        AttendanceHubScreen::Settings settings;
        settings.searchText = &testSearchText;
        // Records the switches instead of driving a real search box. The lambda captures the test
        // object and not the page, so it stays valid while the page is destroyed.
        settings.setPageSearchActive = [this](bool on) { searchSwitches.append(on); };
        settings.replaceLocation = [](const QString &) {};
        hub = new AttendanceHubScreen(*f->container, std::move(settings));
        layout->addWidget(hub);
        QVERIFY(showWindow(*window, size));
    }
    // The sample manager with the rights the stand-in gives them.
    void signInManager()
    {
        // Signs in first and then copies the account's rights into the permission provider as they
        // stand at that moment. A test that wants the page to lack a right therefore has to remove
        // it from the account before calling this.
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        f->container->notifier(permissionSetProvider).set(store->account(SampleStore::managerEmail())->permissions);
    }
    template<class T = QWidget>
    T *find(const QString &name) const
    {
        // Searches the whole tree under the window and returns the first match, hidden or not. The
        // result is null when nothing of that name and type exists, or before open() has made a
        // window.
        return window ? window->findChild<T *>(name) : nullptr;
    }
    bool shown(const QString &name) const
    {
        // isVisibleTo() asks whether the widget and its parents up to the window are unhidden, so
        // the answer doesn't depend on the state of the window itself. An absent widget counts as
        // not shown.
        const QWidget *w = find(name);
        return w && w->isVisibleTo(window.get());
    }
    // Until a week's grid is built and shown (it is built once it is in its
    // window).
    void waitForGrid()
    {
        // Looks at each widget named weekTotals, since a hidden one may exist beside the visible
        // one. A week without shifts has no totals, so this wait would time out there; such a test
        // has to wait for weekEmpty instead.
        QVERIFY(QTest::qWaitFor([this] {
            for (QWidget *totals : window->findChildren<QWidget *>(QStringLiteral("weekTotals")))
                if (totals->isVisibleTo(window.get()))
                    return true;
            return false;
        }));
    }
    void resizeTo(int width)
    {
        // The height stays at 800 so that only the width decides the layout. Running the pending
        // events lets the page react to the new size before the test reads it.
        window->resize(width, 800);
        QCoreApplication::processEvents();
    }
    ShiftHistoryList *historyList() const
    {
        // The history builds its body and list only after loading, so each step may still be null.
        // Callers wait with QTRY_VERIFY before they use the list.
        ShiftHistoryBody *body = hub ? hub->history()->body() : nullptr;
        return body ? body->list() : nullptr;
    }
    int historyRows() const
    {
        // Returns 0 both for an empty list and for no list at all. To prove that the history is
        // empty, a test has to ask the body with showsEmpty().
        const ShiftHistoryList *list = historyList();
        return list ? list->rowCount() : 0;
    }
    int historyGets(const QString &from, const QString &to) const
    {
        // The week grid and the history tab read the same path, so only the from and to values
        // tell their requests apart. A week is asked for from Monday to Sunday, the history at
        // first for today on both ends.
        int count = 0;
        for (const auto &request : f->server.requestsTo(QStringLiteral("GET"), historyPath()))
            count += request.queryValue(QStringLiteral("from")) == from && request.queryValue(QStringLiteral("to")) == to;
        return count;
    }
    // Null once the claim has left the dialog or the dialog is closed. The tests use that as the
    // sign that a reload took a decided claim away.
    QWidget *claimRow(const QString &id) { return inOpenDialogs(QStringLiteral("claimRow-") + id); }
    void openClaims()
    {
        // The link belongs to the grid and appears only when the user may decide claims and some
        // are waiting, so the grid is awaited first and then the link. The helper ends when the
        // row of c-dung exists, which means the claims have been loaded once; request counts taken
        // afterwards start from a settled state.
        waitForGrid();
        QTRY_VERIFY(find<TextLinkButton>(QStringLiteral("weekClaimsLink")));
        auto *link = find<TextLinkButton>(QStringLiteral("weekClaimsLink"));
        click(link);
        QVERIFY(QTest::qWaitFor([this] { return claimRow(QStringLiteral("c-dung")) != nullptr; }));
    }
    void pressInRow(const QString &id, const char *button)
    {
        QWidget *row = claimRow(id);
        QVERIFY(row);
        click(row->findChild<ContentButton *>(QLatin1String(button)));
    }
    static QString resultText()
    {
        // Joins the text of each label in the result dialog, one per line, so a test can look for
        // a sentence without knowing which label carries it. Without a dialog the text is empty.
        QWidget *result = inOpenDialogs(QStringLiteral("resultDialog"));
        QString all;
        if (result)
            for (QLabel *label : result->findChildren<QLabel *>())
                all += label->text() + u'\n';
        return all;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The fixture's clock starts at the real time, so it agrees with rows that are dated
        // around the current day. A test that needs a fixed date sets the clock again.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        today = storeToday();
        monday = weekStartOf(today);
        // Keeps the four busyDay shifts out of the history, which opens on today. If today is a
        // Monday they fall on Tuesday, and on any other day they fall on Monday, so both days are
        // always in the shown week.
        busyDay = today == monday ? monday.addDays(1) : monday;
        searchSwitches.clear();
        // Comes last because the rows are built from today and busyDay and are stored in the
        // sample store.
        seedWeek();
    }
    void cleanup()
    {
        // Tears down from the outside in: open dialogs, then the window with its page, then the
        // store, then the fixture. The page uses the fixture's container and the store uses its
        // server, so releasing f earlier would leave them with dangling references.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // On a pinned clock in a zone with summer time: the bar opens on the
    // current week, every move asks for whole Monday-to-Sunday days and is
    // written to the holder, and "This week" shows only off it.
    void weekBarAcrossDaylightSaving()
    {
        // Summer time in Berlin starts on Sunday 29 March 2026, so the week of 23 March has only
        // 167 hours. Going back 7 × 24 hours from midnight on the 30th would land at 23:00 on the
        // 22nd, a day too early. The test passes only if the weeks are moved by calendar days.
        const HubZoneGuard zone("Europe/Berlin");
        f->clock.setNow(QDateTime(QDate(2026, 3, 30), QTime(6, 0), Qt::UTC));
        signInSampleOwner(*f, *store);
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        open();
        auto *label = find<QLabel>(QStringLiteral("weekLabel"));
        QCOMPARE(label->text(), QStringLiteral("Week 30–05/04"));
        QVERIFY(!shown(QStringLiteral("weekThisWeek")));
        // The holder stays empty until the user moves, so the page opens on the current week
        // without writing it down.
        QCOMPARE(f->container->read(attendanceWeekProvider), std::optional<QDate>());
        click(find(QStringLiteral("weekPrevious")));
        QCOMPARE(label->text(), QStringLiteral("Week 23–29/03"));
        QVERIFY(shown(QStringLiteral("weekThisWeek")));
        QCOMPARE(f->container->read(attendanceWeekProvider), std::optional<QDate>(QDate(2026, 3, 23)));
        QVERIFY(QTest::qWaitFor([this] {
            for (const auto &request : f->server.requestsTo(QStringLiteral("GET"), historyPath()))
                if (request.queryValue(QStringLiteral("from")) == u"2026-03-23"
                    && request.queryValue(QStringLiteral("to")) == u"2026-03-29")
                    return true;
            return false;
        }));
        // From the week of the 23rd this goes back to the 16th and then forward to the 23rd and
        // the 30th, crossing the clock change in the forward direction too.
        click(find(QStringLiteral("weekPrevious")));
        click(find(QStringLiteral("weekNext")));
        click(find(QStringLiteral("weekNext")));
        QCOMPARE(label->text(), QStringLiteral("Week 30–05/04"));
        QVERIFY(!shown(QStringLiteral("weekThisWeek")));
        // One step further, to the week of 6 April, makes the "This week" button appear again so
        // that it can be pressed. It writes the Monday of the current week to the holder and
        // doesn't empty it, as the next check shows.
        click(find(QStringLiteral("weekNext")));
        click(find(QStringLiteral("weekThisWeek")));
        QCOMPARE(f->container->read(attendanceWeekProvider), std::optional<QDate>(QDate(2026, 3, 30)));
        QCOMPARE(hub->weekGrid()->week(), QDate(2026, 3, 30));
    }

    // Widths on both sides of each breakpoint: 599 and 600 for cards against tables, 899 and 900
    // for the in/out column of the history. The grid column holds the object name of the layout
    // expected at that width.
    void layoutsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("historyTable");
        QTest::addColumn<bool>("inOutColumn");
        QTest::newRow("599") << 599 << QStringLiteral("weekGridCards") << false << false;
        QTest::newRow("600") << 600 << QStringLiteral("weekGridSplit") << true << false;
        QTest::newRow("899") << 899 << QStringLiteral("weekGridSplit") << true << false;
        // From 900 the table, where the grid itself gives each day room
        // for a shift's times; inside the page's margins (and beside the
        // rail in the app) a window of 900 does not: the days scroll.
        QTest::newRow("900") << 900 << QStringLiteral("weekGridSplit") << true << true;
        QTest::newRow("1100") << 1100 << QStringLiteral("weekGridTable") << true << true;
    }
    void layoutsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, grid);
        QFETCH(bool, historyTable);
        QFETCH(bool, inOutColumn);
        signInSampleOwner(*f, *store);
        // Opens in a different layout from the one under test, so the resize has to cross a
        // breakpoint. Width 900 starts at 599 as cards; width 600 starts at 1000. Opening at the
        // target width would check only the first layout and not the switch.
        open(QSize(width >= 900 ? 599 : 1000, 800));
        waitForGrid();
        resizeTo(width);
        QTRY_VERIFY(find(grid) != nullptr);
        if (grid != QLatin1String("weekGridCards")) {
            // Two shifts on An's Monday make the row 124 high on both sides.
            QRect cell;
            // Only An has two shifts on one day, so the cell with two chips identifies that row
            // without going through names.
            for (WeekDayCells *c : window->findChildren<WeekDayCells *>())
                if (c->chipsOf(c->indexOfDay(busyDay)).size() == 2)
                    cell = c->cellRect(c->indexOfDay(busyDay));
            QVERIFY(!cell.isNull());
            QCOMPARE(cell.height(), 124);
        }
        click(find(QStringLiteral("attendanceTabHistory")));
        QTRY_VERIFY(historyList());
        // Repeats the breakpoints for the history: 599 gives cards, 600 and 899 the table, 900 and
        // 1100 the wide table.
        const ShiftHistoryLayout expected = width >= 900  ? ShiftHistoryLayout::wideTable
                                            : width >= 600 ? ShiftHistoryLayout::table
                                                           : ShiftHistoryLayout::cards;
        QTRY_COMPARE(historyList()->layoutMode(), expected);
        QCOMPARE(historyList()->hasHeader(), historyTable);
        QCOMPARE(historyList()->showsInOutColumn(), inOutColumn);
        // The history has its own search field only in the card layout. From 600 on, the shell's
        // box does the searching.
        QTRY_COMPARE(shown(QStringLiteral("historySearch")), !historyTable);
        // The capped shift carries its device line, and its row is taller
        // for it.
        int capped = -1;
        // Of today's three shifts only s-5 was closed with the reason CAP, so one row is expected
        // to carry a cap line. The row order isn't assumed.
        for (int row = 0; row < historyList()->rowCount(); ++row)
            if (!historyList()->faceAt(row).capLine.isEmpty())
                capped = row;
        QVERIFY(capped >= 0);
        // Picks some other row to compare with: row 0, or row 1 when the capped shift is itself
        // first.
        const int plain = capped == 0 ? 1 : 0;
        QVERIFY(historyList()->rowRect(capped).height() > historyList()->rowRect(plain).height());
    }

    // The week as the server sent it: Xuân's one shift is dated the Sunday
    // before, which no column shows; An's shift
    // carries its tooltip and tone. With nothing at all, only the empty line.
    void weekEdgeFaces_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1000;
        QTest::newRow("cards") << 500;
    }
    void weekEdgeFaces()
    {
        QFETCH(int, width);
        signInSampleOwner(*f, *store);
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        // Starts at 08:00, is 7 minutes late and lasts 4 hours. These numbers come back in the
        // tooltip checked below.
        const QJsonObject late = withKey(withKey(hubShiftJson(QStringLiteral("e-1"), QStringLiteral("emp-a"),
                                                              QStringLiteral("An"), monday, 8, 12),
                                                 "late", true),
                                         "late_minutes", 7);
        const QJsonObject outside = hubShiftJson(QStringLiteral("e-2"), QStringLiteral("emp-x"), QStringLiteral("Xuân"),
                                                 monday.addDays(-1), 18, 22);
        const QString from = formatQueryDate(monday);
        // Answers by the from date: the shown week gets both shifts and any other start gets an
        // empty list. The previous week asked for at the end is therefore empty without further
        // setup.
        f->server.on(QStringLiteral("GET"), historyPath(), [from, late, outside](const standin::RecordedRequest &request) {
            return request.queryValue(QStringLiteral("from")) == from ? Reply::json(QJsonArray{late, outside})
                                                                      : Reply::json(QJsonArray());
        });
        open(QSize(width, 800));
        waitForGrid();
        // The total counts what the server sent, so Xuân's shift is included although it has no
        // column in this week.
        QCOMPARE(find<QLabel>(QStringLiteral("weekTotalsLine"))->text(), QStringLiteral("Total: 2 shifts · 1 late"));
        // Collects the visible grid rows whose first elided label reads "Xuân". It is a lambda
        // because QTRY_VERIFY has to search again on each attempt until the grid is built.
        const auto xuanRows = [this] {
            QList<QWidget *> rows;
            for (QWidget *w : window->findChildren<QWidget *>())
                if (w->isVisibleTo(window.get()) && w->property("weekRow").isValid()
                    && w->findChildren<ElidedLabel *>().value(0)
                    && w->findChildren<ElidedLabel *>().value(0)->text() == u"Xuân")
                    rows.append(w);
            return rows;
        };
        QTRY_VERIFY(!xuanRows().isEmpty());
        const QList<QWidget *> rows = xuanRows();
        const int xuanRow = rows.first()->property("weekRow").toInt();
        // In the table Xuân keeps a row with seven empty days. The cards have no empty days to
        // show, so the card carries a line of its own instead.
        if (width >= 600) {
            int dashes = 0;
            for (WeekDayCells *cells : window->findChildren<WeekDayCells *>())
                if (cells->isVisibleTo(window.get()) && cells->property("weekRow").toInt() == xuanRow)
                    for (int d = 0; d < cells->dayCount(); ++d)
                        dashes += cells->chipsOf(d).isEmpty() ? 1 : 0;
            QCOMPARE(dashes, 7);
        } else {
            QVERIFY(rows.first()->findChild<QLabel *>(QStringLiteral("weekCardNoShifts")));
        }
        // Gathers the chips of all rows. Exactly one is allowed, An's, which proves that the
        // Sunday shift wasn't put under some other day.
        QList<WeekShiftChip> chips;
        for (WeekDayCells *cells : window->findChildren<WeekDayCells *>())
            for (int d = 0; d < cells->dayCount(); ++d)
                chips += cells->chipsOf(d);
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.first().tone, ChipTone::warning);
        QCOMPARE(chips.first().toolTip,
                 attendanceShiftTooltip(AttendanceRecord::fromJson(late), appTextsOf(*f->container)));
        // The comparison above uses the same text function as the page, so it shows only that the
        // chip uses it. This literal pins what the function says.
        QVERIFY(chips.first().toolTip.contains(QStringLiteral(" · 7 minutes late · 4h")));

        // A week without a shift: the empty line and no totals.
        click(find(QStringLiteral("weekPrevious")));
        QTRY_VERIFY(find(QStringLiteral("weekEmpty")));
        QCOMPARE(find<EmptyState>(QStringLiteral("weekEmpty"))->messageLabel()->text(),
                 QStringLiteral("No attendance in this range."));
        QVERIFY(!find(QStringLiteral("weekTotals")));
    }

    // The week of seedWeek at each width, day by day: every chip with its
    // times, tone and tooltip in reply order, "—" on the other shown days
    // (cards show only days with shifts); each chip painted in its tone's
    // tint, each "—" drawn, and hovering a chip shows its tooltip.
    // The cells' times are on the store's clock, also with the PC's zone
    // set apart from it.
    void weekCellsShowTheWeek_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("table") << 1000 << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("split") << 700 << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("cards") << 500 << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("table, PC on UTC") << 1000 << QByteArray("UTC");
        QTest::newRow("split, PC on UTC") << 700 << QByteArray("UTC");
        QTest::newRow("cards, PC in New York") << 500 << QByteArray("America/New_York");
    }
    void weekCellsShowTheWeek()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, zone);
        // Set before sign-in and page creation, so that no time is formatted under the machine's
        // own zone.
        const HubZoneGuard pinned(zone.constData());
        signInSampleOwner(*f, *store);
        open(QSize(width, 800));
        waitForGrid();
        const QString busy = u'|' + formatQueryDate(busyDay);
        const QString now = u'|' + formatQueryDate(today);
        const QString setBySystem = QStringLiteral("Giờ ra do máy đặt theo ca đã xếp, không phải người bấm");
        const QString claimWaiting = QStringLiteral("Nhân viên đã khai lại giờ ra — chờ bạn duyệt");
        // Maps "name|date" to the chips of that day, each written as text / tone / tooltip. Only
        // the late shift has the warning tone; flagged and auto-closed shifts keep success. "≈"
        // marks an end time the system set, and a waiting claim replaces the set-by-system note in
        // the tooltip. No locale is set here, so the texts are in the default language,
        // Vietnamese.
        const QHash<QString, QStringList> expected{
            {QStringLiteral("An") + busy,
             {QStringLiteral("07:00–11:00 / success / 07:00–11:00 · 4h"),
              QStringLiteral("13:00–17:00 / warning / 13:00–17:00 · Trễ 0 phút · 4h")}},
            {QStringLiteral("Trần Văn Quản") + busy,
             {QStringLiteral("08:00–≈16:00 / success / 08:00–≈16:00 · ") + claimWaiting + QStringLiteral(" · 8h")}},
            {QStringLiteral("Đặng Dũng") + busy,
             {QStringLiteral("09:00–≈17:00 / success / 09:00–≈17:00 · ") + claimWaiting + QStringLiteral(" · 8h")}},
            {QStringLiteral("Bình") + now,
             {QStringLiteral("08:00–12:00 / success / 08:00–12:00 · Cần xem lại · 4h")}},
            {QStringLiteral("Lê Thị Hoa") + now, {QStringLiteral("09:00–15:00 / success / 09:00–15:00 · 6h")}},
            {QStringLiteral("Đặng Dũng") + now,
             {QStringLiteral("06:00–≈10:00 / success / 06:00–≈10:00 · ") + setBySystem + QStringLiteral(" · 4h")}},
        };
        // The name and the day cells of a person can be separate widgets that share a weekRow
        // number. This map joins them again, so the chips can be looked up by name.
        QHash<int, QString> names;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisibleTo(window.get()) && w->property("weekRow").isValid())
                if (auto *name = w->findChild<ElidedLabel *>(QStringLiteral("weekGridStaff")))
                    names.insert(w->property("weekRow").toInt(), name->text());
        // Six rows for five names: the two people called "Đặng Dũng" must not be merged.
        QCOMPARE(names.size(), 6);
        QSet<QString> shown;
        int days = 0;
        WeekDayCells *hovered = nullptr;
        for (WeekDayCells *cells : window->findChildren<WeekDayCells *>()) {
            if (!cells->isVisibleTo(window.get()))
                continue;
            // Painted once per row and read below with widget coordinates, which match image
            // pixels as long as the device pixel ratio is 1.
            const QImage painted = cells->grab().toImage();
            for (int d = 0; d < cells->dayCount(); ++d) {
                const QString key = names.value(cells->property("weekRow").toInt()) + u'|'
                                    + formatQueryDate(cells->dayAt(d));
                const QList<WeekShiftChip> chips = cells->chipsOf(d);
                const QList<QRect> rects = cells->chipRects(d);
                QCOMPARE(rects.size(), chips.size());
                QStringList faces;
                for (qsizetype c = 0; c < chips.size(); ++c) {
                    faces << chips.at(c).text + QStringLiteral(" / ") + enumName(chips.at(c).tone)
                                 + QStringLiteral(" / ") + chips.at(c).toolTip;
                    const QRect chip = rects.at(c);
                    QVERIFY(cells->cellRect(d).contains(chip));
                    // Samples a point near the chip's left edge at half its height, to read the
                    // background and not the text.
                    QCOMPARE(painted.pixel(chip.left() + 3, chip.center().y()), chipToneTint(chips.at(c).tone).rgb());
                }
                // Two people share "Đặng Dũng": a day empty on one row may be
                // the other's.
                if (!chips.isEmpty()) {
                    // A day with chips that isn't expected looks up an empty list here and fails.
                    // The next check fails when two rows show chips for the same name and day,
                    // which would hide one of them behind the other.
                    QCOMPARE(faces, expected.value(key));
                    QVERIFY2(!shown.contains(key), qPrintable(key));
                }
                if (chips.isEmpty()) {
                    const QRect cell = cells->cellRect(d);
                    // Takes the cell's top-left pixel as background and searches for any pixel
                    // that differs, which shows that something was drawn for the empty day. Both
                    // loops stop at the first hit.
                    const QRgb ground = painted.pixel(cell.topLeft());
                    bool drawn = false;
                    for (int y = cell.top(); y <= cell.bottom() && !drawn; ++y)
                        for (int x = cell.left(); x <= cell.right() && !drawn; ++x)
                            drawn = painted.pixel(x, y) != ground;
                    QVERIFY2(drawn, qPrintable(key));
                } else {
                    shown.insert(key);
                }
                if (key == QStringLiteral("Bình") + now)
                    hovered = cells;
                ++days;
            }
        }
        QCOMPARE(shown, QSet<QString>(expected.keyBegin(), expected.keyEnd()));
        // The table and the split show every day, 6 rows × 7 days = 42. Cards show only days with
        // shifts, and each of the six people has shifts on exactly one day, so 6.
        QCOMPARE(days, width >= 600 ? 6 * 7 : int(expected.size()));

        QVERIFY(hovered);
        const QRect chip = hovered->chipRects(hovered->indexOfDay(today)).first();
        // Sends the help event straight to the widget, so the test needs neither a real mouse nor
        // the hover delay.
        QHelpEvent onChip(QEvent::ToolTip, chip.center(), hovered->mapToGlobal(chip.center()));
        QApplication::sendEvent(hovered, &onChip);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("08:00–12:00 · Cần xem lại · 4h"));
        // Three pixels below the chip, which is outside it and must give no tooltip. The tooltip
        // may take a moment to go, so its disappearance is awaited.
        const QPoint beside(chip.center().x(), chip.bottom() + 3);
        QVERIFY(hovered->toolTipAt(beside).isEmpty());
        QHelpEvent offChip(QEvent::ToolTip, beside, hovered->mapToGlobal(beside));
        QApplication::sendEvent(hovered, &offChip);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The page's refresh, run by the app-wide refresh, reloads every list it
    // holds: the shown week and the history's range at once.
    void pageRefreshReloadsEveryHeldList()
    {
        signInSampleOwner(*f, *store);
        // Opened as a page body of the shell, the setting in which the page is expected to
        // register its refresh. That is checked before the refreshers are run.
        open(QSize(1000, 800), true);
        waitForGrid();
        click(find(QStringLiteral("attendanceTabHistory")));
        QTRY_VERIFY(historyList());
        const QString day = formatQueryDate(today);
        const QString from = formatQueryDate(monday);
        const QString to = formatQueryDate(monday.addDays(6));
        // The two ranges are counted separately. A total would also grow if only one of the lists
        // reloaded.
        const int weekGets = historyGets(from, to);
        const int dayGets = historyGets(day, day);
        QVERIFY(window->findChild<PageRefresh *>() && window->findChild<PageRefresh *>()->isRegistered());
        runTask(runRefreshers(*f->container));
        QTRY_VERIFY(historyGets(from, to) > weekGets);
        QTRY_VERIFY(historyGets(day, day) > dayGets);
    }

    void totalsFollowTheRight_data()
    {
        QTest::addColumn<bool>("operate");
        QTest::newRow("with hr.operate") << true;
        QTest::newRow("without") << false;
    }
    void totalsFollowTheRight()
    {
        QFETCH(bool, operate);
        SampleStore::Account *manager = store->account(SampleStore::managerEmail());
        // Removed before signInManager(), which copies the account's rights to the page.
        if (!operate)
            manager->permissions.removeAll(QStringLiteral("hr.operate"));
        signInManager();
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        open();
        waitForGrid();
        QCOMPARE(find<QLabel>(QStringLiteral("weekTotalsLine"))->text(), QStringLiteral("Total: 7 shifts · 1 late"));
        // The rights arrive after the sign-in; the totals follow them.
        QTRY_COMPARE(find(QStringLiteral("weekUnverifiedLink")) != nullptr, operate);
        QTRY_COMPARE(find(QStringLiteral("weekUnverifiedText")) != nullptr, !operate);
        QTRY_COMPARE(find(QStringLiteral("weekClaimsLink")) != nullptr, operate);
        if (operate)
            QCOMPARE(find<TextLinkButton>(QStringLiteral("weekClaimsLink"))->text(),
                     QStringLiteral("2 clock-out claims waiting for you"));
        QVERIFY(find(QStringLiteral("weekAutoNotice")));
    }

    // The shell's box is on for the history only, emptied off it, and on
    // again after the page; below 600 the history's own field searches.
    void searchSwitchAndFilters()
    {
        signInSampleOwner(*f, *store);
        open();
        // The page opens on the timesheet and switches the shell's search off once.
        QTRY_COMPARE(searchSwitches, QList<bool>{false});
        click(find(QStringLiteral("attendanceTabHistory")));
        QCOMPARE(searchSwitches, (QList<bool>{false, true}));
        QTRY_COMPARE(historyRows(), 3);
        // Spaces, case and accents are all off on purpose: "  DUNG " still has to find "Đặng
        // Dũng".
        f->container->notifier(testSearchText).set(QStringLiteral("  DUNG "));
        QTRY_COMPARE(historyRows(), 1);
        QCOMPARE(historyList()->recordAt(0).staffName, QStringLiteral("Đặng Dũng"));
        f->container->notifier(testSearchText).set(QStringLiteral("zzz"));
        QTRY_VERIFY(hub->history()->body()->showsEmpty());
        // Emptied first, so the filter pressed next works on all three rows of today.
        f->container->notifier(testSearchText).set(QString());
        click(find(QStringLiteral("history-auto-closed-pending")));
        QTRY_COMPARE(historyRows(), 1);
        QVERIFY(historyList()->recordAt(0).autoClosed);
        // A second press takes the filter off again.
        click(find(QStringLiteral("history-auto-closed-pending")));
        QTRY_COMPARE(historyRows(), 3);
        resizeTo(500);
        auto *field = find<SearchField>(QStringLiteral("historySearch"));
        QVERIFY(field && field->isVisibleTo(window.get()));
        field->field()->lineEdit()->setFocus();
        QTest::keyClicks(field->field()->lineEdit(), QStringLiteral("hoa"));
        QTRY_COMPARE(historyRows(), 1);
        QCOMPARE(historyList()->layoutMode(), ShiftHistoryLayout::cards);
        // Counted after the filtering, so any later request on this path could come only from
        // changing tabs. The local variable hides the method of the same name.
        const qsizetype historyGets = f->server.requestsTo(QStringLiteral("GET"), historyPath()).size();
        click(find(QStringLiteral("attendanceTabTimesheet")));
        QCOMPARE(searchSwitches.last(), false);
        // Each tab kept its list: nothing reloaded for the switches.
        click(find(QStringLiteral("attendanceTabHistory")));
        QCOMPARE(historyRows(), 1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), historyPath()).size(), historyGets);
        // Deletes the page alone and leaves its window. The page must hand the shell's search back
        // switched on, since other pages use it too.
        delete hub.data();
        QTRY_COMPARE(searchSwitches.last(), true);
    }

    void historyFailureKeyedOnTheStatus()
    {
        signInSampleOwner(*f, *store);
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        // Only one answer fails, and the history view is created on its own without the page, so
        // no grid request can use up the failure. Retry then gets the store's normal answer.
        f->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad")), historyPath());
        auto view = std::make_unique<ShiftHistoryView>(*f->container, nullptr);
        QVERIFY(showWindow(*view, QSize(800, 600)));
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("failedFace")));
        QWidget *face = view->findChild<QWidget *>(QStringLiteral("failedFace"));
        QString said;
        for (QLabel *label : face->findChildren<QLabel *>())
            said += label->text();
        // The status 400 has to lead to the sentence about a range that is too wide, not to the
        // server's own message "bad".
        QVERIFY2(said.contains(u"too wide"), qPrintable(said));
        click(face->findChild<SecondaryButton *>());
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("historyBody")));
    }

    // A failed first load offers Retry; a failed reload keeps the week shown.
    void gridFailureAndKeptWeek()
    {
        signInSampleOwner(*f, *store);
        // The week and the history's day load together: both fail.
        f->server.failNext(2, Reply::error(404, QStringLiteral("NOT_FOUND")), historyPath());
        open();
        const auto gridFailed = [this] { return hub->weekGrid()->findChild<QWidget *>(QStringLiteral("failedFace")); };
        QTRY_VERIFY(gridFailed());
        // Retry in the grid reloads the week; both failures are used up, so this answer succeeds.
        click(gridFailed()->findChild<SecondaryButton *>());
        waitForGrid();
        f->server.failNext(2, Reply::error(404, QStringLiteral("NOT_FOUND")), historyPath());
        const qsizetype before = f->server.requestsTo(QStringLiteral("GET"), historyPath()).size();
        // Invalidates every range held under this provider, so the week and the history's day are
        // asked for again and both failures are used.
        f->container->invalidate(attendanceHistoryProvider);
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), historyPath()).size() > before);
        const QString key = attendanceRangeKey(monday);
        // A new request alone doesn't mean its answer has arrived. The kept week proves something
        // only once the provider has an error and has stopped loading; the events run next give
        // the grid its chance to react to that.
        QTRY_VERIFY(f->container->read(attendanceHistoryProvider(key)).hasError()
                    && !f->container->read(attendanceHistoryProvider(key)).isLoading);
        QCoreApplication::processEvents();
        QVERIFY(find(QStringLiteral("weekGridBody")));
        QVERIFY(!gridFailed());
    }

    void approveSendsNoBodyAndReloads()
    {
        signInSampleOwner(*f, *store);
        open();
        openClaims();
        // Counted after openClaims(), so the first load of the claims isn't taken for the reload
        // after the decision.
        const qsizetype gets = f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size();
        pressInRow(QStringLiteral("c-dung"), "claimApprove");
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), claimPath(QStringLiteral("c-dung"), "approve")).size(), 1);
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), claimPath(QStringLiteral("c-dung"), "approve")).first().body.isEmpty());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size() > gets);
        // The row goes because the reloaded list no longer holds it, while the manager's claim,
        // still undecided, stays.
        QTRY_VERIFY(claimRow(QStringLiteral("c-dung")) == nullptr);
        QVERIFY(claimRow(QStringLiteral("c-own")));
    }

    void rejectSendsTheTrimmedReason()
    {
        signInSampleOwner(*f, *store);
        open();
        openClaims();
        pressInRow(QStringLiteral("c-dung"), "claimReject");
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("claimRejectReason")));
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("claimRejectConfirm"));
        auto *box = inOpenDialogs<AppTextField>(QStringLiteral("claimRejectReason"));
        box->lineEdit()->setFocus();
        // Spaces alone don't count as a reason, so the confirm button stays disabled. The next
        // insert continues after them, leaving spaces on both sides of the text for the trimming
        // to remove.
        box->lineEdit()->insert(QStringLiteral("   "));
        QVERIFY(!confirm->isPressEnabled());
        box->lineEdit()->insert(QStringLiteral("quán đóng cửa  "));
        click(confirm);
        const QString path = claimPath(QStringLiteral("c-dung"), "reject");
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        // Compares the whole object, so any additional field in the request would fail as well.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("reason"), QStringLiteral("quán đóng cửa")}}));
        QTRY_VERIFY(claimRow(QStringLiteral("c-dung")) == nullptr);
    }

    void answeredRefusals_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("rowStays");
        QTest::newRow("someone else handled it") << QStringLiteral("elsewhere") << QStringLiteral("Success")
                                                 << QStringLiteral("Someone else just handled this claim") << false;
        QTest::newRow("the manager's own claim") << QStringLiteral("own") << QStringLiteral("Failed")
                                                 << QStringLiteral("This shift is your own.") << true;
        // An answer without a code still means the server holds its own
        // view of the claims: they reload too.
        QTest::newRow("an answer without a code") << QStringLiteral("bare") << QStringLiteral("Failed") << QString()
                                                  << true;
    }
    void answeredRefusals()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, title);
        QFETCH(QString, sentence);
        QFETCH(bool, rowStays);
        signInManager();
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        open();
        openClaims();
        // Only the "own" case presses the manager's claim, which is why this test signs in as the
        // manager and not as the owner.
        const QString id = refusal == u"own" ? QStringLiteral("c-own") : QStringLiteral("c-dung");
        // Decided directly in the store after the dialog has loaded, so the dialog still lists a
        // claim that the server has already closed.
        if (refusal == u"elsewhere")
            QCOMPARE(standin::decideSampleClaim(*store, id, true, QStringLiteral("Another"), QString()).status, 200);
        // The failure answers in place of the store, so the claim stays undecided and its row is
        // still there after the reload.
        if (refusal == u"bare")
            f->server.failNext(1, Reply::raw("upstream hiccup", "text/plain", 500), claimPath(id, "approve"));
        const qsizetype gets = f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size();
        pressInRow(id, "claimApprove");
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("resultTitle"))->text(), title);
        QVERIFY2(resultText().contains(sentence), qPrintable(resultText()));
        // Each answer reloads the claims.
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size() > gets);
        QTRY_COMPARE(claimRow(id) != nullptr, rowStays);
    }

    // A claim's day as sent and its times on the store's clock, whatever the
    // PC's zone: Dũng's shift ended at 17:00 in the store and he claims 17:45.
    void claimRowsOnTheStoresClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("PC on UTC") << QByteArray("UTC");
        QTest::newRow("PC in New York") << QByteArray("America/New_York");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh");
    }
    void claimRowsOnTheStoresClock()
    {
        QFETCH(QByteArray, zone);
        // Dũng's shift ends at 17:00 in the store, which is 10:00 in UTC. Formatting it in the
        // machine's zone would show 10:00 in the first case instead of 17:00.
        const HubZoneGuard pinned(zone.constData());
        signInSampleOwner(*f, *store);
        open();
        openClaims();
        QWidget *row = claimRow(QStringLiteral("c-dung"));
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("claimDate"))->text(), formatQueryDate(busyDay));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("claimGuessed"))->text(), QStringLiteral("17:00"));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("claimClaimed"))->text(), QStringLiteral("17:45"));
    }

    // A decision that got no answer may have landed all the same: the claims
    // reload, and a claim the server holds as decided leaves the dialog.
    void unansweredDecisionReloads_data()
    {
        // The fault travels through the data table as an int and is turned back into the enum
        // inside the handler.
        QTest::addColumn<int>("fault");
        QTest::newRow("connection lost") << int(standin::Fault::refuse);
        QTest::newRow("closed without an answer") << int(standin::Fault::closeWithoutAnswer);
    }
    void unansweredDecisionReloads()
    {
        QFETCH(int, fault);
        signInSampleOwner(*f, *store);
        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        open();
        openClaims();
        const QString id = QStringLiteral("c-dung");
        const QString path = claimPath(id, "approve");
        // The decision lands, and its answer is lost on the way back.
        f->server.on(QStringLiteral("POST"), path, [this, id, fault](const standin::RecordedRequest &) {
            // Decides the claim first and then fails the connection, so server and client disagree
            // about the result. The dialog says "Failed", yet the claim must be gone after the
            // reload.
            standin::decideSampleClaim(*store, id, true, QStringLiteral("Chủ quán"), QString());
            return Reply::failure(standin::Fault(fault));
        });
        const qsizetype gets = f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size();
        pressInRow(id, "claimApprove");
        // These waits are longer than the default five seconds of QTRY_VERIFY, as a lost
        // connection can take longer to be reported than a normal answer.
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("resultDialog")), 15000);
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("resultTitle"))->text(), QStringLiteral("Failed"));
        QTRY_VERIFY_WITH_TIMEOUT(f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size() > gets, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(claimRow(id) == nullptr, 15000);
        QVERIFY(claimRow(QStringLiteral("c-own")));
    }

    // The claim decisions themselves: an id is one segment of its path, an
    // empty one is refused before anything is sent, and the server refuses
    // a rejection without a reason and a manager without "hr.operate".
    void claimDecisionRequests()
    {
        signInManager();
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        const QString storeId = SampleStore::storeId();
        // Turns a decision into a status number: that of the HttpFailure it throws, or 200 if it
        // ends normally. Any other exception passes through and fails the test.
        const auto statusOf = [](QCoro::Task<> task) {
            try {
                runTask(std::move(task));
            } catch (const HttpFailure &failure) {
                return failure.status;
            }
            return 200;
        };
        // Unchanged after the two refused calls, which proves that an empty id is stopped before a
        // request is made.
        const qsizetype sent = f->server.requests().size();
        QVERIFY_THROWS_EXCEPTION(InvalidArgument, runTask(approveClockOutClaim(repository, storeId, QString())));
        QVERIFY_THROWS_EXCEPTION(InvalidArgument,
                                 runTask(rejectClockOutClaim(repository, storeId, QString(), QStringLiteral("x"))));
        QCOMPARE(f->server.requests().size(), sent);
        // The slashes have to be sent as %2F. Unescaped, "c-dung/../x" would become several path
        // segments and could address another resource.
        QCOMPARE(statusOf(approveClockOutClaim(repository, storeId, QStringLiteral("c-dung/../x"))), 404);
        QVERIFY(f->server.requests().last().rawPath.contains(QStringLiteral("c-dung%2F..%2Fx/clockout-claim/approve")));
        // A reason of spaces is sent by this function and refused by the server. The dialog stops
        // it earlier, through its disabled confirm button.
        QCOMPARE(statusOf(rejectClockOutClaim(repository, storeId, QStringLiteral("c-dung"), QStringLiteral("  "))), 400);
        // Taken from the server's account only after the 404 and 400 checks, so that the missing
        // right can't be what refused those requests.
        store->account(SampleStore::managerEmail())->permissions.removeAll(QStringLiteral("hr.operate"));
        QCOMPARE(statusOf(approveClockOutClaim(repository, storeId, QStringLiteral("c-dung"))), 403);
        // Nothing was decided.
        QCOMPARE(standin::decideSampleClaim(*store, QStringLiteral("c-dung"), true, QStringLiteral("Chủ quán"), QString())
                     .status,
                 200);
    }

    void decisionEndingAfterTheDialogShowsNothing()
    {
        signInSampleOwner(*f, *store);
        open();
        openClaims();
        const QString path = claimPath(QStringLiteral("c-dung"), "approve");
        // Answers the POST with success without involving the store. Combined with holdAnswers(),
        // the request is on its way while the dialog is closed.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}), path);
        // The answer is held back until the dialog has closed.
        f->server.holdAnswers(path);
        // Held here so that the reload after the answer shows as a request.
        const QString key = formatQueryDate(monday) + u'|' + formatQueryDate(monday.addDays(6));
        // The subscription keeps the claims provider in use after the dialog has gone. Without a
        // listener the reload might cause no request, and the test would have nothing to wait for.
        // The key has the form "from|to" for Monday to Sunday.
        Subscription claims = f->container->listen(clockOutClaimsProvider(key), [](const auto &) {}, true);
        pressInRow(QStringLiteral("c-dung"), "claimApprove");
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        // Waits until the server really holds the answer. Closing the dialog sooner could let the
        // test pass without the overlap it is about.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        const qsizetype gets = f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size();
        click(inOpenDialogs(QStringLiteral("claimsBack")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("clockOutClaimsDialog")) == nullptr);
        f->server.releaseHeldAnswers();
        // The answer came and the lists reloaded, but nothing is said.
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), claimsPath()).size() > gets);
        QCoreApplication::processEvents();
        QVERIFY(!inOpenDialogs(QStringLiteral("resultDialog")));
    }

    // The week's rows visible in the window: the name cells of the grid.
    int shownWeekRows() const
    {
        int rows = 0;
        // A label squeezed to no width or height doesn't count, so a body that exists but looks
        // blank gives 0 rows.
        for (QWidget *w : window->findChildren<QWidget *>(QStringLiteral("weekGridStaff")))
            rows += w->isVisibleTo(window.get()) && w->width() > 0 && w->height() > 0;
        return rows;
    }

    // After a claim or a flagged clock-in is decided (its list and every
    // timesheet reload) the grid still shows its week with its rows, not a
    // blank body.
    void theGridKeepsItsRowsAfterADecision_data()
    {
        QTest::addColumn<bool>("claim");
        QTest::newRow("clock-out claim") << true;
        QTest::newRow("flagged clock-in") << false;
    }
    void theGridKeepsItsRowsAfterADecision()
    {
        QFETCH(bool, claim);
        signInSampleOwner(*f, *store);
        open();
        waitForGrid();
        QTRY_VERIFY(shownWeekRows() > 0);
        const int before = shownWeekRows();
        // Taken before the decision, so that the later growth comes from the reload it causes.
        const qsizetype historyReads = f->server.requestsTo(QStringLiteral("GET"), historyPath()).size();
        if (claim) {
            openClaims();
            pressInRow(QStringLiteral("c-dung"), "claimApprove");
        } else {
            click(find(QStringLiteral("weekUnverifiedLink")));
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("flaggedCard-s-3")));
            click(inOpenDialogs(QStringLiteral("flaggedCard-s-3"))->findChild<ContentButton *>(QStringLiteral("flaggedAccept")));
            QTRY_VERIFY(inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")));
            click(inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")));
        }
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        // The write's refresh reloads the week.
        QTRY_VERIFY_WITH_TIMEOUT(f->server.requestsTo(QStringLiteral("GET"), historyPath()).size() > historyReads, 10000);
        // Closes the dialogs and then waits for loading to end, so the rows are counted in the
        // settled grid and not in a state halfway through the reload.
        deleteDialogRoutes();
        QTRY_VERIFY_WITH_TIMEOUT(!f->container->read(attendanceHistoryProvider(attendanceRangeKey(monday))).isLoading,
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(shownWeekRows(), before, 10000);
        QVERIFY(shown(QStringLiteral("weekTotals")));
    }

    // The grid's link opens the clock-in review for the shown week; a
    // decision there reloads every timesheet.
    void clockInDecisionReloadsTheTimesheet()
    {
        signInSampleOwner(*f, *store);
        open();
        waitForGrid();
        // The week before the shown one. Its timesheet must reload too, which shows that the
        // decision refreshes more than the week on screen.
        const QString sheetKey = attendanceRangeKey(monday.addDays(-7));
        // Listening makes the provider load once and stay in use, so a later invalidation leads to
        // a second request.
        Subscription sheet = f->container->listen(timesheetProvider(sheetKey), [](const auto &) {}, true);
        const QString sheetPath = QStringLiteral("/stores/%1/hr/timesheet").arg(SampleStore::storeId());
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("GET"), sheetPath).size(), 1);
        click(find(QStringLiteral("weekUnverifiedLink")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("flaggedCard-s-3")));
        const auto flagged = f->server.requestsTo(QStringLiteral("GET"),
                                                  QStringLiteral("/stores/%1/hr/attendance/flagged").arg(SampleStore::storeId()));
        // The review has to ask for the grid's week from Monday to Sunday; the last request is the
        // one its opening caused.
        QCOMPARE(flagged.last().queryValue(QStringLiteral("from")), formatQueryDate(monday));
        QCOMPARE(flagged.last().queryValue(QStringLiteral("to")), formatQueryDate(monday.addDays(6)));
        click(inOpenDialogs(QStringLiteral("flaggedCard-s-3"))->findChild<ContentButton *>(QStringLiteral("flaggedAccept")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")));
        click(inOpenDialogs(QStringLiteral("flaggedAcceptConfirm")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QTRY_VERIFY(f->server.requestsTo(QStringLiteral("GET"), sheetPath).size() >= 2);
    }
};

// Registers the class with the test runner. The class has Q_OBJECT inside a .cpp, so the moc
// output has to be included after it; without that its meta-object would be undefined at link
// time.
QUOVEN_TEST(AttendanceHubScreenTest)
#include "AttendanceHubScreenTest.moc"
