#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "staff/HrProviders.h"
#include "staff/OwnEmployee.h"
#include "staff/ui/OwnerProfileReminder.h"
#include "staff/ui/PersonalProfileDialog.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QJsonObject>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// The personal profile dialog over the stand-in: what it shows for a login
// without a record and for a failed load, and that a tap outside keeps it.
class PersonalProfileDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Pending<bool>> shown;
    // The record the dialog passed to its form builder; it stays empty until the form is built,
    // which tells an empty record apart from no form at all.
    std::optional<Employee> formRecord;

    // Wraps the dialog in a task with a result, so a test can ask whether it has closed. The true
    // has no meaning of its own: the tests look at isDone. The label returned by the builder
    // stands for the real form and is found by its object name.
    static QCoro::Task<bool> open(QWidget *context, ProviderContainer &container, std::optional<Employee> *seen)
    {
        co_await showPersonalProfileDialog(context, container, [seen](ProviderContainer &, const Employee &record) {
            *seen = record;
            auto *form = new QLabel(QStringLiteral("form"));
            form->setObjectName(QStringLiteral("profileForm"));
            return static_cast<QWidget *>(form);
        });
        co_return true;
    }
    void openDialog()
    {
        signInSampleOwner(*f, *store);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, {900, 700}));
        // The task is stored in a member and not awaited here, because it finishes when the dialog
        // closes and the test has to act while it is open.
        shown = std::make_unique<Pending<bool>>(open(window.get(), *f->container, &formRecord));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("personalProfileDialog")));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        formRecord.reset();
    }
    void cleanup()
    {
        // Dismissing the routes lets the coroutine in open() run to its end. Were the window or
        // the container reset first, the waiting coroutine would resume with dangling references.
        for (DialogRoute *route : openDialogRoutes())
            route->dismiss();
        if (shown)
            QTRY_VERIFY(shown->isDone());
        shown.reset();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void aLoginWithoutARecordGetsTheEmptyForm()
    {
        // A 404 counts as a login with no record yet, not as a failure: the form still opens, with
        // an Employee whose id is empty.
        f->server.failNext(1, Reply::error(404, QStringLiteral("NOT_FOUND")), QStringLiteral("/me/employee"));
        openDialog();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("profileForm")));
        QVERIFY(formRecord);
        QCOMPARE(formRecord->id, QString());
    }

    void aFailedLoadSaysSomethingWentWrongWithRetry()
    {
        // Ten failures leave room for the automatic retries. If one of them got a real answer, the
        // form would appear in place of the error text.
        f->server.failNext(10, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/me/employee"));
        openDialog();
        // A failing GET is retried after pauses on the app's clock.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return openDialogShows(QString::fromUtf8("Đã có lỗi xảy ra"));
        }));
        bool retry = false;
        for (QWidget *card : openDialogCards())
            for (ContentButton *button : card->findChildren<ContentButton *>())
                retry = retry || button->text() == QString::fromUtf8("Thử lại");
        QVERIFY(retry);
    }

    void aTapOutsideKeepsIt()
    {
        openDialog();
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("profileForm")));
        DialogRoute *route = openDialogRoutes().value(0);
        QVERIFY(route);
        // The click goes to the route itself, close to its top left corner and away from the card,
        // then the events are run so that a wrongly accepted dismissal would show.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
        QCoreApplication::processEvents();
        QVERIFY(!shown->isDone());
        QVERIFY(inOpenDialogs(QStringLiteral("personalProfileDialog")));
    }

    void patchSendsTheThreeDetailsInOrder()
    {
        signInSampleOwner(*f, *store);
        const Employee saved = settle(updateOwnEmployee(*f->container, QStringLiteral("0901"), QStringLiteral("0790"),
                                                        QStringLiteral("Hanoi")));
        const auto patches = f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/me/employee"));
        QCOMPARE(patches.size(), 1);
        // The raw bytes are compared because QJsonObject sorts its keys and would hide a change of
        // order. The expected order, phone, national_id, address, is not alphabetical.
        QCOMPARE(patches.first().body, QByteArray(R"({"phone":"0901","national_id":"0790","address":"Hanoi"})"));
        QCOMPARE(saved.nationalId, QStringLiteral("0790"));
        QCOMPARE(saved.address, QStringLiteral("Hanoi"));
    }

    // Qt Test runs the function of the same name without _data once for every row, with init and
    // cleanup around each run.
    void theBannerCountsBlanksAsMissingAndAsksOnlyForOwners_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("nationalId");
        QTest::addColumn<bool>("noRecord");  // the server keeps none (404)
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("asked");
        // Three spaces are a filled string but a missing detail, so the banner is expected.
        QTest::newRow("owner, ID of spaces") << SampleStore::ownerEmail() << QStringLiteral("   ") << false << true << true;
        QTest::newRow("owner, both filled") << SampleStore::ownerEmail() << QStringLiteral("079123") << false << false << true;
        QTest::newRow("owner without a record") << SampleStore::ownerEmail() << QStringLiteral("079123") << true << true
                                                << true;
        QTest::newRow("manager") << SampleStore::managerEmail() << QString() << false << false << false;
    }
    void theBannerCountsBlanksAsMissingAndAsksOnlyForOwners()
    {
        QFETCH(QString, email);
        QFETCH(QString, nationalId);
        QFETCH(bool, noRecord);
        QFETCH(bool, banner);
        QFETCH(bool, asked);
        // The owner signs in first in every row, the manager's too, because the record under test
        // is written through the owner's login. Clearing the requests afterwards keeps this
        // preparation out of the count below.
        signInSampleAccount(*f, *store, SampleStore::ownerEmail());
        settle(updateOwnEmployee(*f->container, QStringLiteral("0901"), nationalId, QStringLiteral("12 Lý Tự Trọng")));
        f->server.clearRequests();
        if (noRecord)
            f->server.failNext(1, Reply::error(404, QStringLiteral("NOT_FOUND")), QStringLiteral("/me/employee"));
        signInSampleAccount(*f, *store, email);
        f->container->invalidate(ownEmployeeProvider);
        OwnerProfileReminder reminder(*f->container, [](QWidget *) {});
        QVERIFY(showWindow(reminder));
        // Waiting for the request first matters where no banner is expected: a banner that has not
        // asked yet is hidden as well.
        if (asked)
            QTRY_VERIFY(!f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/me/employee")).isEmpty());
        QTRY_COMPARE(reminder.isShowingBanner(), banner);
        // A request of its own, answered after anything the banner sent.
        settle(awaitProviderData(*f->container, departmentsProvider));
        QCOMPARE(!f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/me/employee")).isEmpty(), asked);
    }
};

QUOVEN_TEST(PersonalProfileDialogTest)
#include "PersonalProfileDialogTest.moc"
