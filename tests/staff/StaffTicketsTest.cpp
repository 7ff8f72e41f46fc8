#include "staff/requests/StaffRequestRepository.h"
#include "staff/requests/ui/StaffTicketsPage.h"
#include "staff/requests/ui/TicketCards.h"
#include "staff/requests/ui/TicketTexts.h"
#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/PageRefresh.h"
#include "ui/StatusMessagePanel.h"
#include "ui/dates/LocalZone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// Staff tickets: the record and its rules, and the inbox over the stand-in
// (its requests by status, layouts, decisions and the one-at-a-time lock).
class StaffTicketsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    static QString ticketsPath() { return QStringLiteral("/stores/%1/tickets").arg(SampleStore::storeId()); }
    QList<RecordedRequest> ticketGets() const { return f->server.requestsTo(QStringLiteral("GET"), ticketsPath()); }
    // Lists the status of each ticket request in the order of arrival. A request with no status
    // parameter appears as "-", which keeps the unfiltered list apart from a status sent empty.
    QStringList getStatuses() const
    {
        QStringList statuses;
        for (const RecordedRequest &r : ticketGets())
            statuses << (r.hasQueryItem(QStringLiteral("status")) ? r.queryValue(QStringLiteral("status"))
                                                                   : QStringLiteral("-"));
        return statuses;
    }
    static StaffTicket ticket(QJsonObject json) { return StaffTicket::fromJson(json); }
    static QList<ContentButton *> buttons(QWidget &page, const char *name)
    {
        return page.findChildren<ContentButton *>(QLatin1String(name));
    }
    // Finds the button by the ticket id stored on it, not by position. isVisibleTo passes over
    // buttons hidden inside the page. The result is null when there is none, so tests wait for it
    // to be non-null before they click.
    ContentButton *buttonOf(QWidget &page, const char *name, const QString &id)
    {
        for (ContentButton *b : buttons(page, name)) {
            if (b->property("ticketId").toString() == id && b->isVisibleTo(&page))
                return b;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Open note dialogs are deleted first, while the container and server behind them still
        // exist.
        deleteDialogRoutes();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void readerDefaultsAndTypes()
    {
        // The reader tolerates what is absent but not what is wrong. Missing fields take defaults,
        // a null title becomes an empty string and an unreadable date means no date, whereas a
        // number for the title or a boolean for the status throws.
        const StaffTicket empty = ticket({});
        QCOMPARE(empty.category, QStringLiteral("OTHER"));
        QCOMPARE(empty.status, QStringLiteral("PENDING"));
        QVERIFY(!empty.createdAt);
        const StaffTicket nulls = ticket({{QStringLiteral("title"), QJsonValue::Null},
                                          {QStringLiteral("created_at"), QStringLiteral("yesterday")}});
        QCOMPARE(nulls.title, QString());
        QVERIFY(!nulls.createdAt);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ticket({{QStringLiteral("title"), 5}}));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ticket({{QStringLiteral("status"), true}}));
    }

    // One code is given to both the category and the status lookup, so most rows test a known
    // value in one and the fallback in the other. SAFETY is a category but no status, hence
    // "Awaiting approval"; APPROVED is a status but no category, hence "Other".
    void labels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("status");
        // The tone is carried as an int, so that the enum needs no meta type for the test table.
        QTest::addColumn<int>("tone");
        QTest::newRow("known") << QStringLiteral("SAFETY") << QStringLiteral("Safety & hygiene")
                               << QStringLiteral("Awaiting approval") << int(ChipTone::warning);
        QTest::newRow("approved") << QStringLiteral("APPROVED") << QStringLiteral("Other") << QStringLiteral("Approved")
                                  << int(ChipTone::success);
        QTest::newRow("rejected") << QStringLiteral("REJECTED") << QStringLiteral("Other") << QStringLiteral("Rejected")
                                  << int(ChipTone::destructive);
        QTest::newRow("cancelled") << QStringLiteral("CANCELLED") << QStringLiteral("Other")
                                   << QStringLiteral("Cancelled") << int(ChipTone::neutral);
        QTest::newRow("unknown") << QStringLiteral("ON_HOLD") << QStringLiteral("Other")
                                 << QStringLiteral("Awaiting approval") << int(ChipTone::warning);
    }
    void labels()
    {
        QFETCH(QString, code);
        QFETCH(QString, category);
        QFETCH(QString, status);
        QFETCH(int, tone);
        const AppLocalizations en{AppLocalizationsEn()};
        QCOMPARE(ticketCategoryLabel(code, en), category);
        QCOMPARE(ticketStatusLabel(code, en).label, status);
        QCOMPARE(int(ticketStatusLabel(code, en).tone), tone);
    }

    void waitingHours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<qint64>("hours");  // -1: none
        // Whole hours are counted and the rest is cut off: 23 h 59 min is 86340 seconds, which
        // gives 23, while 86400 seconds gives 24.
        QTest::newRow("just under a day") << QStringLiteral("PENDING") << qint64(23 * 3600 + 59 * 60) << qint64(23);
        QTest::newRow("a day") << QStringLiteral("PENDING") << qint64(24 * 3600) << qint64(24);
        // A creation time ten minutes ahead, as from a clock that runs differently, counts as zero
        // hours and not as a negative wait.
        QTest::newRow("in the future") << QStringLiteral("PENDING") << qint64(-600) << qint64(0);
        // A decided ticket no longer waits, so there is no value however old it is.
        QTest::newRow("decided") << QStringLiteral("APPROVED") << qint64(50 * 3600) << qint64(-1);
    }
    void waitingHours()
    {
        QFETCH(QString, status);
        QFETCH(qint64, secondsAgo);
        QFETCH(qint64, hours);
        const QDateTime now = f->clock.now();
        StaffTicket t = ticket({{QStringLiteral("status"), status}});
        t.createdAt = now.addSecs(-secondsAgo);
        // Minus one can stand for "none" because the wait itself does not go below zero.
        QCOMPARE(ticketWaitingHours(t, now).value_or(-1), hours);

        // The card shows the badge from 24 hours on.
        TicketRow row(t, AppLocalizationsEn(), now, {});
        QLabel *badge = row.findChild<QLabel *>(QStringLiteral("ticketWaiting"));
        // With the rows above, 24 hours gives a badge, while 23, 0 and -1 do not. The fixed text
        // below fits because a single row reaches the limit.
        QCOMPARE(badge != nullptr, hours >= 24);
        if (badge)
            QCOMPARE(badge->text(), QStringLiteral("Waiting 24h"));
    }

    void sentTimeByYear()
    {
        // This zone is seven hours ahead of UTC, the shift between each input and its expected
        // text. Without a fixed zone the result would depend on the machine.
        LocalZone zone("Asia/Ho_Chi_Minh");
        const QDateTime now(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC);
        // The same year as now, so day and month are enough: 02:05 UTC becomes 09:05 on 2 March.
        QCOMPARE(ticketSentTime(QDateTime(QDate(2026, 3, 2), QTime(2, 5), Qt::UTC), now), QStringLiteral("02/03 · 09:05"));
        // The year is the PC's: late on 31 December in UTC is already this year here.
        QCOMPARE(ticketSentTime(QDateTime(QDate(2025, 12, 31), QTime(18, 30), Qt::UTC), now),
                 QStringLiteral("01/01 · 01:30"));
        // Still December 2025 after the shift, while now is in 2026, so the year is written out.
        QCOMPARE(ticketSentTime(QDateTime(QDate(2025, 12, 12), QTime(2, 30), Qt::UTC), now),
                 QStringLiteral("12/12/2025 · 09:30"));
    }

    void ownTicket_data()
    {
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("own");
        QTest::newRow("manager's own") << QStringLiteral("u-2") << QStringLiteral("MANAGER") << true << true;
        // An owner's own ticket does not count as own, unlike a manager's, so the rule that keeps
        // people from deciding their own requests does not bind the owner.
        QTest::newRow("owner's own") << QStringLiteral("u-2") << QStringLiteral("OWNER") << true << false;
        QTest::newRow("someone else's") << QStringLiteral("u-3") << QStringLiteral("MANAGER") << true << false;
        // A ticket without a sender belongs to nobody and must not match the reader.
        QTest::newRow("no sender") << QString() << QStringLiteral("MANAGER") << true << false;
        // The signed-out case passes an empty user id as well, as the call below shows, so neither
        // the id nor the role can make the ticket count as own.
        QTest::newRow("signed out") << QStringLiteral("u-2") << QStringLiteral("MANAGER") << false << false;
    }
    void ownTicket()
    {
        QFETCH(QString, staffId);
        QFETCH(QString, role);
        QFETCH(bool, signedIn);
        QFETCH(bool, own);
        const StaffTicket t = ticket({{QStringLiteral("staff_id"), staffId}});
        QCOMPARE(isOwnTicket(t, signedIn ? QStringLiteral("u-2") : QString(), role, signedIn), own);
    }

    void countLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("vi");
        // English takes the plural for zero as well as for three; the Vietnamese wording is the
        // same for every count.
        QTest::newRow("none") << 0 << QStringLiteral("0 pending requests") << QString::fromUtf8("0 phiếu chờ duyệt");
        QTest::newRow("one") << 1 << QStringLiteral("1 pending request") << QString::fromUtf8("1 phiếu chờ duyệt");
        QTest::newRow("many") << 3 << QStringLiteral("3 pending requests") << QString::fromUtf8("3 phiếu chờ duyệt");
    }
    void countLine()
    {
        QFETCH(int, count);
        QFETCH(QString, en);
        QFETCH(QString, vi);
        QCOMPARE(pendingTicketsLine(count, AppLocalizationsEn()), en);
        QCOMPARE(pendingTicketsLine(count, AppLocalizationsVi()), vi);
    }

    void repositoryReadsTheListAndRefusesOtherShapes()
    {
        signInSampleOwner(*f, *store);
        const auto repository = f->container->read(staffRequestRepositoryProvider);
        const QList<StaffTicket> pending = settle(repository->fetchTickets(SampleStore::storeId(), QStringLiteral("PENDING")));
        QCOMPARE(pending.size(), 3);
        QCOMPARE(getStatuses(), QStringList{QStringLiteral("PENDING")});
        // An object wrapped around the array is refused. Taking it for an empty inbox would hide a
        // changed answer behind "no tickets".
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("tickets"), QJsonArray{}}}), ticketsPath());
        // Held as a Pending rather than settled, because the failure is the expected result and
        // its exception is examined afterwards.
        Pending<QList<StaffTicket>> wrongShape(repository->fetchTickets(SampleStore::storeId(), {}));
        QVERIFY(wrongShape.waitDone());
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, std::rethrow_exception(wrongShape.error()));
        // A null body, unlike the wrong shape above, is an allowed answer and reads as no tickets.
        f->server.failNext(1, Reply::json(QJsonValue::Null), ticketsPath());
        QVERIFY(settle(repository->fetchTickets(SampleStore::storeId(), {})).isEmpty());
    }

    void pageRequestsByFilterAndReloadsEveryKey()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        // The page needs its width before it is shown, since the width picks the layout; at 1000
        // it is the list beside the panel.
        page->resize(1000, 700);
        QVERIFY(showWindow(window, {1000, 700}));
        auto *count = page->findChild<QLabel *>(QStringLiteral("ticketsCount"));
        QTRY_VERIFY(count->isVisible());
        QCOMPARE(count->text(), QString::fromUtf8("3 phiếu chờ duyệt"));
        QCOMPARE(getStatuses(), QStringList{QStringLiteral("PENDING")});
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("ticketsMasterDetail")));

        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-ALL")));
        QTRY_COMPARE(getStatuses().size(), 2);
        // The filter for all tickets leaves the status parameter out instead of sending a special
        // value.
        QCOMPARE(getStatuses().last(), QStringLiteral("-"));
        QTRY_COMPARE(page->findChildren<TicketListItem *>().size(), 13);

        // Reload asks every status loaded, retry (through the view) only the
        // one shown.
        f->server.clearRequests();
        click(page->findChild<ContentButton *>(QStringLiteral("ticketsReload")));
        QTRY_COMPARE(getStatuses().size(), 2);
        const QStringList reloaded = getStatuses();
        // Compared as a set, since the order in which the two lists are asked for again is not
        // part of the rule.
        QCOMPARE(QSet<QString>(reloaded.begin(), reloaded.end()),
                 (QSet<QString>{QStringLiteral("PENDING"), QStringLiteral("-")}));

        f->server.clearRequests();
        // A failed reload over data keeps the list under the reconnect note.
        f->server.failNext(50, Reply::error(500, QStringLiteral("BOOM")), ticketsPath());
        // The empty status is the key of the unfiltered list, the one on screen. Fifty failures
        // are queued so that the automatic retries cannot reach a good answer.
        f->container->invalidate(staffTicketsProvider(QString()));
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll moves the fixture's clock by a second, because the pauses between retries
            // are measured on it.
            f->clock.advance(std::chrono::milliseconds(1000));
            return page->findChild<QLabel *>(QStringLiteral("ticketsReconnecting")) != nullptr;
        }));
        // All 13 tickets are still listed: data already loaded outlives a failed reload.
        QCOMPARE(page->findChildren<TicketListItem *>().size(), 13);
    }

    void narrowGridWithOwnTicketForTheManager()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        page->resize(700, 800);
        QVERIFY(showWindow(window, {700, 800}));
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        QVERIFY(!page->isWide());
        // tk-02 is the manager's own: the sentence instead of the buttons.
        QCOMPARE(buttons(*page, "ticketApprove").size(), 2);
        QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("ticketOwnNote")).size(), 1);
        // No layout ties the page to the window here, so both are resized. The wider page must
        // switch to the panel layout while it is open, without being made again.
        window.resize(1000, 800);
        page->resize(1000, 800);
        QTRY_VERIFY(page->isWide());
        QVERIFY(page->findChild<TicketDetailPanel *>());
    }

    void emptyFaces()
    {
        signInSampleOwner(*f, *store);
        // Two empty answers, one for the pending list and one for the unfiltered list opened
        // further down. Each filter has a sentence of its own for the empty state.
        f->server.failNext(2, Reply::json(QJsonArray{}), ticketsPath());
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 700}));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("ticketsEmpty")));
        // Looks for an exact text among the labels shown on the page. The visibility check matters
        // because a hidden label may hold the same words.
        auto hasText = [page](const QString &text) {
            for (QLabel *l : page->findChildren<QLabel *>())
                if (l->text() == text && l->isVisibleTo(page))
                    return true;
            return false;
        };
        QTRY_VERIFY(hasText(QString::fromUtf8("Không có phiếu nào đang chờ xử lý.")));
        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-ALL")));
        QTRY_VERIFY(hasText(QString::fromUtf8("Chưa có phiếu yêu cầu nào.")));
    }

    void loadingWithoutAStore()
    {
        // The account has an empty store id, so there is no store to ask for tickets. The page has
        // to keep its loading face instead of sending a request with a hole in the path.
        SignedInUser user = owner(QStringLiteral("acc-owner-1"), QString());
        f->signIn(user);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 700}));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("loadingFace")));
        // Gives anything already queued a chance to run before the absence of requests is checked.
        QCoreApplication::processEvents();
        QVERIFY(ticketGets().isEmpty());
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("ticketsCount"))->isVisible());
    }

    // From 900 px the list sits beside the detail panel; narrower, a grid
    // of cards.
    void layoutsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two widths sit on either side of the limit, and 900 itself already counts as wide.
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void layoutsByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        page->resize(width, 700);
        QVERIFY(showWindow(window, {width, 700}));
        // Accepts an item of either layout, so the wait ends in both rows of the table and a wrong
        // layout is reported by the comparisons below.
        QTRY_VERIFY(!page->findChildren<TicketListItem *>().isEmpty() || !page->findChildren<TicketRow *>().isEmpty());
        QCOMPARE(page->isWide(), wide);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("ticketsMasterDetail")) != nullptr, wide);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("ticketsGrid")) != nullptr, !wide);
        if (wide) {
            // Nothing chosen yet: the panel shows the first ticket.
            QCOMPARE(page->findChild<TicketDetailPanel *>()->property("ticketId").toString(), QStringLiteral("tk-01"));
        }
    }

    // Pull-to-refresh reloads every status at once and is over at once,
    // not when the lists are back; switching the filter afterwards shows
    // the fresh lists, the pending count too.
    void pullToRefreshReloadsEveryStatusAndEndsAtOnce()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 700}));
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-REJECTED")));
        QTRY_COMPARE(getStatuses().size(), 2);
        QTRY_VERIFY(!page->findChildren<TicketRow *>().isEmpty());
        f->server.clearRequests();
        // Both reloads are answered late and with empty lists. The delay makes it possible to see
        // that the refresh is over before the answers come, and the empty lists differ visibly
        // from the old ones.
        f->server.failNext(2, Reply::json(QJsonArray{}).withDelay(300), ticketsPath());
        page->pageRefresh()->refresh();
        // Checked straight after the call, with no waiting in between, so a refresh that lasted
        // until the answers would fail here.
        QVERIFY(!page->pageRefresh()->isRefreshing());
        QTRY_COMPARE(getStatuses().size(), 2);
        const QStringList reloaded = getStatuses();
        QCOMPARE(QSet<QString>(reloaded.begin(), reloaded.end()),
                 (QSet<QString>{QStringLiteral("PENDING"), QStringLiteral("REJECTED")}));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("ticketsEmpty")));
        // The count is of pending tickets, though the rejected list is on screen. It falls to zero
        // because the pending list was reloaded too.
        QTRY_COMPARE(page->findChild<QLabel *>(QStringLiteral("ticketsCount"))->text(),
                     QString::fromUtf8("0 phiếu chờ duyệt"));
        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-PENDING")));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("ticketsEmpty")));
        // Still the two requests of the refresh: going back to the pending filter uses the list
        // already reloaded and does not send a third.
        QCOMPARE(getStatuses().size(), 2);
    }

    // The error face's Retry reloads the status shown, not the others.
    void retryReloadsOnlyTheStatusShown()
    {
        signInSampleOwner(*f, *store);
        // One refusal is queued, so a silent retry would be given the real list and no error face
        // would appear; the page has to take a 403 as final.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), ticketsPath());
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 700}));
        // Returns the error face that is visible on the page, or null. It is looked up anew each
        // time, because switching the filter can replace or hide it.
        const auto failedFace = [page]() -> QWidget * {
            for (QWidget *face : page->findChildren<QWidget *>(QStringLiteral("failedFace")))
                if (face->isVisibleTo(page))
                    return face;
            return nullptr;
        };
        QTRY_VERIFY(failedFace());
        // Visits the unfiltered list and comes back, so that two statuses have been loaded.
        // Without this the test could not tell a retry of one status from a reload of all.
        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-ALL")));
        QTRY_VERIFY(!page->findChildren<TicketRow *>().isEmpty());
        click(page->findChild<ChoicePill *>(QStringLiteral("ticketsFilter-PENDING")));
        QTRY_VERIFY(failedFace());
        // Cleared just before the press, so that the single PENDING request at the end can come
        // from Retry alone.
        f->server.clearRequests();
        auto *panel = qobject_cast<StatusMessagePanel *>(failedFace());
        QVERIFY(panel && panel->actionButton());
        QVERIFY(!panel->messageLabel()->text().isEmpty());
        click(panel->actionButton());
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        QCOMPARE(getStatuses(), QStringList{QStringLiteral("PENDING")});
    }

    void approvingSendsTheNoteAndLocksTheButtonsMeanwhile()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 800}));
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        QTRY_VERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
        const QString path = ticketsPath() + QStringLiteral("/tk-01/approve");
        // The decision's answer is held back: the second press meanwhile is
        // refused by the page, not sent.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}), path);
        // Holding the answer keeps the decision under way for as long as the test needs, instead
        // of relying on a delay.
        f->server.holdAnswers(path);
        click(buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        // busyId names the ticket being decided. It locks the whole page and not just that ticket:
        // the buttons of tk-03 are disabled below as well.
        QTRY_COMPARE(page->busyId(), QStringLiteral("tk-01"));
        QTRY_VERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-03")));
        ContentButton *other = buttonOf(*page, "ticketApprove", QStringLiteral("tk-03"));
        QVERIFY(!other->isEnabled());
        QVERIFY(!buttonOf(*page, "ticketReject", QStringLiteral("tk-01"))->isEnabled());
        click(other);
        // A full exchange with the server gives a POST from the press on tk-03 time to arrive;
        // busyId must not have moved to that ticket either.
        QVERIFY(roundTrip(*f));
        QCOMPARE(page->busyId(), QStringLiteral("tk-01"));
        f->server.releaseHeldAnswers();
        // Either sign that the decision has finished will do here; the next line then insists on
        // the lock being released.
        QTRY_VERIFY(openDialogShows(QString::fromUtf8("Thành công")) || page->busyId().isEmpty());
        QTRY_VERIFY(page->busyId().isEmpty());
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), path);
        QCOMPARE(posts.size(), 1);
        // Approving needs no reason: the dialog was confirmed untouched, and the note is sent as
        // an empty string, not left out.
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{QStringLiteral("note"), QString()}}));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), ticketsPath() + QStringLiteral("/tk-03/approve")).isEmpty());
    }

    void rejectingNeedsAReasonAndTakesThePanelNote()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        page->resize(1000, 800);
        QVERIFY(showWindow(window, {1000, 800}));
        QTRY_VERIFY(page->findChild<TicketDetailPanel *>());
        auto *note = page->findChild<AppTextField *>(QStringLiteral("ticketPanelNote"));
        QVERIFY(note);
        // The spaces at both ends are deliberate: the note dialog must open with the panel's text
        // already trimmed.
        note->setText(QStringLiteral("  Máy đã hỏng hẳn  "));
        // The panel is made before it is shown: wait for the button to
        // press, not for the panel (a busy machine once pressed nothing
        // here and crashed).
        QTRY_VERIFY(buttonOf(*page, "ticketReject", QStringLiteral("tk-01")));
        click(buttonOf(*page, "ticketReject", QStringLiteral("tk-01")));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("ticketNoteField")));
        auto *field = inOpenDialogs<AppTextField>(QStringLiteral("ticketNoteField"));
        QCOMPARE(field->text(), QString::fromUtf8("Máy đã hỏng hẳn"));
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm"));
        QVERIFY(confirm->isPressEnabled());
        // Spaces alone are no reason, so the confirm button is blocked, yet the counter still
        // counts them as typed: 3 of 300.
        field->setText(QStringLiteral("   "));
        QVERIFY(!confirm->isPressEnabled());
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("ticketNoteCounter"))->text(), QStringLiteral("3/300"));
        // The field keeps its outer spaces while it is edited; they are taken off when the note is
        // sent, as the request body below shows.
        field->setText(QStringLiteral(" Hết hạn bảo hành "));
        QVERIFY(confirm->isPressEnabled());
        click(confirm);
        const QString path = ticketsPath() + QStringLiteral("/tk-01/reject");
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("note"), QString::fromUtf8("Hết hạn bảo hành")}}));
        // The list reloads without it; the panel moves to the first left.
        QTRY_COMPARE(page->findChildren<TicketListItem *>().size(), 2);
    }

    // A decision that went through holds its ticket until a reload has
    // replaced it: after a failed reload its buttons stay held, a press
    // sends nothing, and the other tickets can be decided again.
    void aDecidedTicketStaysHeldUntilAReloadReplacesIt()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 800}));
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        const QString path = ticketsPath() + QStringLiteral("/tk-01/approve");
        // Set after the first load and on the list path alone, so the approval itself goes through
        // and just the reload that follows it fails.
        f->server.failNext(50, Reply::error(500, QStringLiteral("BOOM")), ticketsPath());
        QTRY_VERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
        click(buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        // Steps the clock until the automatic retries are used up and the page admits that its
        // list is old.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return page->findChild<QLabel *>(QStringLiteral("ticketsReconnecting")) != nullptr;
        }));
        QTRY_VERIFY(openDialogShows(QString::fromUtf8("Thành công")));
        // The earlier dialogs are removed so that the search for a confirm button further down can
        // find nothing but a newly opened one.
        deleteDialogRoutes();
        // Two separate holds meet here. busyId covers a decision under way and is already free, so
        // tk-03 can be decided; isAwaitingReload covers tk-01 until a fresh list arrives. Dropping
        // the second would allow a ticket shown from old data to be decided twice.
        QVERIFY(page->busyId().isEmpty());
        QVERIFY(page->isAwaitingReload(QStringLiteral("tk-01")));
        QTRY_VERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
        ContentButton *again = buttonOf(*page, "ticketApprove", QStringLiteral("tk-01"));
        QVERIFY(!again->isEnabled());
        QVERIFY(!buttonOf(*page, "ticketReject", QStringLiteral("tk-01"))->isEnabled());
        QVERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-03"))->isEnabled());
        // The press would open the note dialog at once.
        click(again);
        // Calls the page directly, past the disabled button, to show that the page itself refuses.
        // The ticket made here has just an id and is PENDING by default, so its status is not what
        // stops it.
        page->decide(ticket({{QStringLiteral("id"), QStringLiteral("tk-01")}}), true, QString());
        QVERIFY(!inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);

        // A reload that answers frees the page: the decided ticket is gone.
        f->server.clearFaults();
        click(page->findChild<ContentButton *>(QStringLiteral("ticketsReload")));
        // The approval was carried out by the sample store and not by a prepared reply, so the
        // fresh list really has one ticket fewer.
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 2);
        QVERIFY(!page->isAwaitingReload(QStringLiteral("tk-01")));
        QVERIFY(!buttonOf(*page, "ticketApprove", QStringLiteral("tk-01")));
    }

    void aDecidedTicketReportsTheServersSentence()
    {
        signInSampleOwner(*f, *store);
        QWidget window;
        auto *page = new StaffTicketsPage(*f->container, &window);
        QVERIFY(showWindow(window, {700, 800}));
        QTRY_COMPARE(page->findChildren<TicketRow *>().size(), 3);
        const QString path = ticketsPath() + QStringLiteral("/tk-03/approve");
        // Stands for a ticket that someone else has decided in the meantime: the list still offers
        // it, but the server answers the approval with a conflict.
        f->server.failNext(1, Reply::error(409, QStringLiteral("TICKET_ALREADY_DECIDED")), path);
        QTRY_VERIFY(buttonOf(*page, "ticketApprove", QStringLiteral("tk-03")));
        click(buttonOf(*page, "ticketApprove", QStringLiteral("tk-03")));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("ticketNoteConfirm")));
        QTRY_VERIFY(openDialogShows(QString::fromUtf8("Thất bại")));
        // A refused decision must free the page as well; otherwise the buttons of all tickets
        // would stay locked after one conflict.
        QVERIFY(page->busyId().isEmpty());
    }
};

QUOVEN_TEST(StaffTicketsTest)
#include "StaffTicketsTest.moc"
