/*
 * Checks when the owner-profile banner shows itself and when it stays away. One test signs in the
 * sample owner, waits for the banner, presses its button, saves the missing details and expects
 * the banner to go. The other signs in a manager and expects neither a banner nor a request for
 * the employee record. The sample store works on the fixture's server, so the fixture is built
 * first and dropped last.
 */
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "staff/HrProviders.h"
#include "staff/OwnEmployee.h"
#include "staff/ui/OwnerProfileReminder.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The owner-profile banner against the stand-in's own employee record.
class OwnerProfileReminderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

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
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void showsUntilBothDetailsAreFilled()
    {
        signInSampleOwner(*f, *store);
        int opened = 0;
        OwnerProfileReminder reminder(*f->container, [&opened](QWidget *) { ++opened; });
        QVERIFY(showWindow(reminder));
        QVERIFY(QTest::qWaitFor([&] { return reminder.isShowingBanner(); }));
        click(reminder.findChild<ContentButton *>(QStringLiteral("ownerProfileAddNow")));
        QCOMPARE(opened, 1);
        // Saving goes past the dialog: the opener above merely counts, so the details are written
        // straight through the container.
        settle(updateOwnEmployee(*f->container, QStringLiteral("0901234567"), QStringLiteral("079123456789"),
                                 QStringLiteral("12 Lý Tự Trọng, Q.1")));
        // Drops the held record, so the banner is judged by what the server now keeps.
        f->container->invalidate(ownEmployeeProvider);
        QVERIFY(QTest::qWaitFor([&] { return !reminder.isShowingBanner(); }));
    }

    void nothingForAManager()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser manager = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        manager.role = QStringLiteral("MANAGER");
        f->signIn(manager);
        OwnerProfileReminder reminder(*f->container, [](QWidget *) {});
        QVERIFY(showWindow(reminder));
        // A request of its own, answered after anything the banner sent.
        settle(awaitProviderData(*f->container, departmentsProvider));
        QVERIFY(!reminder.isShowingBanner());
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/me/employee")).isEmpty());
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, as the next line does.
QUOVEN_TEST(OwnerProfileReminderTest)
#include "OwnerProfileReminderTest.moc"
