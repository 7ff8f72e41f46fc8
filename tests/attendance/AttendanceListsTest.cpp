#include "attendance/AttendanceHistory.h"
#include "attendance/AttendanceWeek.h"
#include "attendance/ClockOutClaims.h"
#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "attendance/LeaveTypes.h"
#include "attendance/RosterStatus.h"
#include "attendance/ShiftAssignments.h"
#include "attendance/ShiftTemplates.h"
#include "attendance/Timesheet.h"
#include "core/net/NetTestKit.h"
#include "core/refresh/AppResetList.h"
#include "core/state/AwaitProviderData.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Waits for the provider to settle and keeps the size alone, so lists of different element types
// can share one return type. An empty list gives 0 and a failed load gives none, and callers rely
// on that difference.
template<class P>
std::optional<qsizetype> loadedLength(ProviderContainer &c, const P &provider)
{
    const auto v = settle(awaitProviderData(c, provider));
    return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
}

// Gives the yyyy-MM-dd text used in range keys, for example 2026-12-01.
QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

}  // namespace

// The attendance, roster and leave lists against the stand-in: the request
// each key sends, the keys and stores that send none, the reply shapes, the
// reloads, and the remembered week.
class AttendanceListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it is declared after the fixture: members are destroyed in
    // reverse order, and the store goes first.
    std::unique_ptr<SampleStore> store;

    // The rest is appended as it stands, so it has to begin with a slash.
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    QString monthKey() const
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        // Stepping a month ahead and a day back finds the last day whatever the month's length:
        // 2026-02-01 goes to 2026-03-01, then to 2026-02-28.
        return dayText(first) + u'|' + dayText(first.addMonths(1).addDays(-1));
    }
    QString weekKey() const
    {
        // Qt numbers the days from Monday as 1 to Sunday as 7, so Monday adds 0, Wednesday adds -2
        // and Sunday adds -6. Sunday thus belongs to the week that began six days before.
        const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
        return dayText(monday) + u'|' + dayText(monday.addDays(6));
    }
    // Both ends count, so the start lies one day less than the number back: 62 days run from 61
    // days ago to today.
    QString lastDaysKey(int days) const
    {
        return dayText(QDate::currentDate().addDays(1 - days)) + u'|' + dayText(QDate::currentDate());
    }
    // The length of the named list for the key once loaded; none when it
    // failed.
    std::optional<qsizetype> lengthOf(const QString &list, const QString &key)
    {
        ProviderContainer &c = *f->container;
        if (list == u"leave")
            return loadedLength(c, leaveRequestsProvider(key));
        // Leave types and shift templates have a single provider with no key, so the key passed in
        // is ignored here and for "shifts".
        if (list == u"types")
            return loadedLength(c, leaveTypesProvider);
        if (list == u"shifts")
            return loadedLength(c, shiftTemplatesProvider);
        if (list == u"roster")
            return loadedLength(c, shiftAssignmentsProvider(key));
        if (list == u"statuses")
            return loadedLength(c, rosterStatusProvider(key));
        if (list == u"history")
            return loadedLength(c, attendanceHistoryProvider(key));
        if (list == u"claims")
            return loadedLength(c, clockOutClaimsProvider(key));
        if (list == u"flagged")
            return loadedLength(c, flaggedClockInsProvider(key));
        // Any name not matched above ends up here, so a misspelt list name loads the timesheet
        // rather than failing. A new list needs its own branch both here and in watch.
        return loadedLength(c, timesheetProvider(key));
    }
    // Subscribes to the named list and hands the subscription to the caller's vector, which has to
    // live for as long as the list should stay held. The names are matched as in lengthOf, with
    // the timesheet again as the fallback.
    void watch(const QString &list, const QString &key, std::vector<Subscription> &held)
    {
        ProviderContainer &c = *f->container;
        // Generic, because the providers deliver different value types and one callback has to fit
        // them all.
        const auto ignore = [](const auto &) {};
        if (list == u"leave")
            held.push_back(c.listen(leaveRequestsProvider(key), ignore));
        else if (list == u"types")
            held.push_back(c.listen(leaveTypesProvider, ignore));
        else if (list == u"shifts")
            held.push_back(c.listen(shiftTemplatesProvider, ignore));
        else if (list == u"roster")
            held.push_back(c.listen(shiftAssignmentsProvider(key), ignore));
        else if (list == u"statuses")
            held.push_back(c.listen(rosterStatusProvider(key), ignore));
        else if (list == u"history")
            held.push_back(c.listen(attendanceHistoryProvider(key), ignore));
        else if (list == u"claims")
            held.push_back(c.listen(clockOutClaimsProvider(key), ignore));
        else if (list == u"flagged")
            held.push_back(c.listen(flaggedClockInsProvider(key), ignore));
        else
            held.push_back(c.listen(timesheetProvider(key), ignore));
    }
    // Turns the words used in the data table into real range keys. Other text comes back
    // unchanged, including the empty key and the word "week" only when it differs from the three
    // names.
    QString keyNamed(const QString &key) const
    {
        if (key == u"month")
            return monthKey();
        if (key == u"week")
            return weekKey();
        if (key == u"62 days")
            return lastDaysKey(62);
        return key;
    }
    // These names have to agree with the branches in lengthOf and watch; "timesheet" is reached
    // through their fallback.
    static QStringList everyList()
    {
        return {QStringLiteral("leave"),   QStringLiteral("types"),   QStringLiteral("shifts"),
                QStringLiteral("roster"),  QStringLiteral("statuses"), QStringLiteral("history"),
                QStringLiteral("claims"),  QStringLiteral("flagged"), QStringLiteral("timesheet")};
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The keys are built from the real current date, so the fixture's clock is set to the real
        // time to agree with them.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        // Comes before the test body, so replyShapes can register its own reply for a path
        // afterwards. Its expected lengths depend on that later reply being the one served.
        store->installAll();
    }
    // Releases the store before the fixture whose server it was given, then handles events still
    // queued so that they do not run into the next test.
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // Equal bounds in least and most demand an exact count; the wider ones allow for data that
    // varies with the date. The key column holds words that keyNamed resolves, and ranged says
    // whether a from and to query is expected.
    void listsSendTheirRequests_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ranged");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::newRow("every leave request") << "leave" << "" << "/leave-requests" << false << 8 << 8;
        QTest::newRow("leave types") << "types" << "" << "/leave-types" << false << 4 << 4;
        QTest::newRow("shift templates") << "shifts" << "" << "/shifts" << false << 5 << 5;
        QTest::newRow("this week's roster") << "roster" << "week" << "/assignments" << true << 40 << 60;
        // A least of 0 means an empty list passes, though a failed load still does not.
        QTest::newRow("this week's statuses") << "statuses" << "week" << "/roster-status" << true << 0 << 60;
        // Over 62 days these bounds come to roughly six or seven records a day.
        QTest::newRow("62 days worked") << "history" << "62 days" << "/attendance/history" << true << 370 << 420;
        QTest::newRow("this month's claims") << "claims" << "month" << "/attendance/clockout-claims" << true << 2 << 2;
        QTest::newRow("this month's flagged") << "flagged" << "month" << "/attendance/flagged" << true << 3 << 3;
        QTest::newRow("this month's timesheet") << "timesheet" << "month" << "/timesheet" << true << 1 << 12;
    }
    void listsSendTheirRequests()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(bool, ranged);
        QFETCH(int, least);
        QFETCH(int, most);
        key = keyNamed(key);
        signInSampleOwner(*f, *store);
        const std::optional<qsizetype> length = lengthOf(list, key);
        QVERIFY(length);
        // The length can be dereferenced here because the check above leaves the function when it
        // is none. The message prints the actual length, which the bare condition would not show.
        QVERIFY2(*length >= least && *length <= most, qPrintable(QString::number(*length)));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(path));
        // Exactly one request: a list that loaded twice would fail here even with the right
        // length.
        QCOMPARE(sent.size(), 1);
        const QStringList days = key.split(u'|');
        // Unranged rows have an empty key, which splits into a single part. The second part is
        // read only in the ranged branch, so at(1) stays within bounds.
        const QString query = ranged ? QStringLiteral("from=%1&to=%2").arg(days.at(0), days.at(1)) : QString();
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
    }

    // The key is the status filter: "PENDING" becomes status=PENDING and gives 2 requests, while
    // the empty key in the table above sends no query and gives all 8.
    void pendingLeaveAsksForItsStatus()
    {
        signInSampleOwner(*f, *store);
        const auto pending = settle(awaitProviderData(*f->container, leaveRequestsProvider(QStringLiteral("PENDING"))));
        QVERIFY(pending);
        QCOMPARE(pending->size(), 2);
        for (const LeaveRequest &r : *pending) {
            QVERIFY(r.hasBalance);
            QVERIFY(r.rosteredDays > 0);
        }
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/leave-requests")));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), QStringLiteral("status=PENDING"));
    }

    // The range goes out as written, through the query encoding; what
    // follows a second "|" is dropped.
    void rangeDaysGoOutUnchanged()
    {
        signInSampleOwner(*f, *store);
        // The key splits into three parts: the first becomes from, "a+b&c=d" becomes to, and the
        // last is dropped. The load has to succeed even though the second part is no date.
        QVERIFY(lengthOf(QStringLiteral("history"), QStringLiteral("2026-12-01|a+b&c=d|2026-12-31")));
        const QList<RecordedRequest> sent =
            f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/attendance/history")));
        QCOMPARE(sent.size(), 1);
        const QUrlQuery query(sent.first().query);
        QCOMPARE(query.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded), QStringLiteral("2026-12-01"));
        QCOMPARE(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), QStringLiteral("a+b&c=d"));
        // Shows that the ampersand was encoded: sent raw, to=a+b&c=d would be read as two items
        // and make three in all.
        QCOMPARE(query.queryItems().size(), 2);
    }

    // The six lists whose key is a day range; leave takes a status, and types and shifts take no
    // key.
    void rangeKeyWithoutBarFailsUnsent_data()
    {
        QTest::addColumn<QString>("list");
        for (const QString &list : {QStringLiteral("roster"), QStringLiteral("statuses"), QStringLiteral("history"),
                                    QStringLiteral("claims"), QStringLiteral("flagged"), QStringLiteral("timesheet")})
            QTest::newRow(qPrintable(list)) << list;
    }
    void rangeKeyWithoutBarFailsUnsent()
    {
        QFETCH(QString, list);
        signInSampleOwner(*f, *store);
        QVERIFY(!lengthOf(list, QStringLiteral("2026-12-01")));
        const QList<RecordedRequest> all = f->server.requests();
        // Looks for any path under /hr/ rather than for an empty log, so a request made by signing
        // in would not matter.
        QVERIFY(std::none_of(all.begin(), all.end(), [](const RecordedRequest &r) { return r.path.contains(u"/hr/"); }));
    }

    // Without a store the lists stay loading: they neither fail nor come back empty.
    void noStoreSendsNothing()
    {
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        std::vector<Subscription> held;
        for (const QString &list : everyList())
            watch(list, monthKey(), held);
        // Has to come before the checks below; otherwise the log could be empty merely because
        // nothing had been sent yet.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->container->read(attendanceHistoryProvider(monthKey())).isLoading);
        QVERIFY(f->container->read(leaveTypesProvider).isLoading);
        QVERIFY(f->server.requests().isEmpty());
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("length");  // -1: the list fails
        QTest::newRow("null is empty") << "history" << "/attendance/history" << QByteArray("null") << 0;
        QTest::newRow("an object fails") << "history" << "/attendance/history" << QByteArray("{}") << -1;
        // A valid array, but its element is a number, so the whole list fails instead of skipping
        // it.
        QTest::newRow("an element not an object") << "claims" << "/attendance/clockout-claims" << QByteArray("[1]")
                                                  << -1;
        // The second element is refused and takes the first down with it: the result is a failure,
        // not a length of 1.
        QTest::newRow("one element refused") << "types" << "/leave-types"
                                             << QByteArray(R"([{"name": "a"}, {"is_paid": "yes"}])") << -1;
        QTest::newRow("statuses, null") << "statuses" << "/roster-status" << QByteArray("null") << 0;
        // The number 12 and the text "12" count as the same id, so two elements give a length of
        // 1. Which status is kept is not checked.
        QTest::newRow("statuses, repeated and numeric ids")
            << "statuses" << "/roster-status"
            << QByteArray(R"([{"id": 12, "attendance_status": "LATE"}, {"id": "12", "attendance_status": "NO_SHOW"}])")
            << 1;
    }
    void replyShapes()
    {
        QFETCH(QString, list);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, length);
        f->server.on(QStringLiteral("GET"), hr(path), Reply::raw(body, "application/json"));
        signInSampleOwner(*f, *store);
        const std::optional<qsizetype> loaded = lengthOf(list, monthKey());
        // Compared as optionals, so a failure expected as -1 cannot be mistaken for an empty list
        // of length 0.
        QCOMPARE(loaded, length < 0 ? std::nullopt : std::optional<qsizetype>(length));
    }

    // Invalidating a family reloads every key somebody holds, not only the
    // one on screen.
    void invalidatingTheFamilyReloadsEveryHeldKey()
    {
        signInSampleOwner(*f, *store);
        const QString thisMonth = monthKey();
        const QString thisWeek = weekKey();
        std::vector<Subscription> held;
        watch(QStringLiteral("history"), thisMonth, held);
        watch(QStringLiteral("history"), thisWeek, held);
        const QString path = hr(QStringLiteral("/attendance/history"));
        // Both first loads have to be on record before the invalidation, so that the count of 4
        // below means two loads and two reloads.
        QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("GET"), path).size() == 2; }));
        QVERIFY(settle(awaitProviderData(*f->container, attendanceHistoryProvider(thisWeek))));
        // Passes the family itself rather than one of its keys, which is what reaches both held
        // lists.
        f->container->invalidate(attendanceHistoryProvider);
        QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("GET"), path).size() == 4; }));
        QSet<QString> asked;
        for (const RecordedRequest &r : f->server.requestsTo(QStringLiteral("GET"), path))
            asked << QUrlQuery(r.query).queryItemValue(QStringLiteral("from"));
        QCOMPARE(asked.size(), 2);
    }

    // All nine lists go with the app-wide reset list; the week does not.
    void everyListIsOnTheResetList()
    {
        const QList<const ProviderBase *> &reset = appResetList();
        // The element type is spelled out because the addresses have different pointer types, and
        // a plain braced list could not deduce a common one. The lookup compares addresses, so the
        // reset list has to hold these same objects.
        for (const ProviderBase *list :
             std::initializer_list<const ProviderBase *>{&leaveRequestsProvider, &leaveTypesProvider,
                                                         &rosterStatusProvider, &attendanceHistoryProvider,
                                                         &clockOutClaimsProvider, &flaggedClockInsProvider,
                                                         &timesheetProvider, &shiftAssignmentsProvider,
                                                         &shiftTemplatesProvider})
            QVERIFY2(reset.contains(list), qPrintable(list->name()));
        QVERIFY(!reset.contains(&attendanceWeekProvider));
    }

    void theWeekOutlastsSignOut()
    {
        signInSampleOwner(*f, *store);
        // Starting from none shows that the date read at the end comes from the value set below.
        QCOMPARE(f->container->read(attendanceWeekProvider), std::optional<QDate>());
        const QDate monday(2026, 12, 14);
        f->container->notifier(attendanceWeekProvider).set(monday);
        f->signOut();
        // Lets work queued by signing out run before the next sign-in, so a late reset would show
        // up in the final read.
        QCoreApplication::processEvents();
        signInSampleOwner(*f, *store);
        QCOMPARE(f->container->read(attendanceWeekProvider), std::optional<QDate>(monday));
    }

    void refusedWithoutHrRead()
    {
        // Taken away before signing in, so the session starts without the permission. The change
        // is made to this test's own store, which init replaces for the next one.
        store->account(SampleStore::managerEmail())->permissions.removeAll(QStringLiteral("hr.read"));
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        QVERIFY(!lengthOf(QStringLiteral("roster"), weekKey()));
    }

    // The sample shows what the screens must handle: today's shifts still
    // open, some late, two rejected, one capped, two closed by the system
    // awaiting a claim beside the claims.
    void theSampleCoversTheCases()
    {
        signInSampleOwner(*f, *store);
        const auto claims = settle(awaitProviderData(*f->container, clockOutClaimsProvider(monthKey())));
        QVERIFY(claims);
        const auto history = settle(awaitProviderData(*f->container, attendanceHistoryProvider(lastDaysKey(62))));
        QVERIFY(history);
        int open = 0;
        int late = 0;
        int rejected = 0;
        int capped = 0;
        int awaitingClaim = 0;
        for (const AttendanceRecord &r : *history) {
            // The work date is text, so today is formatted the same way before comparing. A record
            // counts as open when it has no clock-out and belongs to today.
            open += !r.clockOutAt && r.workDate == dayText(QDate::currentDate()) ? 1 : 0;
            late += r.late ? 1 : 0;
            rejected += r.rejected ? 1 : 0;
            capped += r.autoClosedReason == u"CAP" ? 1 : 0;
            // The empty reason keeps the capped record out of this count, and the claim state
            // leaves out records that already have a claim.
            awaitingClaim += r.autoClosed && r.claimState == ClaimState::none && r.autoClosedReason.isEmpty() ? 1 : 0;
        }
        QVERIFY(open >= 3);
        // Integer division sets strict bounds: with 400 records, late has to lie between 21 and
        // 79.
        QVERIFY(late > history->size() / 20 && late < history->size() / 5);
        QCOMPARE(rejected, 2);
        QCOMPARE(capped, 1);
        QCOMPARE(awaitingClaim, 2);
    }
};

// The class has Q_OBJECT and is defined in a source file, so its moc output is included below,
// after the full definition it needs.
QUOVEN_TEST(AttendanceListsTest)
#include "AttendanceListsTest.moc"
