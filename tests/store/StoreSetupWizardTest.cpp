/*
 * Drives the real wizard widget against an in-process sample server and compares three views of
 * each action: the requests the server recorded, the open steps held by the status provider, and
 * what the widgets show. Every test calls open() first or right after preparing server data, then
 * clicks or types, then waits, because replies arrive through the event loop. init() builds a
 * fresh fixture and sample store for each test, and cleanup() takes them down in reverse order.
 */
#include "store/AttendanceNetworks.h"
#include "attendance/ui/ShopNetworksScreen.h"
#include "core/enums/EnumText.h"
#include "core/net/NetTestKit.h"
#include "store/StoreProfileProvider.h"
#include "store/StoreSetupStatus.h"
#include "store/ui/StoreLocationStep.h"
#include "store/ui/StoreSetupStepCard.h"
#include "store/ui/StoreSetupWizard.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeLocationService.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The store set-up wizard over the stand-in's new store, driven by clicks
// and typing: what each step sends, and what the page shows meanwhile.
class StoreSetupWizardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to be created after f and released before it.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<StoreSetupWizard> wizard;
    // Locations passed to the navigate hook; they are recorded here instead of being followed.
    QStringList navigated;

    QString settingsPath() const { return QStringLiteral("/stores/%1/settings").arg(SampleStore::newStoreId()); }
    QString networksPath() const { return QStringLiteral("/stores/%1/networks").arg(SampleStore::newStoreId()); }

    // Signs in as the new store's owner and shows the wizard. The tokens and the user must be in
    // place before the wizard is built, since its first loads depend on them. Server data that a
    // test wants to see at the start has to be set before this call.
    void open()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::newStoreOwnerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        f->signIn(owner(QStringLiteral("acc-owner-new"), SampleStore::newStoreId()));
        StoreSetupWizard::Hooks hooks;
        hooks.networksPanel = [](ProviderContainer &c) -> QWidget * { return new ShopNetworksScreen(c); };
        hooks.navigate = [this](const QString &location) { navigated << location; };
        wizard = std::make_unique<StoreSetupWizard>(*f->container, hooks);
        QVERIFY(showWindow(*wizard, QSize(700, 1400)));
        // Tests read the open steps straight after open(), so the status has to be loaded by then.
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(storeSetupStatusProvider).ready; }));
    }
    // Reads the provider, not the cards, so a test that cares about the visible state has to check
    // the card as well.
    QStringList openSteps() const
    {
        QStringList names;
        for (OnboardingStep step : f->container->read(storeSetupStatusProvider).openSteps)
            names << enumName(step);
        return names;
    }
    // Takes the names joined by commas in provider order, such as "location,network", and gives
    // false if that state does not come before the wait runs out.
    bool waitOpenSteps(const QString &expected)
    {
        return QTest::qWaitFor([&] { return openSteps().join(u',') == expected; });
    }
    AppTextField *field(const char *name) const { return wizard->findChild<AppTextField *>(QLatin1String(name)); }
    // Replaces the field's content through key events, as a user would. The Backspace on the
    // selected text matters when text is empty: keyClicks then sends nothing, and the old content
    // would otherwise stay.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = field(name)->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Finds a child by object name and type, ContentButton unless another is given. The result is
    // null while no such child exists, which the network step test uses to wait for its button.
    template<class T = ContentButton>
    T *button(const char *name) const
    {
        return wizard->findChild<T *>(QLatin1String(name));
    }
    // Holds every settings PATCH that reached the server, including those answered with an error.
    QList<RecordedRequest> patches() const { return f->server.requestsTo(QStringLiteral("PATCH"), settingsPath()); }
    FakeLocationService &location() { return *f->platform->location; }
    QString stepError() const { return wizard->findChild<QLabel *>(QStringLiteral("storeLocationError"))->text(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        navigated.clear();
    }
    void cleanup()
    {
        // The wizard works on the fixture's container, so it goes first. Dialogs are top-level
        // widgets that a test may leave open, as the network step does, and are dismissed while
        // the fixture still exists. Events still queued are run last so they do not spill into the
        // next test.
        wizard.reset();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *route = qobject_cast<DialogRoute *>(top))
                route->dismiss();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void newStoreOpensEveryStep()
    {
        open();
        QCOMPARE(openSteps(), (QStringList{"wifi", "location", "network"}));
        for (const char *card : {"setupStepWifi", "setupStepLocation", "setupStepNetwork"})
            QVERIFY(!button<StoreSetupStepCard>(card)->isDone());
        QCOMPARE(field("wifiName")->text(), QString());
        QVERIFY(!wizard->findChild<QLabel *>(QStringLiteral("storeCoordinates"))->isVisible());
    }

    void wifiStepSendsTrimmedTextsAndCloses()
    {
        open();
        type("wifiName", QStringLiteral("  Quan-Moi "));
        type("wifiPassword", QStringLiteral(" 12345678 "));
        click(button("saveWifi"));
        QVERIFY(waitOpenSteps(QStringLiteral("location,network")));
        QCOMPARE(patches().size(), 1);
        // Comparing the whole object also proves that no other setting is sent along. Both texts
        // lose their outer blanks: "  Quan-Moi " becomes "Quan-Moi", and the password is trimmed
        // too.
        QCOMPARE(patches().first().jsonObject(),
                 (QJsonObject{{QStringLiteral("wifi_name"), QStringLiteral("Quan-Moi")},
                              {QStringLiteral("wifi_password"), QStringLiteral("12345678")}}));
        // The provider can change before the card is redrawn, so the card gets its own wait.
        QVERIFY(QTest::qWaitFor([this] { return button<StoreSetupStepCard>("setupStepWifi")->isDone(); }));
        QVERIFY(button("saveWifi")->isEnabled());
    }

    void emptyNameIsRefusedOnTheField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces only") << QStringLiteral("   ");
    }
    void emptyNameIsRefusedOnTheField()
    {
        QFETCH(QString, name);
        open();
        type("wifiName", name);
        type("wifiPassword", QStringLiteral("abc"));
        click(button("saveWifi"));
        // Without this wait, an empty list could just mean that the request had not arrived yet.
        QVERIFY(roundTrip(*f));
        QVERIFY(patches().isEmpty());
        QCOMPARE(field("wifiName")->shownError(), std::optional<QString>(QStringLiteral("Hãy nhập tên Wi-Fi của quán.")));
        // Typing a name clears the refusal.
        type("wifiName", QStringLiteral("Q"));
        QCOMPARE(field("wifiName")->shownError(), std::nullopt);
    }

    void doneWifiStepKeepsItsNameOnSave()
    {
        // Starts from the sample's own settings and replaces only the two Wi-Fi values, so
        // location and network stay open. It must happen before open() for the fields to be
        // prefilled.
        QJsonObject settings = standin::sampleStoreSettings(*store, SampleStore::newStoreId());
        settings.insert(QStringLiteral("wifi_name"), QStringLiteral("Quan-Cu"));
        settings.insert(QStringLiteral("wifi_password"), QStringLiteral("matkhau"));
        standin::setSampleStoreSettings(*store, SampleStore::newStoreId(), settings);
        open();
        QCOMPARE(openSteps(), (QStringList{"location", "network"}));
        QCOMPARE(field("wifiName")->text(), QStringLiteral("Quan-Cu"));
        QCOMPARE(field("wifiPassword")->text(), QStringLiteral("matkhau"));
        click(button("saveWifi"));
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        QCOMPARE(patches().first().jsonObject().value(QStringLiteral("wifi_name")).toString(), QStringLiteral("Quan-Cu"));
        // The expected steps are the same as before the click, so waiting for them would succeed
        // at once. Letting the requests settle first makes the check look at the state after the
        // save.
        QVERIFY(settleRequests(*f));
        QCOMPARE(openSteps(), (QStringList{"location", "network"}));
    }

    void tooLongNameSendsNothing()
    {
        open();
        // One character above the limit of 255 that the message names. Unlike an empty name, this
        // is checked on the page's error line.
        type("wifiName", QString(256, u'a'));
        click(button("saveWifi"));
        QVERIFY(roundTrip(*f));
        QVERIFY(patches().isEmpty());
        QVERIFY(wizard->errorText());
        QVERIFY(wizard->errorText()->contains(QStringLiteral("255")));
        QVERIFY(wizard->findChild<QLabel *>(QStringLiteral("setupError"))->isVisible());
    }

    void locationStepSavesThePositionAndShowsIt()
    {
        open();
        // Only the first two values reach the request; the third is not sent. The label prints six
        // decimals, so 10.7769 is shown as 10.776900.
        location().position = GeoPosition{10.7769, 106.7009, 12};
        click(button("useCurrentLocation"));
        QVERIFY(waitOpenSteps(QStringLiteral("wifi,network")));
        QCOMPARE(patches().size(), 1);
        QCOMPARE(patches().first().jsonObject(),
                 (QJsonObject{{QStringLiteral("store_lat"), 10.7769}, {QStringLiteral("store_lng"), 106.7009}}));
        auto *coordinates = wizard->findChild<QLabel *>(QStringLiteral("storeCoordinates"));
        QVERIFY(QTest::qWaitFor([coordinates] { return coordinates->isVisible(); }));
        QCOMPARE(coordinates->text(), QStringLiteral("10.776900, 106.700900"));
        QVERIFY(button("useCurrentLocation")->isEnabled());
    }

    void locationErrorsShowUnderTheButton_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sentence");
        // The number picks which part of the fake location service fails: 0 switches the service
        // off, 1 denies the permission, 2 leaves it without a position.
        QTest::newRow("service off") << 0 << "Hãy bật dịch vụ vị trí (GPS) để dùng tính năng này.";
        QTest::newRow("refused") << 1 << "Bị từ chối quyền vị trí. Vui lòng nhập toạ độ thủ công.";
        QTest::newRow("no fix") << 2 << "Đã có lỗi xảy ra";
    }
    void locationErrorsShowUnderTheButton()
    {
        QFETCH(int, kind);
        QFETCH(QString, sentence);
        open();
        if (kind == 0)
            location().enabled = false;
        if (kind == 1) {
            // Both values are needed: the permission is denied now and remains so after the wizard
            // asks for it.
            location().permission = LocationPermission::denied;
            location().permissionAfterRequest = LocationPermission::denied;
        }
        if (kind == 2)
            location().position.reset();
        click(button("useCurrentLocation"));
        QVERIFY(QTest::qWaitFor([this] { return !wizard->findChild<StoreLocationStep *>()->isLocating(); }));
        QCOMPARE(stepError(), sentence);
        QVERIFY(wizard->findChild<QLabel *>(QStringLiteral("storeLocationError"))->isVisible());
        QVERIFY(patches().isEmpty());
        QVERIFY(button("useCurrentLocation")->isEnabled());
    }

    void typedCoordinatesAfterAFailedReading()
    {
        open();
        QVERIFY(!wizard->findChild<QWidget *>(QStringLiteral("typedCoordinates"))->isVisible());
        location().enabled = false;
        click(button("useCurrentLocation"));
        auto *typed = wizard->findChild<QWidget *>(QStringLiteral("typedCoordinates"));
        QVERIFY(QTest::qWaitFor([typed] { return typed->isVisible(); }));
        // 95 is outside -90 to 90 and is refused, while "106,7009" passes with its decimal comma.
        // One bad field holds back the whole save, so nothing is sent.
        type("typedLatitude", QStringLiteral("95"));
        type("typedLongitude", QStringLiteral("106,7009"));
        click(button("saveTypedCoordinates"));
        QVERIFY(roundTrip(*f));
        QVERIFY(patches().isEmpty());
        QCOMPARE(field("typedLatitude")->shownError(), std::optional<QString>(QStringLiteral("Nhập vĩ độ từ -90 đến 90.")));
        QCOMPARE(field("typedLongitude")->shownError(), std::nullopt);
        // Only the latitude is typed again; the longitude is still in its field and goes out as
        // 106.7009.
        type("typedLatitude", QStringLiteral(" 10.7769 "));
        click(button("saveTypedCoordinates"));
        QVERIFY(waitOpenSteps(QStringLiteral("wifi,network")));
        QCOMPARE(patches().size(), 1);
        QCOMPARE(patches().first().jsonObject(),
                 (QJsonObject{{QStringLiteral("store_lat"), 10.7769}, {QStringLiteral("store_lng"), 106.7009}}));
        // The step is done: the failed reading's red line goes with it.
        QVERIFY(QTest::qWaitFor([this] { return stepError().isEmpty(); }));
        QVERIFY(!wizard->findChild<StoreLocationStep *>()->errorText());
    }

    void networkStepConfirmsTheCurrentNetwork()
    {
        open();
        // The button belongs to the embedded networks panel and may not exist yet when the status
        // is ready.
        QVERIFY(QTest::qWaitFor([this] { return button("confirmCurrentNetwork") != nullptr; }));
        ContentButton *confirm = button("confirmCurrentNetwork");
        QVERIFY(confirm->isEnabled());
        click(confirm);
        QVERIFY(waitOpenSteps(QStringLiteral("wifi,location")));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), networksPath());
        QCOMPARE(posts.size(), 1);
        // The body carries just an empty label and no address, so the client does not state which
        // network it is on.
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{QStringLiteral("label"), QString()}}));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
    }

    void failedSaveShowsThePageError()
    {
        open();
        // Replaces the reply after open(), so loading works normally and only the save fails.
        f->server.on(QStringLiteral("PATCH"), settingsPath(), Reply::error(500, QStringLiteral("INTERNAL")));
        type("wifiName", QStringLiteral("Quan"));
        click(button("saveWifi"));
        QVERIFY(QTest::qWaitFor([this] { return wizard->errorText().has_value(); }));
        QCOMPARE(*wizard->errorText(), QStringLiteral("Đã có lỗi xảy ra"));
        // After the failure the user can try again: the buttons are enabled and the typed name is
        // kept. The single PATCH shows that the save was not repeated by itself up to this point.
        QVERIFY(QTest::qWaitFor([this] { return button("saveWifi")->isEnabled(); }));
        QVERIFY(button("useCurrentLocation")->isEnabled());
        QCOMPARE(field("wifiName")->text(), QStringLiteral("Quan"));
        QCOMPARE(patches().size(), 1);
    }

    void supportButtonOpensTheSupportChat()
    {
        open();
        click(button("setupSupport"));
        // There is no wait here, so the hook has to be called during the click itself.
        QCOMPARE(navigated, QStringList{QStringLiteral("/support")});
    }
};

QUOVEN_TEST(StoreSetupWizardTest)
#include "StoreSetupWizardTest.moc"
