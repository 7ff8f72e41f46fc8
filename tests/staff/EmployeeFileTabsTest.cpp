/*
 * Runs an employee profile in a real window and checks its contracts tab (index 2) and papers tab
 * (index 3) from two sides: what the cards and dialogs show, and which HTTP requests reach the
 * fixture's server. A test signs in an account, sets the language if it needs English, opens the
 * profile, and polls until the cards have arrived before it reads or clicks them. Writes are
 * followed from the button through the dialog to the recorded request and the reload of the list.
 * The fixture, the sample store and the view are shared members, built anew before a test and torn
 * down in reverse order after it.
 */
#include "core/net/NetTestKit.h"
#include "staff/ui/EmployeeContractsTab.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/ui/EmployeeDocumentsTab.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"

#include "core/texts/AppTexts.h"
#include "staff/HrRepository.h"
#include "ui/dates/StoreTime.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/IconTextButton.h"
#include "ui/StatusChip.h"
#include "ui/StatusMessagePanel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The Contracts and Papers tabs of the profile against the stand-in's
// sample file, driven by clicks.
class EmployeeFileTabsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside f, so it is created after f and has to be reset before it.
    std::unique_ptr<SampleStore> store;
    // The profile under test, replaced by openProfile. It works on the container inside f, so it
    // must be gone before f is reset.
    std::unique_ptr<EmployeeDetailView> view;

    // Turns the part after /hr into a full literal path. The argument must start with a slash:
    // "/employees/emp-011/contracts" becomes "/stores/<id>/hr/employees/emp-011/contracts".
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }

    // Waits for the locale change to finish, so a profile opened afterwards is built with English
    // texts. Tests call it after signing in and before openProfile.
    void english() { settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en"))); }
    // The profile of `id` on tab `tab` (2 contracts, 3 papers).
    bool openProfile(const QString &id, int tab)
    {
        // The new view is built before the old one is destroyed by this assignment. Widget
        // pointers taken from an earlier profile dangle from here on, so look the cards up again
        // after a second call.
        view = std::make_unique<EmployeeDetailView>(*f->container, id, EmployeeProfileHooks{}, [] {});
        if (!showWindow(*view, QSize(700, 760)))
            return false;
        // shown() stays empty until the employee's record has arrived, and the tab is selected
        // after that. A timeout returns false, which lets the caller's QVERIFY stop the test
        // itself; a check inside this helper could not do that.
        if (!QTest::qWaitFor([&] { return view->shown().has_value(); }))
            return false;
        view->selectTab(tab);
        return true;
    }
    // Gives an empty list when there is no view or no match, so the size can be polled with
    // QTRY_COMPARE. Wait for the size before calling first(), which needs a non-empty list.
    QList<QWidget *> cards(const char *name) const
    {
        return view ? view->findChildren<QWidget *>(QLatin1String(name)) : QList<QWidget *>();
    }
    QString labelText(QWidget *root, const char *name) const
    {
        auto *label = root->findChild<QLabel *>(QLatin1String(name));
        if (label)
            return label->text();
        auto *elided = root->findChild<ElidedLabel *>(QLatin1String(name));
        return elided ? elided->text() : QStringLiteral("<none>");
    }
    // Counts the GET requests recorded so far for this exact path. Tests take the number before an
    // action and compare it afterwards to tell whether a list was loaded again.
    int gets(const QString &path) const { return int(f->server.requestsTo(QStringLiteral("GET"), hr(path)).size()); }

private Q_SLOTS:
    // Runs before each test function and again for each data row, so no requests, sign-in or
    // locale carry over. The routes are installed last, once the server and the store exist.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Qt Test calls this after a failed test too, so a dialog left open by an early return is
    // removed here. Dialogs and the view go first because they depend on the fixture, which goes
    // last; pending events are then run before the next test starts.
    void cleanup()
    {
        deleteDialogRoutes();
        view.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The words for the contract type, the expiry and the pay basis change with the language,
    // while the contract number and the amount 220.000đ stay as they are.
    void contractCardsInBothLanguages_data()
    {
        QTest::addColumn<bool>("en");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("pay");
        QTest::newRow("vi") << false << "HĐ-2025-003 · Xác định thời hạn" << "Sắp hết hạn" << "Theo ca · 220.000đ";
        QTest::newRow("en") << true << "HĐ-2025-003 · Fixed term" << "Expiring soon" << "Per shift · 220.000đ";
    }
    // The Vietnamese row relies on the fixture's starting locale, since english() is called for
    // the other row alone. The owner is also expected to get both the delete and the add action.
    void contractCardsInBothLanguages()
    {
        QFETCH(bool, en);
        QFETCH(QString, title);
        QFETCH(QString, chip);
        QFETCH(QString, pay);
        signInSampleOwner(*f, *store);
        if (en)
            english();
        QVERIFY(openProfile(QStringLiteral("emp-003"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QWidget *card = cards("contract-card").first();
        QCOMPARE(labelText(card, "contract-title"), title);
        QCOMPARE(card->findChild<StatusChip *>(QStringLiteral("contract-expiry-chip"))->text(), chip);
        QCOMPARE(labelText(card, "contract-pay"), pay);
        QVERIFY(card->findChild<IconTextButton *>(QStringLiteral("contract-delete")));
        QVERIFY(view->findChild<IconLabelAction *>(QStringLiteral("contract-add")));
    }

    // Four profiles are opened in turn, each holding one contract for a different case: already
    // ended, without an end date, ending too far ahead for a chip, and without a number. In the
    // last case the title is the type alone, "Seasonal", with no separator in front.
    void endedIndefiniteAndUnnumberedContracts()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(openProfile(QStringLiteral("emp-007"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QCOMPARE(cards("contract-card").first()->findChild<StatusChip *>(QStringLiteral("contract-expiry-chip"))->text(),
                 QStringLiteral("Expired"));
        QVERIFY(openProfile(QStringLiteral("emp-002"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        // This pointer is valid until the next openProfile, which destroys the view that owns the
        // card.
        QWidget *open = cards("contract-card").first();
        // Just the end of the text is compared, so the start date may be anything.
        QVERIFY(labelText(open, "contract-period").endsWith(QStringLiteral(" → Indefinite")));
        QVERIFY(!open->findChild<StatusChip *>(QStringLiteral("contract-expiry-chip")));
        QCOMPARE(labelText(open, "contract-pay"), QStringLiteral("Monthly · 12.000.000đ"));
        // NV006's probation ends in 35 days: no chip yet.
        QVERIFY(openProfile(QStringLiteral("emp-006"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QVERIFY(!cards("contract-card").first()->findChild<StatusChip *>(QStringLiteral("contract-expiry-chip")));
        QVERIFY(openProfile(QStringLiteral("emp-012"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QCOMPARE(labelText(cards("contract-card").first(), "contract-title"), QStringLiteral("Seasonal"));
    }

    // The sample manager may not see pay, and on their own record (NV002,
    // staff id written differently) gets the note instead of any action.
    void managerSeesHiddenPayAndTheSelfLock()
    {
        signInSampleAccount(*f, *store, QStringLiteral("manager@demo.local"));
        english();
        // Signs the same manager in again with the id in capitals and padded with spaces. The self
        // lock expected below therefore has to compare ids without regard to case or surrounding
        // spaces. Reading the user needs a finished sign-in, so the account is signed in first.
        SignedInUser user = *f->container->read(signedInUserProvider).user;
        user.id = QStringLiteral("  ACC-MANAGER-1 ");
        f->signIn(user);
        QVERIFY(openProfile(QStringLiteral("emp-002"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QVERIFY(view->findChild<QLabel *>(QStringLiteral("contracts-self-locked")));
        QVERIFY(!view->findChild<IconLabelAction *>(QStringLiteral("contract-add")));
        QVERIFY(!view->findChild<IconTextButton *>(QStringLiteral("contract-delete")));
        QCOMPARE(labelText(cards("contract-card").first(), "contract-pay"),
                 QStringLiteral("Pay: hidden — needs payroll permission"));
        // Someone else's record: the actions are there, the pay still hidden.
        QVERIFY(openProfile(QStringLiteral("emp-003"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QVERIFY(view->findChild<IconLabelAction *>(QStringLiteral("contract-add")));
        QVERIFY(!view->findChild<QLabel *>(QStringLiteral("contracts-self-locked")));
        QCOMPARE(labelText(cards("contract-card").first(), "contract-pay"),
                 QStringLiteral("Pay: hidden — needs payroll permission"));
    }

    // Saves the add dialog without touching a field, which pins the defaults it sends: today as
    // the start, no end date, salary 0 and type PROBATION. It then checks that the list is read
    // again and shows the new contract.
    void addContractUntouchedThenReloads()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(openProfile(QStringLiteral("emp-011"), 2));
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("contracts-empty")));
        // Taken after the empty face is visible, so the first load is already in the count and a
        // higher number later means a reload.
        const int before = gets(QStringLiteral("/employees/emp-011/contracts"));
        click(view->findChild<IconLabelAction *>(QStringLiteral("contract-add")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("addContractDialog")));
        // A second press while the dialog fades out sends nothing more.
        const QPointer<AccentButton> save(inOpenDialogs<AccentButton>(QStringLiteral("contract-save")));
        click(save);
        // The QPointer becomes null if the first click deletes the button, so the second press is
        // skipped instead of reaching a destroyed widget.
        if (save)
            click(save);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        const QList<RecordedRequest> sent =
            f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-011/contracts")));
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value(QStringLiteral("start_date")).toString(), storeTodayText());
        QCOMPARE(body.value(QStringLiteral("end_date")).toString(), QString());
        // The default of -1 tells a missing or non-numeric salary apart from a real 0.
        QCOMPARE(body.value(QStringLiteral("base_salary")).toInt(-1), 0);
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("PROBATION"));
        QVERIFY(openDialogShows(QStringLiteral("Success")) || openDialogShows(QStringLiteral("Thành công")));
        QTRY_VERIFY(gets(QStringLiteral("/employees/emp-011/contracts")) > before);
        QTRY_COMPARE(cards("contract-card").size(), 1);
        QVERIFY(gets(QStringLiteral("/employees/emp-011/documents")) >= 1);
        // Counted a second time after the reload, so that a late duplicate from the second press
        // would show up as well.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-011/contracts"))).size(), 1);
    }

    // The sample manager holds "hr.read" but not "hr.write": the server
    // refuses a new contract, and the result says so in the app's language.
    void aManagersRefusedContractReadsInTheAppsLanguage_data()
    {
        QTest::addColumn<bool>("en");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("vi") << false << "Bạn không có quyền thực hiện thao tác này.";
        QTest::newRow("en") << true << "You don't have permission to do this.";
    }
    // The manager is still offered the add button and the request is really sent, so the refusal
    // comes from the server. One POST is expected: a refused write is not repeated.
    void aManagersRefusedContractReadsInTheAppsLanguage()
    {
        QFETCH(bool, en);
        QFETCH(QString, sentence);
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        if (en)
            english();
        QVERIFY(openProfile(QStringLiteral("emp-003"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        click(view->findChild<IconLabelAction *>(QStringLiteral("contract-add")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("addContractDialog")));
        click(inOpenDialogs<AccentButton>(QStringLiteral("contract-save")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-003/contracts"))).size(), 1);
        QVERIFY2(openDialogShows(sentence), qPrintable(sentence));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    // Both rows go through the same dialog and part at the button pressed. Cancelling must leave
    // the contract and send nothing; accepting must send one DELETE without a body and end on the
    // empty face.
    void deleteAsksFirst()
    {
        QFETCH(bool, confirm);
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(openProfile(QStringLiteral("emp-012"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        click(cards("contract-card").first()->findChild<IconTextButton *>(QStringLiteral("contract-delete")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        // An unnumbered contract is named by its type.
        QVERIFY(openDialogShows(QStringLiteral("Delete contract Seasonal?")));
        click(inOpenDialogs<QWidget>(confirm ? QStringLiteral("confirmAccept") : QStringLiteral("confirmCancel")));
        // The parts in braces stand for whichever store and contract ids occur, so the test need
        // not know the contract's id.
        const QString path = QStringLiteral("/stores/{s}/hr/contracts/{c}");
        if (!confirm) {
            QTRY_VERIFY(openDialogRoutes().isEmpty());
            // A completed round trip gives a wrongly sent DELETE time to be recorded; without it
            // the check for none could pass too early.
            QVERIFY(roundTrip(*f));
            QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), path).isEmpty());
            QCOMPARE(cards("contract-card").size(), 1);
            return;
        }
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), path).first().body.isEmpty());
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("contracts-empty")));
    }

    // Refuses the delete at the server and expects a result dialog that does not claim success,
    // the card still in place, and no new read of the contracts.
    void failedWriteShowsWhyAndReloadsNothing()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(openProfile(QStringLiteral("emp-012"), 2));
        QTRY_COMPARE(cards("contract-card").size(), 1);
        const int before = gets(QStringLiteral("/employees/emp-012/contracts"));
        // Set up before the click, because the refusal has to be waiting when the DELETE arrives.
        // It covers one request on this path.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), QStringLiteral("/stores/{s}/hr/contracts/{c}"));
        click(cards("contract-card").first()->findChild<IconTextButton *>(QStringLiteral("contract-delete")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmAccept")));
        click(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("resultDialog")));
        QVERIFY(!openDialogShows(QStringLiteral("Success")));
        // Lets a stray reload reach the server before the count is compared with the earlier one.
        QVERIFY(roundTrip(*f));
        QCOMPARE(gets(QStringLiteral("/employees/emp-012/contracts")), before);
        QCOMPARE(cards("contract-card").size(), 1);
    }

    // A failed list says so, without a retry button.
    void failedListOffersNoRetry_data()
    {
        // Pairs a tab index with the list that tab shows: 2 with contracts, 3 with documents.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("contracts") << 2 << "/employees/emp-003/contracts";
        QTest::newRow("papers") << 3 << "/employees/emp-003/documents";
    }
    void failedListOffersNoRetry()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        signInSampleOwner(*f, *store);
        english();
        // Refused, so the client does not retry it.
        f->server.failNext(10, Reply::error(403, QStringLiteral("FORBIDDEN")), hr(path));
        // The refusals are in place before the profile opens, since its lists may be requested
        // right away. Up to ten requests are refused, so a repeated load fails too.
        QVERIFY(openProfile(QStringLiteral("emp-003"), tab));
        QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("failedFace")));
        // Looked up as a plain widget and then cast, so a face of another type fails at the next
        // check instead of looking like one that did not appear.
        auto *face = qobject_cast<StatusMessagePanel *>(view->findChild<QWidget *>(QStringLiteral("failedFace")));
        QVERIFY(face);
        QVERIFY(!face->actionButton());
        QVERIFY(face->findChildren<ContentButton *>().isEmpty());
        // Looks through the panel's labels for the sentence, since its label is not looked up by
        // name.
        bool says = false;
        for (QLabel *label : face->findChildren<QLabel *>())
            says = says || label->text() == u"Something went wrong";
        QVERIFY(says);
    }

    // Follows papers through display, adding and deleting. emp-004 covers a detail line without an
    // expiry, and emp-011 one with it; emp-011 then gains an untitled second paper, which is
    // deleted again.
    void papersCardsAddAndDelete()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(openProfile(QStringLiteral("emp-004"), 3));
        QTRY_COMPARE(cards("document-card").size(), 1);
        // A type outside the list, without an expiry.
        QCOMPARE(labelText(cards("document-card").first(), "document-detail"), QStringLiteral("Other"));
        QVERIFY(openProfile(QStringLiteral("emp-011"), 3));
        QTRY_COMPARE(cards("document-card").size(), 1);
        QVERIFY(labelText(cards("document-card").first(), "document-detail").startsWith(QStringLiteral("Other · Expires: ")));
        click(view->findChild<IconLabelAction *>(QStringLiteral("document-add")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("addDocumentDialog")));
        // Pressed twice as in the contract dialog, with the QPointer guarding the second press.
        const QPointer<AccentButton> save(inOpenDialogs<AccentButton>(QStringLiteral("document-save")));
        click(save);
        if (save)
            click(save);
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-011/documents"))).size(), 1);
        // Compared byte by byte, so the order of the keys and the fields sent as empty strings are
        // pinned along with the default type DEGREE.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-011/documents"))).first().body,
                 QByteArray("{\"type\":\"DEGREE\",\"title\":\"\",\"file_url\":\"\",\"issued_date\":\"\",\"expires_at\":\"\"}"));
        QTRY_COMPARE(cards("document-card").size(), 2);
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/emp-011/documents"))).size(), 1);
        // Removes the dialogs left from saving, so the lookups below can find just the delete
        // confirmation.
        deleteDialogRoutes();
        // The untitled paper is named by its type.
        QWidget *untitled = cards("document-card").last();
        // The new paper is expected at the end of the list. Deleting it must bring the count from
        // two back to one, leaving the paper that was there before.
        click(untitled->findChild<IconTextButton *>(QStringLiteral("document-delete")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmDialog")));
        QVERIFY(openDialogShows(QStringLiteral("Delete document Degree?")));
        click(inOpenDialogs<QWidget>(QStringLiteral("confirmAccept")));
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/stores/{s}/hr/documents/{d}")).size(), 1);
        QTRY_COMPARE(cards("document-card").size(), 1);
    }

    // The attention count follows the file: NV003's contract and NV011's
    // ID card end within 30 days.
    void expiringCountsTheFile()
    {
        signInSampleOwner(*f, *store);
        // Asks the repository directly, without a view. The expected 2 is one contract plus one
        // paper, so both kinds go into the same count.
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        QCOMPARE(settle(repository->fetchExpiringDocumentsCount(SampleStore::storeId())), 2);
    }

private:
    static QString storeTodayText() { return todayIsoDate(); }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included below, after the class.
QUOVEN_TEST(EmployeeFileTabsTest)
#include "EmployeeFileTabsTest.moc"
