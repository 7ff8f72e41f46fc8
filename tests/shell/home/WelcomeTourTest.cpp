/*
 * Checks when WelcomeTourGate lays the tour over its page and what closing the tour records. The
 * tests sign users in and out of a ShellFixture and read the gate's overlay and the stored
 * preferences. For the owner, the storeStage provider stands behind the overridden store profile,
 * so setting it moves the store from not loaded to complete while the gate is live.
 */
#include "ShellTestSupport.h"

#include "shell/home/ShellPopup.h"
#include "shell/home/ShellSources.h"
#include "shell/home/StoreOnboarding.h"
#include "shell/home/WelcomeTour.h"
#include "ui/PressScaleButton.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// How far the owner's store data has come: 0 not loaded, 1 Wi-Fi missing,
// 2 complete.
const StateProvider<int> storeStage("testStoreStage", [](Ref &) { return 0; });

// A coroutine, so the throw at stage 0 ends up in the returned task and reaches whoever awaits it,
// not the caller. Stage 1 returns a profile with an empty Wi-Fi name, stage 2 one named "Quan-5G".
// The coordinates are filled in both, which leaves the name as the only difference.
QCoro::Task<StoreProfile> profileAt(int stage)
{
    if (stage == 0)
        throw SourceNotProvided("store profile");
    StoreProfile p;
    p.wifiName = stage >= 2 ? QStringLiteral("Quan-5G") : QString();
    p.storeLat = 10.7;
    p.storeLng = 106.6;
    co_return p;
}

// The override watches storeStage, so each set on it builds the profile again. The networks source
// is fixed, so the stages differ in nothing but the profile.
QList<ProviderOverride> stagedStore()
{
    return {overrideProvider(storeProfileProvider, [](Ref &ref) { return profileAt(ref.watch(storeStage)); }),
            sourceWith(attendanceNetworksProvider, networksWithGate(true))};
}

// Null when the overlay has no such button; the callers use the result at once.
PressScaleButton *button(QWidget *overlay, const char *name)
{
    return overlay->findChild<PressScaleButton *>(QString::fromLatin1(name));
}

}  // namespace

class WelcomeTourTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    // Works on the container in f. Declared after f, it is also destroyed first should cleanup not
    // have run.
    std::unique_ptr<WelcomeTourGate> gate;

    void start(QList<ProviderOverride> overrides = {})
    {
        f = std::make_unique<ShellFixture>(std::move(overrides));
        gate = std::make_unique<WelcomeTourGate>(*f->container, new QLabel(QStringLiteral("page")));
        gate->resize(1000, 720);
        gate->show();
    }

private Q_SLOTS:
    void cleanup()
    {
        // The gate goes first, then settle handles what its removal left queued while the
        // container is still alive.
        gate.reset();
        settle();
        f.reset();
    }

    void readSeenFlag_data()
    {
        QTest::addColumn<QString>("id");
        // An invalid QVariant makes the test skip the insert, which sets "no entry" apart from a
        // stored false.
        QTest::addColumn<QVariant>("stored");  // invalid: nothing stored
        QTest::addColumn<bool>("seen");
        QTest::newRow("nothing stored") << "u-1" << QVariant() << false;
        QTest::newRow("stored yes") << "u-1" << QVariant(true) << true;
        QTest::newRow("stored no") << "u-1" << QVariant(false) << false;
        QTest::newRow("yes as text after a restart") << "u-1" << QVariant(QStringLiteral("true")) << true;
        // A value that is neither yes nor no, and an empty id, both read as seen: in doubt the
        // tour stays away.
        QTest::newRow("not a yes/no") << "u-1" << QVariant(7) << true;
        QTest::newRow("empty id") << "" << QVariant() << true;
    }

    void readSeenFlag()
    {
        QFETCH(QString, id);
        QFETCH(QVariant, stored);
        QFETCH(bool, seen);
        // Uses a fixture of its own and no gate, so f and gate stay null here and cleanup has
        // nothing to release.
        ShellFixture fx;
        if (stored.isValid())
            fx.platform->preferences->values.insert(welcomeTourSeenKey(id), stored);
        QCOMPARE(readTourSeen(*fx.container, id), seen);
    }

    void shownOncePerUser()
    {
        start();
        QVERIFY(!gate->overlay());  // nobody signed in
        f->signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders")});
        QVERIFY(gate->overlay());
        // The orders permission adds no page of its own, so this manager gets just the first and
        // last page.
        QCOMPARE(gate->overlay()->pageKeys(), (QStringList{"welcome", "done"}));
        QVERIFY(button(gate->overlay(), "tourSkip")->isVisible());
        QTest::mouseClick(button(gate->overlay(), "tourSkip"), Qt::LeftButton);
        settle();
        QVERIFY(!gate->overlay());
        // The key ends in the user id; a sign-in without an id here is user u-1.
        QCOMPARE(f->platform->preferences->values.value(QStringLiteral("welcome_tour_seen_u-1")), QVariant(true));

        f->signOut();
        f->signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders")});
        QVERIFY(!gate->overlay());

        // Another account on this device sees it once too.
        f->signOut();
        f->signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders")}, QStringLiteral("u-2"));
        QVERIFY(gate->overlay());
    }

    // With two pages, the first Next moves from index 0 to 1, the last page, and the second Next
    // closes the tour. Both ways out must write the flag.
    void finishingRecordsLikeSkipping()
    {
        start();
        f->signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders")});
        WelcomeTourOverlay *overlay = gate->overlay();
        QTest::mouseClick(button(overlay, "tourNext"), Qt::LeftButton);
        QCOMPARE(overlay->currentIndex(), 1);
        QVERIFY(!button(overlay, "tourSkip")->isVisible());  // none on the last page
        QTest::mouseClick(button(overlay, "tourNext"), Qt::LeftButton);
        settle();
        QVERIFY(!gate->overlay());
        QVERIFY(f->platform->preferences->values.contains(QStringLiteral("welcome_tour_seen_u-1")));
    }

    void emptyPermissionSetNeverOpensByItself()
    {
        start();
        f->signIn(QStringLiteral("MANAGER"), {});
        QVERIFY(!gate->overlay());
    }

    // Replay opens a second overlay that the gate does not report through overlay(), so it is
    // looked up among the gate's children.
    void replayLeavesTheFlagAlone()
    {
        start();
        f->platform->preferences->values.insert(QStringLiteral("welcome_tour_seen_u-1"), true);
        f->signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders")});
        QVERIFY(!gate->overlay());
        showWelcomeTour(*f->container, gate.get());
        settle();
        auto *replay = gate->findChild<WelcomeTourOverlay *>();
        QVERIFY(replay && replay->isVisible());
        QCOMPARE(replay->pageKeys().size(), 2);
        // Emptied just before the replay closes, so that any write made by closing it would show
        // up in the check below.
        f->platform->preferences->values.clear();
        QTest::mouseClick(button(replay, "tourSkip"), Qt::LeftButton);
        settle();
        QVERIFY(ShellPopup::openOn(gate.get()).isEmpty());
        QVERIFY(f->platform->preferences->values.isEmpty());
        QVERIFY(!gate->overlay());
    }

    // An owner's empty permission set does not hold the tour back as a manager's does; the store's
    // state decides. Stage 0 gives no overlay, stage 1 still has onboarding due, and only stage 2
    // opens the tour, with 10 pages.
    void ownerWaitsForTheStoreSetUp()
    {
        start(stagedStore());
        f->signIn(QStringLiteral("OWNER"), {});
        // The store data has not loaded: the set-up wizard may still come first.
        QVERIFY(!gate->overlay());
        f->container->notifier(storeStage).set(1);
        QVERIFY(isStoreOnboardingDue(f->container->read(storeOnboardingProvider)));
        QVERIFY(!gate->overlay());
        f->container->notifier(storeStage).set(2);
        QVERIFY(gate->overlay());
        QCOMPARE(gate->overlay()->pageKeys().size(), 10);
    }
};

QUOVEN_TEST(WelcomeTourTest)

#include "WelcomeTourTest.moc"
