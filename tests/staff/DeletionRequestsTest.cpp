#include "staff/requests/StaffRequestRepository.h"
#include "staff/requests/ui/DeletionRequestsPage.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStaff.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/StatusMessagePanel.h"
#include "ui/dates/LocalZone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// Account-deletion requests: the record, and the owner's page over the
// stand-in with its filter, decision dialog, failures and busy lock.
class DeletionRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Owned by window through the Qt parent link: resetting window deletes the page, so this
    // pointer has to be cleared with it.
    DeletionRequestsPage *page = nullptr;

    static QString listPath()
    {
        return QStringLiteral("/stores/%1/account-deletion-requests").arg(SampleStore::storeId());
    }
    // For "adr-1" this gives the list path followed by "/adr-1/decide". The same string queues a
    // reply, holds an answer and looks up the recorded POSTs.
    static QString decidePath(const char *id) { return listPath() + u'/' + QLatin1String(id) + QStringLiteral("/decide"); }
    // One entry for each list GET on record. A request without a status item becomes "-", which is
    // how the ALL filter is told apart from one that names a status.
    QStringList getStatuses() const
    {
        QStringList statuses;
        for (const RecordedRequest &r : f->server.requestsTo(QStringLiteral("GET"), listPath()))
            statuses << (r.hasQueryItem(QStringLiteral("status")) ? r.queryValue(QStringLiteral("status"))
                                                                   : QStringLiteral("-"));
        return statuses;
    }
    // Searches the page again on each call instead of keeping a pointer, since a reload can
    // replace the rows. Null means no such row, so a test can wait for one to appear or to go.
    QWidget *row(const QString &id) const
    {
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("deletionRow")))
            if (w->property("requestId").toString() == id)
                return w;
        return nullptr;
    }
    // Null covers both a missing row and a row without that button, so a test for a missing button
    // should first know that the row is there.
    ContentButton *rowButton(const QString &id, const char *name) const
    {
        QWidget *r = row(id);
        return r ? r->findChild<ContentButton *>(QLatin1String(name)) : nullptr;
    }
    QString rowText(const QString &id, const char *name) const
    {
        QWidget *r = row(id);
        QLabel *label = r ? r->findChild<QLabel *>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Signs in first, because the page needs a chosen store before it can ask for a list, and sets
    // English before the page is built because the tests compare English sentences. Returning
    // after adr-1 is drawn means the first list has arrived, so whatever is queued afterwards
    // meets a later request.
    void openPage(bool english = true)
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        window = std::make_unique<QWidget>();
        page = new DeletionRequestsPage(*f->container, window.get());
        page->resize(700, 900);
        QVERIFY(showWindow(*window, {700, 900}));
        QTRY_VERIFY(row(QStringLiteral("adr-1")));
    }
    // Takes adr-1 from its row button through the dialog to the confirm click, and returns without
    // waiting for the answer. Rejecting needs a note with text in it, as the confirm button stays
    // disabled without one; approving works with an empty note, and the field is then left
    // untouched.
    void decideFirst(bool approve, const QString &note)
    {
        click(rowButton(QStringLiteral("adr-1"), approve ? "deletionApprove" : "deletionReject"));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("decideNote")));
        if (!note.isEmpty())
            inOpenDialogs<AppTextField>(QStringLiteral("decideNote"))->setText(note);
        click(inOpenDialogs<ContentButton>(QStringLiteral("decideConfirm")));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Goes from the outside in: open dialogs, then the window with its page, then the store, and
    // last the fixture whose server the store was built on. Resetting f before store would leave
    // the store with a server that is gone.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        page = nullptr;
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // A value of the wrong JSON type is dropped, not converted: the number 7 as an id gives an
    // empty string and not "7", and the number 5 as a time gives no moment. Well-formed fields in
    // the same object are still read.
    void readerTakesWrongTypesAsAbsent()
    {
        const AccountDeletionRequest r = AccountDeletionRequest::fromJson(
            {{QStringLiteral("id"), 7}, {QStringLiteral("staff_name"), QStringLiteral("An")},
             {QStringLiteral("reason"), QJsonArray{}}, {QStringLiteral("created_at"), 5},
             {QStringLiteral("decided_at"), QStringLiteral("2026-03-02T02:05:00Z")}});
        QCOMPARE(r.id, QString());
        QCOMPARE(r.staffName, QStringLiteral("An"));
        QCOMPARE(r.reason, QString());
        QVERIFY(!r.createdAt);
        QVERIFY(r.decidedAt);
        // Held on the store's clock.
        QCOMPARE(r.decidedAt->offsetFromUtc(), 7 * 3600);
        // 02:05 UTC plus seven hours is 09:05. The offset is compared as well as the time, since a
        // plain local time could show the same digits.
        QCOMPARE(r.decidedAt->time(), QTime(9, 5));
    }

    // "Handled by … at" and the request's own time read the store's clock
    // with the PC's zone apart from it; a moment without a zone is the
    // store's wall time and shows as written.
    void momentsOnTheStoreClock_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");  // "HH:mm dd/MM/yyyy" on the store's clock
        QTest::newRow("no zone") << "2026-12-18T08:30:00" << "08:30 18/12/2026";
        // The fraction of a second is accepted and the day stays the 18th. Read as UTC, the same
        // text would move to 06:45 on the 19th.
        QTest::newRow("no zone, just before the store's midnight") << "2026-12-18T23:45:00.120"
                                                                   << "23:45 18/12/2026";
        QTest::newRow("Z") << "2026-12-18T01:30:00Z" << "08:30 18/12/2026";
        QTest::newRow("the store's offset") << "2026-12-18T08:30:00+07:00" << "08:30 18/12/2026";
        // 20:30 plus seven hours passes midnight, so the date has to move to the 19th together
        // with the hour.
        QTest::newRow("offset zero") << "2026-12-18T20:30:00+00:00" << "03:30 19/12/2026";
    }
    void momentsOnTheStoreClock()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        // Neither zone matches the store's. If the PC's zone leaked in, 01:30Z would show as 01:30
        // under UTC and as 20:30 on the 17th under New York, which is five hours behind in
        // December. The zone object lives for one pass of the loop, so the reading and the
        // formatting both belong inside it.
        for (const char *pcZone : {"UTC", "America/New_York"}) {
            const LocalZone zone(pcZone);
            const AccountDeletionRequest r = AccountDeletionRequest::fromJson(
                {{QStringLiteral("id"), QStringLiteral("del-1")}, {QStringLiteral("created_at"), sent},
                 {QStringLiteral("decided_at"), sent}});
            QVERIFY(r.createdAt);
            QVERIFY(r.decidedAt);
            QCOMPARE(r.createdAt->toString(QStringLiteral("HH:mm dd/MM/yyyy")), shown);
            QCOMPARE(r.decidedAt->toString(QStringLiteral("HH:mm dd/MM/yyyy")), shown);
        }
    }

    // The reply is an empty array and carries no record, so the id and the REJECTED status checked
    // below have to come from the call's own arguments, with false for approve giving REJECTED.
    void decideRepliesOtherThanAnObjectStillSucceed()
    {
        signInSampleOwner(*f, *store);
        f->server.failNext(1, Reply::json(QJsonArray{}), decidePath("adr-2"));
        const auto repository = f->container->read(staffRequestRepositoryProvider);
        const AccountDeletionRequest decided =
            settle(repository->decideDeletionRequest(SampleStore::storeId(), QStringLiteral("adr-2"), false, QStringLiteral("Chưa được")));
        QCOMPARE(decided.id, QStringLiteral("adr-2"));
        QCOMPARE(decided.status, QStringLiteral("REJECTED"));
    }

    void aManagerIsRefusedByTheServer()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        const auto repository = f->container->read(staffRequestRepositoryProvider);
        // Goes straight to the repository, with no page between, so the 403 is seen as the
        // server's answer and not as a sentence on screen. Pending keeps the failure for reading
        // after waitDone.
        Pending<QList<AccountDeletionRequest>> read(
            repository->fetchDeletionRequests(SampleStore::storeId(), QStringLiteral("PENDING")));
        QVERIFY(read.waitDone());
        QCOMPARE(read.failure().status, 403);
    }

    void filterRequestsChipsAndRows()
    {
        openPage();
        QCOMPARE(getStatuses(), QStringList{QStringLiteral("PENDING")});
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("deletionCount"))->text(),
                 QStringLiteral("2 awaiting your decision"));
        QCOMPARE(rowText(QStringLiteral("adr-2"), "deletionReason"), QStringLiteral("No reason given"));
        click(page->findChild<ChoicePill *>(QStringLiteral("deletionFilter-ALL")));
        // adr-6 is a withdrawn request, so the pending list does not hold it. Its row shows that
        // the answer for ALL has been drawn, and the checks below can then read rows of every
        // status.
        QTRY_VERIFY(row(QStringLiteral("adr-6")));
        QCOMPARE(getStatuses().last(), QStringLiteral("-"));
        const auto chip = [this](const char *id) {
            return row(QLatin1String(id))->findChild<StatusChip *>(QStringLiteral("deletionStatus"))->text();
        };
        QCOMPARE(chip("adr-1"), QStringLiteral("Pending"));
        QCOMPARE(chip("adr-3"), QStringLiteral("Approved"));
        QCOMPARE(chip("adr-5"), QStringLiteral("Rejected"));
        QCOMPARE(chip("adr-6"), QStringLiteral("Withdrawn by employee"));
        QVERIFY(rowText(QStringLiteral("adr-3"), "deletionHandled").startsWith(QStringLiteral("Handled by ")));
        QCOMPARE(rowText(QStringLiteral("adr-4"), "deletionHandled"), QStringLiteral("<none>"));
        QCOMPARE(rowText(QStringLiteral("adr-4"), "deletionNote"), QStringLiteral("<none>"));
        // The chip check above has already found the adr-3 row, so null here means that a handled
        // request offers no approve button.
        QVERIFY(!rowButton(QStringLiteral("adr-3"), "deletionApprove"));
    }

    void theDialogEnablesAndSendsTheNote()
    {
        openPage();
        click(rowButton(QStringLiteral("adr-1"), "deletionReject"));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("decideNote")));
        auto *confirm = inOpenDialogs<ContentButton>(QStringLiteral("decideConfirm"));
        QVERIFY(!confirm->isPressEnabled());
        // Three spaces count as no note for the confirm button, yet the counter shows the raw
        // length, 3 of 300.
        inOpenDialogs<AppTextField>(QStringLiteral("decideNote"))->setText(QStringLiteral("   "));
        QVERIFY(!confirm->isPressEnabled());
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("decideCounter"))->text(), QStringLiteral("3/300"));
        click(inOpenDialogs<ContentButton>(QStringLiteral("decideCancel")));
        // Waits for the cancelled dialog to go, so that the lookups in decideFirst find the fields
        // of the next dialog and not those of this one.
        QTRY_VERIFY(!inOpenDialogs<ContentButton>(QStringLiteral("decideConfirm")));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decidePath("adr-1")).isEmpty());

        decideFirst(true, {});
        const QString name = standin::sampleStaff().at(4).fullName;  // NV005
        QTRY_VERIFY(openDialogShows(QStringLiteral("Approved. The account of ") + name + QStringLiteral(" is now locked.")));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), decidePath("adr-1"));
        QCOMPARE(posts.size(), 1);
        // An approval without a note still sends the note key, as an empty string.
        QCOMPARE(posts.first().jsonObject(),
                 (QJsonObject{{QStringLiteral("approve"), true}, {QStringLiteral("note"), QString()}}));
        // The approval locks that person's login in the staff list.
        bool locked = false;
        // Matches the account by full name. The flag starts as false, so the check also fails when
        // no account carries that name.
        for (const QJsonObject &account : standin::sampleOrdersOf(*store)->staff) {
            if (account.value(QStringLiteral("full_name")).toString() == name)
                locked = !account.value(QStringLiteral("is_active")).toBool();
        }
        QVERIFY(locked);
        // The page still shows the PENDING filter, so a request that has been approved drops out
        // of the list once it reloads.
        QTRY_VERIFY(!row(QStringLiteral("adr-1")));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");  // 0: no answer at all
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("decided") << 409 << QStringLiteral("This request has already been handled. The list has been refreshed.") << true;
        QTest::newRow("gone") << 404 << QStringLiteral("This request was not found. The list has been refreshed.") << true;
        QTest::newRow("server") << 500 << QStringLiteral("Could not handle the request. Try again later.") << false;
        QTest::newRow("no answer") << 0 << QStringLiteral("Could not send. Check your connection and try again.") << false;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, sentence);
        QFETCH(bool, reloads);
        openPage();
        // Queued after the page has opened and tied to the decide path, so the list requests are
        // answered as usual. Status 0 becomes a refused connection, which has no HTTP status for
        // the page to read.
        f->server.failNext(1, status ? Reply::error(status, QStringLiteral("X")) : Reply::failure(standin::Fault::refuse),
                           decidePath("adr-1"));
        // Drops the PENDING request made while opening. Without this the list would already hold
        // that entry, and neither outcome of the reload check would say anything about the
        // decision.
        f->server.clearRequests();
        decideFirst(false, QStringLiteral("Còn hợp đồng"));
        QTRY_VERIFY(openDialogShows(sentence));
        // A POST's app-wide refresh reloads every list anyway; the page's own
        // reload comes before the sentence on 409 and 404, and on nothing
        // else.
        if (reloads)
            QTRY_VERIFY(getStatuses().contains(QStringLiteral("PENDING")));
        else
            QVERIFY(getStatuses().isEmpty());
        // The busy mark holds until the sentence is dismissed.
        QVERIFY(!page->busyId().isEmpty());
        // Closes the sentence, which is what the page waits for before it clears busyId. The row
        // is still there afterwards with its button enabled, so the owner can try again.
        deleteDialogRoutes();
        QTRY_VERIFY(page->busyId().isEmpty());
        QTRY_VERIFY(rowButton(QStringLiteral("adr-1"), "deletionApprove"));
        QVERIFY(rowButton(QStringLiteral("adr-1"), "deletionApprove")->isEnabled());
    }

    // A failed list says it could not send, and Retry asks again for the
    // filter shown only.
    void failedListRetriesTheFilterShown()
    {
        signInSampleOwner(*f, *store);
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        window = std::make_unique<QWidget>();
        page = new DeletionRequestsPage(*f->container, window.get());
        QVERIFY(showWindow(*window, {700, 900}));
        QTRY_VERIFY(row(QStringLiteral("adr-1")));
        // Queued once the first list is in, so it answers the request for ALL and not the one made
        // on opening.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), listPath());
        click(page->findChild<ChoicePill *>(QStringLiteral("deletionFilter-ALL")));
        // More than one widget can carry this name, so the one showing is picked.
        // isVisibleTo(page) asks whether it would be visible with the page, whatever the state of
        // the window around it.
        const auto failedFace = [this]() -> QWidget * {
            for (QWidget *face : page->findChildren<QWidget *>(QStringLiteral("failedFace")))
                if (face->isVisibleTo(page))
                    return face;
            return nullptr;
        };
        QTRY_VERIFY(failedFace());
        auto *panel = qobject_cast<StatusMessagePanel *>(failedFace());
        QVERIFY(panel && panel->actionButton());
        QCOMPARE(panel->messageLabel()->text(), QStringLiteral("Could not send. Check your connection and try again."));
        f->server.clearRequests();
        click(panel->actionButton());
        QTRY_VERIFY(row(QStringLiteral("adr-6")));
        // The log was cleared before Retry, so a single "-" proves one request, for ALL, with no
        // extra one for PENDING.
        QCOMPARE(getStatuses(), QStringList{QStringLiteral("-")});
    }

    // With no store chosen the page stays loading and sends nothing.
    void loadingWithoutAStore()
    {
        // Signs in with an empty store id, so there is an account but no store to ask about.
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        window = std::make_unique<QWidget>();
        page = new DeletionRequestsPage(*f->container, window.get());
        QVERIFY(showWindow(*window, {700, 900}));
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("loadingFace")));
        QCoreApplication::processEvents();
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/account-deletion-requests")).isEmpty());
        // The locale is not switched in this test, so the count is compared in Vietnamese. It
        // reads 0 while nothing has been loaded.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("deletionCount"))->text(), QString::fromUtf8("0 yêu cầu chờ duyệt"));
    }

    void oneDecisionAtATime()
    {
        openPage();
        // The first decision's answer is held back while the page is looked at.
        f->server.failNext(1, Reply::json(QJsonObject{}), decidePath("adr-1"));
        // Keeps the decision in flight so the locked page can be examined. Until
        // releaseHeldAnswers runs, busyId stays at adr-1.
        f->server.holdAnswers(decidePath("adr-1"));
        decideFirst(true, {});
        QTRY_COMPARE(page->busyId(), QStringLiteral("adr-1"));
        QTRY_VERIFY(rowButton(QStringLiteral("adr-2"), "deletionApprove"));
        // The running decision shows its ring in place of "Approve".
        QTRY_VERIFY(row(QStringLiteral("adr-1"))->findChild<ProgressRing *>(QStringLiteral("deletionApproveRing")));
        QCOMPARE(rowButton(QStringLiteral("adr-1"), "deletionApprove")->text(), QString());
        QVERIFY(!row(QStringLiteral("adr-2"))->findChild<ProgressRing *>(QStringLiteral("deletionApproveRing")));
        QVERIFY(!rowButton(QStringLiteral("adr-2"), "deletionApprove")->isEnabled());
        QVERIFY(!rowButton(QStringLiteral("adr-1"), "deletionReject")->isEnabled());
        AccountDeletionRequest second;
        second.id = QStringLiteral("adr-2");
        // Calls the page directly because the disabled button cannot start a second decision. This
        // tests the page's own refusal, apart from the state of its buttons.
        page->decide(second, true);
        // Gives a dialog the chance to open, so that finding none below means something.
        QCoreApplication::processEvents();
        QVERIFY(!inOpenDialogs<AppTextField>(QStringLiteral("decideNote")));
        QCOMPARE(page->busyId(), QStringLiteral("adr-1"));
        f->server.releaseHeldAnswers();
        // The queued reply is an empty object, so the employee's name in this sentence cannot have
        // come from it.
        QTRY_VERIFY(openDialogShows(QStringLiteral("Approved. The account of ") + standin::sampleStaff().at(4).fullName
                                    + QStringLiteral(" is now locked.")));
        deleteDialogRoutes();
        QTRY_VERIFY(page->busyId().isEmpty());
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), decidePath("adr-2")).isEmpty());
    }
};

QUOVEN_TEST(DeletionRequestsTest)
#include "DeletionRequestsTest.moc"
