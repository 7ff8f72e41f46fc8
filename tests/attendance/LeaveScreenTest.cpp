#include "attendance/LeaveRequests.h"
#include "attendance/ui/LeaveRequestsTab.h"
#include "attendance/ui/LeaveScreen.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/RoomCheck.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStaff.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/PageRefresh.h"
#include "ui/StatusChip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The requests tab of the leave page over the stand-in: order, the layout
// by width, the lines of a row, and the approve and reject flows with their
// outcomes.
class LeaveScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside f, so it is created after f and reset before it.
    std::unique_ptr<SampleStore> store;
    // Owns the page through its layout; page itself is only a QPointer, which turns null when the
    // window goes or when a test deletes the page directly.
    std::unique_ptr<QWidget> window;
    QPointer<LeaveScreen> page;

    static QString hr(const QString &tail) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + tail; }
    static QString decisionPath(const char *id, const char *what)
    {
        return hr(QStringLiteral("/leave-requests/%1/%2").arg(QLatin1String(id), QLatin1String(what)));
    }
    // Looks the name up in the sample staff, so expected texts follow the sample data. An unknown
    // code gives an empty string.
    static QString nameOf(const char *code)
    {
        for (const standin::SampleStaffMember &m : standin::sampleStaff())
            if (m.code == QLatin1String(code))
                return m.fullName;
        return {};
    }
    // Counts reads of the list under every status filter, because the query is not part of the
    // path. Tests take the count before an action and compare it afterwards.
    int listReads() const { return int(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/leave-requests"))).size()); }
    // Finds the row or card that carries this request id, whichever the current layout uses. Null
    // means the page is gone or the entry is not built yet, so callers poll for it. Look entries
    // up again after a reload or a change of layout instead of keeping the pointer.
    QWidget *entry(const QString &id) const
    {
        if (!page)
            return nullptr;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            // isHidden tells only whether the widget itself was hidden, so an entry still counts
            // while a parent is not shown.
            if ((w->objectName() == u"leaveRequestRow" || w->objectName() == u"leaveRequestCard")
                && w->property("requestId").toString() == id && !w->isHidden())
                return w;
        }
        return nullptr;
    }
    template<class T = QWidget>
    T *inEntry(const QString &id, const char *name) const
    {
        QWidget *e = entry(id);
        return e ? e->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QString entryText(const QString &id, const char *name) const
    {
        auto *label = inEntry<QLabel>(id, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Ids in the order in which findChildren walks the widget tree, not sorted by position on
    // screen.
    QStringList shownOrder() const
    {
        QStringList ids;
        for (QWidget *w : page->findChildren<QWidget *>())
            if ((w->objectName() == u"leaveRequestRow" || w->objectName() == u"leaveRequestCard") && !w->isHidden())
                ids << w->property("requestId").toString();
        return ids;
    }
    // Shows the page and returns once the first sample request has an entry. That wait needs lv-1
    // in the list, so a test with an empty list has to build its window itself.
    void openPage(int width = 1000, bool english = true)
    {
        // The locale is settled before the page is built, so its texts are English from the start.
        // With english false the fixture's own locale stays.
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Without margins here the page is exactly as wide as the window.
        layout->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; addWidget below hands it to the window, which then deletes it.
        page = new LeaveScreen(*f->container, LeaveScreen::Settings{});
        layout->addWidget(page);
        QVERIFY(showWindow(*window, {width, 900}));
        QTRY_VERIFY(entry(QStringLiteral("lv-1")));
    }
    // The dialog opened last, or null when none is open; tests use the null to wait for a dialog
    // to close.
    static DialogRoute *topRoute()
    {
        const QList<DialogRoute *> routes = openDialogRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // Dialogs and the window go first, because the page was given a reference to the container
        // that f owns. The store uses f's server, so f goes last, and the final turn of the event
        // loop delivers what is still queued before the next test starts.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void pendingFirstAndTheLayoutFollowsTheWidth()
    {
        openPage(1000);
        QCOMPARE(shownOrder(), (QStringList{"lv-1", "lv-2", "lv-3", "lv-4", "lv-5", "lv-6", "lv-7", "lv-8"}));
        auto *tab = page->requestsTab();
        // Brings the tab, not the window, to the given width and then checks the layout, the kind
        // of entry and the reason column.
        const auto check = [&](int width, LeaveRequestsLayout layout, bool reasonColumn) {
            // The page's side margins follow the width too: a step or two.
            for (int step = 0; step < 3 && tab->width() != width; ++step) {
                // Shifts the window by what the tab is off: with a window of 1000, a tab of 960
                // and a target of 900, the window becomes 940. If the margins change on the way,
                // the next step corrects the rest.
                window->resize(window->width() + width - tab->width(), 900);
                (void)QTest::qWaitFor([&] { return tab->width() == width; }, 2000);
            }
            QTRY_COMPARE(tab->width(), width);
            QTRY_COMPARE(tab->shownLayout(), layout);
            QTRY_VERIFY(entry(QStringLiteral("lv-1")));
            const bool cards = layout == LeaveRequestsLayout::cards;
            QCOMPARE(entry(QStringLiteral("lv-1"))->objectName(),
                     cards ? QStringLiteral("leaveRequestCard") : QStringLiteral("leaveRequestRow"));
            // A column that was never built and one that is hidden both count as not shown.
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("leaveColumnReason")) != nullptr
                         && !page->findChild<QLabel *>(QStringLiteral("leaveColumnReason"))->isHidden(),
                     reasonColumn);
        };
        // Both sides of each limit: 900 is the first width with the reason column and 899 the last
        // without it; 600 is the narrowest table and 599 already gives cards.
        check(900, LeaveRequestsLayout::wideTable, true);
        check(899, LeaveRequestsLayout::table, false);
        check(600, LeaveRequestsLayout::table, false);
        check(599, LeaveRequestsLayout::cards, false);
        QCOMPARE(shownOrder().first(), QStringLiteral("lv-1"));
    }

    // Every field of a row has its own room at every width, in both
    // languages, for the owner (decision buttons) and a reader (status
    // chips): no two texts, chips or buttons overlap, and none is cut
    // vertically (a text is as high as its lines need).
    void everyFieldHasItsOwnRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("operate");
        // These are window widths; the tab inside may be narrower. Four widths, two languages and
        // two roles make 16 rows.
        for (const int width : {1350, 950, 850, 560}) {
            for (const bool english : {false, true}) {
                for (const bool operate : {true, false}) {
                    QTest::addRow("%d %s %s", width, english ? "en" : "vi", operate ? "owner" : "reader")
                        << width << english << operate;
                }
            }
        }
    }
    void everyFieldHasItsOwnRoom()
    {
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(bool, operate);
        if (!operate) {
            // The reduced rights are set on the account before it signs in, and then in the
            // container's permission set, which is what the page is built with.
            store->account(SampleStore::managerEmail())->permissions = QStringList{QStringLiteral("hr.read")};
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
            f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read")});
        }
        openPage(width, english);
        // The layout is compared with the one for the tab's actual width, so measuring starts only
        // after the switch to it is done.
        QTRY_VERIFY(page->requestsTab()->shownLayout() == leaveRequestsLayoutFor(page->requestsTab()->width()));
        // lv-8 is the last sample request; once it has an entry, the list is filled.
        QTRY_VERIFY(entry(QStringLiteral("lv-8")));
        QCoreApplication::processEvents();
        QList<QWidget *> entries;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if ((name == u"leaveRequestRow" || name == u"leaveRequestCard" || name == u"leaveTableHeader")
                && w->isVisible())
                entries.append(w);
        }
        // Guards the loop below, which would pass without checking anything if no entry were
        // found. Eight requests give eight entries, and a table adds its header.
        QVERIFY(entries.size() >= 8);
        for (QWidget *e : entries) {
            // An empty string means no fault; otherwise the text becomes the failure message.
            const QString fault = roomFaultIn(e);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void theLinesOfARow()
    {
        openPage(1000);
        QCOMPARE(entryText(QStringLiteral("lv-1"), "leaveBalance"), QStringLiteral("9/12 days left"));
        QCOMPARE(entryText(QStringLiteral("lv-2"), "leaveBalance"), QStringLiteral("Used 1.5 days · unlimited"));
        // Drops the part before the first separator, so the check does not depend on the sample
        // dates: "<dates> · 0.5 days" leaves "0.5 days".
        QCOMPARE(entryText(QStringLiteral("lv-2"), "leaveDates").section(QStringLiteral(" · "), 1),
                 QStringLiteral("0.5 days"));
        QCOMPARE(entryText(QStringLiteral("lv-5"), "leaveType"), QStringLiteral("Nghỉ không lương · Unpaid"));
        // The same label serves both outcomes and only the prefix differs: a rejection reads
        // "Rejection reason:", another note just "Note:".
        QCOMPARE(entryText(QStringLiteral("lv-4"), "leaveDecisionNote"),
                 QStringLiteral("Rejection reason: Trùng lịch kiểm kê cuối tháng"));
        QCOMPARE(entryText(QStringLiteral("lv-6"), "leaveDecisionNote"),
                 QStringLiteral("Note: Nhớ gửi giấy khám bệnh cho quản lý"));
        QVERIFY(!entryText(QStringLiteral("lv-6"), "leaveApprover").isEmpty());
        QCOMPARE(inEntry<StatusChip>(QStringLiteral("lv-3"), "leaveStatus")->text(), QStringLiteral("Approved"));
        QVERIFY(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        // lv-3 is already approved, so its row has the chip and no button to decide again.
        QVERIFY(!inEntry<ContentButton>(QStringLiteral("lv-3"), "leaveApprove"));
    }

    // With hr.read alone a pending request shows its status chip instead of the buttons, and
    // adding a type is hidden.
    void withoutTheRightToOperateTheChipsStand()
    {
        store->account(SampleStore::managerEmail())->permissions = QStringList{QStringLiteral("hr.read")};
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read")});
        openPage(1000);
        QVERIFY(!inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QCOMPARE(inEntry<StatusChip>(QStringLiteral("lv-1"), "leaveStatus")->text(), QStringLiteral("Pending"));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("leaveAddType"))->isHidden());
        // The rights change while the page is open, and the same page has to follow without being
        // built again.
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.operate"),
                                                            QStringLiteral("hr.write")});
        QTRY_VERIFY(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("leaveAddType"))->isHidden());
    }

    // Runs the dialog twice: dismissed it sends nothing, confirmed it sends exactly one request,
    // and the list is then read again.
    void approvingAsksFirstThenSendsOnce()
    {
        openPage(1000);
        click(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QTRY_VERIFY(topRoute());
        const QString name = nameOf("NV005");
        QVERIFY(openDialogShows(QStringLiteral("Approve ") + name + QStringLiteral("'s 2-day leave?")));
        // Not the destructive form: no "cannot be undone" line.
        QVERIFY(!openDialogShows(QStringLiteral("This action cannot be undone.")));
        topRoute()->dismiss();
        QTRY_VERIFY(!topRoute());
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-1", "approve")).isEmpty());

        // Taken just before the second click, so a higher count later comes from this decision and
        // not from opening the page.
        const int reads = listReads();
        click(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QTRY_VERIFY(topRoute());
        // Closing the route with true stands for pressing its confirm button.
        topRoute()->closeWith(true);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-1", "approve"));
        QCOMPARE(posts.size(), 1);
        // An approval carries no body, unlike a rejection, which sends its note.
        QVERIFY(posts.first().body.isEmpty());
        QTRY_VERIFY(listReads() > reads);
        // The reload may replace the row, so the chip is looked up again at each poll, and a
        // missing one counts as an empty text instead of being dereferenced.
        QTRY_COMPARE(inEntry<StatusChip>(QStringLiteral("lv-1"), "leaveStatus")
                         ? inEntry<StatusChip>(QStringLiteral("lv-1"), "leaveStatus")->text()
                         : QString(),
                     QStringLiteral("Approved"));
    }

    void theReasonDialog()
    {
        openPage(1000);
        click(inEntry<ContentButton>(QStringLiteral("lv-2"), "leaveReject"));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("leaveRejectReason")));
        auto *field = inOpenDialogs<AppTextField>(QStringLiteral("leaveRejectReason"));
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("leaveRejectConfirm"));
        auto *counter = inOpenDialogs<QLabel>(QStringLiteral("leaveRejectCounter"));
        QVERIFY(openDialogShows(nameOf("NV008") + QStringLiteral(" · ")
                                + inEntry<QLabel>(QStringLiteral("lv-2"), "leaveDates")->text()));
        // Confirming is blocked until the reason holds something other than white space.
        QVERIFY(!confirm->isPressEnabled());
        // Two spaces, a line break and one space: the counter counts all 4 characters, yet the
        // reason is still blank and the button stays off.
        field->setText(QStringLiteral("  \n "));
        QVERIFY(!confirm->isPressEnabled());
        QCOMPARE(counter->text(), QStringLiteral("4/300"));
        // A paste of 350 characters keeps the first 300; "ệ" is one
        // character of two code points here.
        const QString paste = QString(349, u'a') + QStringLiteral("e\u0323\u0302");
        // "ệ" and the 350 pasted characters make 351. The first 300 are "ệ" and 299 times "a", so
        // the accented letter at the end of the paste is cut off with the rest.
        field->setText(QStringLiteral("ệ") + paste);
        QCOMPARE(field->text(), QStringLiteral("ệ") + QString(299, u'a'));
        QCOMPARE(counter->text(), QStringLiteral("300/300"));
        QVERIFY(confirm->isPressEnabled());
        field->setText(QStringLiteral("  Trùng ca cuối tuần \n"));
        QVERIFY(confirm->isPressEnabled());
        click(confirm);
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-2", "reject")).size(), 1);
        // The note goes out trimmed: the two spaces in front and the space and line break at the
        // end are gone, while the spaces between the words stay.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-2", "reject")).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("note"), QStringLiteral("Trùng ca cuối tuần")}}));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
    }

    void cancellingTheReasonSendsNothing()
    {
        openPage(1000);
        click(inEntry<ContentButton>(QStringLiteral("lv-2"), "leaveReject"));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("leaveRejectCancel")));
        // A valid reason is entered first, so it is the cancel button, not a blank field, that
        // keeps the request from going out.
        inOpenDialogs<AppTextField>(QStringLiteral("leaveRejectReason"))->setText(QStringLiteral("Không"));
        click(inOpenDialogs<ContentButton>(QStringLiteral("leaveRejectCancel")));
        QTRY_VERIFY(!topRoute());
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-2", "reject")).isEmpty());
    }

    // The dialog's answer arrives after its page was deleted and must not start a request.
    void closingThePageWhileAskingSendsNothing()
    {
        openPage(1000);
        click(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QTRY_VERIFY(topRoute());
        // Deleting the page takes it out of the window's children, so cleanup does not delete it
        // twice, and the QPointer becomes null.
        delete page.data();
        // The dialog may or may not outlive the page; both are accepted, and if it is still open
        // it is answered with yes.
        if (DialogRoute *route = topRoute())
            route->closeWith(true);
        // Gives a request time to reach the server; without this the empty list below would prove
        // nothing.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-1", "approve")).isEmpty());
    }

    // Once the decision is sent, its result dialog has to appear even though the page that started
    // it no longer exists.
    void theOutcomeShowsAfterThePageWent()
    {
        openPage(1000);
        f->server.failNext(1, Reply::json(QJsonObject{}), decisionPath("lv-1", "approve"));
        // The answer is held back until the page has gone.
        f->server.holdAnswers(decisionPath("lv-1", "approve"));
        click(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QTRY_VERIFY(topRoute());
        topRoute()->closeWith(true);
        // The page may go only after the request has reached the server; deleted earlier, it would
        // be the case of the test above, where nothing is sent.
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), decisionPath("lv-1", "approve")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        // No result may show while the answer is still held.
        QVERIFY(!inOpenDialogs(QStringLiteral("resultDialog")));
        delete page.data();
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
    }

    void aFailedDecisionReloadsNothing()
    {
        openPage(1000);
        // A refusal (403) starts no app-wide reload either, so any reload
        // would be the action's own.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), decisionPath("lv-1", "approve"));
        const int reads = listReads();
        click(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
        QTRY_VERIFY(topRoute());
        topRoute()->closeWith(true);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        // Waits for the requests to finish, so that a late reload would be counted in the
        // comparison that follows.
        QVERIFY(settleRequests(f->server));
        QCOMPARE(listReads(), reads);
        // The request is still pending, so its button has to be there for another try.
        QVERIFY(inEntry<ContentButton>(QStringLiteral("lv-1"), "leaveApprove"));
    }

    void emptyAndFailedLists()
    {
        // Emptied before the page is built: the first read is refused, and the retry then finds a
        // list without entries.
        standin::sampleTimePayOf(*store).leaveRequests = QJsonArray{};
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), hr(QStringLiteral("/leave-requests")));
        // The window is built by hand because openPage waits for lv-1, which never appears here.
        // English is needed for the texts compared below.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        page = new LeaveScreen(*f->container, LeaveScreen::Settings{});
        layout->addWidget(page);
        QVERIFY(showWindow(*window, {1000, 900}));
        const auto shows = [this](const QString &text) {
            for (QLabel *label : page->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    return true;
            return false;
        };
        QTRY_VERIFY(shows(QStringLiteral("Something went wrong")));
        // Removes any fault still waiting, so the retry gets the real, empty list.
        f->server.clearFaults();
        ContentButton *retry = nullptr;
        // The button is found by its text among the tab's visible buttons.
        for (ContentButton *b : page->requestsTab()->findChildren<ContentButton *>())
            if (b->text() == u"Retry" && b->isVisible())
                retry = b;
        QVERIFY(retry);
        click(retry);
        QTRY_VERIFY(shows(QStringLiteral("No leave requests.")));
    }

    void theRefreshReloadsTypesAndEveryRequestList()
    {
        openPage(1000);
        // The dashboard's pending list stands for the other keys.
        const Subscription pending = f->container->listen(leaveRequestsProvider(QStringLiteral("PENDING")), [](const auto &) {}, true);
        // Counts the reads of a path with exactly this status. A request without one matches the
        // empty QString, which is how the page's own list is told from the PENDING list.
        const auto reads = [this](const QString &path, const QString &status) {
            int n = 0;
            for (const RecordedRequest &r : f->server.requestsTo(QStringLiteral("GET"), hr(path)))
                n += r.queryValue(QStringLiteral("status")) == status;
            return n;
        };
        // Both lists must have been read once before the counts are taken; otherwise a first read
        // could pass for the refresh.
        QTRY_VERIFY(reads(QStringLiteral("/leave-requests"), QStringLiteral("PENDING")) > 0);
        QTRY_VERIFY(reads(QStringLiteral("/leave-types"), QString()) > 0);
        const int all = reads(QStringLiteral("/leave-requests"), QString());
        const int waiting = reads(QStringLiteral("/leave-requests"), QStringLiteral("PENDING"));
        const int types = reads(QStringLiteral("/leave-types"), QString());
        auto *refresh = page->findChild<PageRefresh *>();
        QVERIFY(refresh);
        refresh->refresh();
        // Each of the three counts has to rise by itself; a reload of the page's own list alone is
        // not enough.
        QTRY_VERIFY(reads(QStringLiteral("/leave-requests"), QString()) > all);
        QTRY_VERIFY(reads(QStringLiteral("/leave-requests"), QStringLiteral("PENDING")) > waiting);
        QTRY_VERIFY(reads(QStringLiteral("/leave-types"), QString()) > types);
    }

    void thePillsKeepBothTabs()
    {
        openPage(1000);
        QWidget *requests = page->requestsTab();
        click(page->findChild<ChoicePill *>(QStringLiteral("leavePill-types")));
        QCOMPARE(page->selectedTab(), 1);
        QVERIFY(page->findChild<ChoicePill *>(QStringLiteral("leavePill-types"))->isSelected());
        QVERIFY(!requests->isVisible());
        // The tab is hidden, not rebuilt: after the switch it is still the same widget.
        QCOMPARE(page->requestsTab(), requests);
        click(page->findChild<ChoicePill *>(QStringLiteral("leavePill-requests")));
        QCOMPARE(page->selectedTab(), 0);
        // The rows may be laid out again a turn after the tab returns.
        QTRY_VERIFY(entry(QStringLiteral("lv-1")) && entry(QStringLiteral("lv-1"))->isVisible());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code is included below,
// after the full class definition.
QUOVEN_TEST(LeaveScreenTest)
#include "LeaveScreenTest.moc"
