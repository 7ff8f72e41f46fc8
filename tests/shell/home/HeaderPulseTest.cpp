/*
 * Checks that the header pulse counts the steps from taking orders to not taking them, and nothing
 * else. The store profile provider is overridden with a coroutine that answers from the global
 * headerPulseProfile; serve() changes that value, invalidates the provider and waits for the
 * reload, so HeaderPulse sees one profile after another. Each test gets a fresh container from
 * init(), with the served profile cleared.
 */
#include "core/state/ProviderContainer.h"
#include "shell/home/HeaderPulse.h"
#include "store/StoreProfileProvider.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/MotionController.h"
#include "ui/theme/Motion.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// What the profile request answers now; none makes the load fail.
std::optional<StoreProfile> headerPulseProfile;

QCoro::Task<StoreProfile> headerPulseServedProfile(Ref &)
{
    if (!headerPulseProfile)
        throw std::runtime_error("no profile");
    co_return *headerPulseProfile;
}

StoreProfile headerPulseProfileWith(bool accepting, const QString &name = QStringLiteral("Quán Mẫu"))
{
    StoreProfile profile;
    profile.storeName = name;
    profile.acceptingOrders = accepting;
    return profile;
}

}  // namespace

// The page header pulses once each time the store stops taking orders.
class HeaderPulseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;

    // The value has to be stored before invalidate, which makes the next read load again. Waiting
    // until loading ends keeps quick steps from merging into one change.
    void serve(std::optional<StoreProfile> profile)
    {
        headerPulseProfile = std::move(profile);
        container->invalidate(storeProfileProvider);
        QVERIFY(QTest::qWaitFor([&] { return !container->read(storeProfileProvider).isLoading; }));
    }

private Q_SLOTS:
    void init()
    {
        headerPulseProfile.reset();
        container = std::make_unique<ProviderContainer>(
            QList<ProviderOverride>{overrideProvider(storeProfileProvider, headerPulseServedProfile)});
    }
    void cleanup()
    {
        container.reset();
        // The motion override is global and would reach later tests unless cleared.
        overrideAnimationsDisabled(std::nullopt);
    }

    void pulsesOncePerPause_data()
    {
        // Profiles served one after the other ("" fails the load, "+"/"-"
        // accepting or not, "=" the same flag under a new name), and the
        // pulse count after the last.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("pulses");
        QTest::newRow("first load already paused") << "-" << 0;
        QTest::newRow("paused") << "+-" << 1;
        QTest::newRow("paused then resumed") << "+-+" << 1;
        QTest::newRow("paused again") << "+-+-" << 2;
        QTest::newRow("other change") << "+=" << 0;
        // A failed load between + and - must not hide the pause: the + before the failure is still
        // the value that - is compared with, so the count is 1.
        QTest::newRow("failed reload keeps the last value") << "+x-" << 1;
    }
    void pulsesOncePerPause()
    {
        QFETCH(QString, steps);
        QFETCH(int, pulses);
        overrideAnimationsDisabled(true);
        QWidget window;
        auto *header = new QWidget;
        auto *pulse = new HeaderPulse(*container, header, &window);
        QVERIFY(showWindow(window));
        bool accepting = true;
        for (const QChar step : steps) {
            // An x step serves no profile, so the load throws and the accepting flag stays as it
            // was.
            if (step == u'x') {
                serve(std::nullopt);
                continue;
            }
            if (step != u'=')
                accepting = step == u'+';
            serve(headerPulseProfileWith(accepting, step == u'=' ? QStringLiteral("Tên mới") : QStringLiteral("Quán")));
        }
        QCOMPARE(pulse->pulseCount(), pulses);
    }

    // With motion on, the step of the count plays the pulse.
    void aPausePlaysThePulse()
    {
        overrideAnimationsDisabled(false);
        // Served before the HeaderPulse exists, so it starts from a store that takes orders;
        // showing the window must not start the pulse by itself.
        serve(headerPulseProfileWith(true));
        QWidget window;
        auto *pulse = new HeaderPulse(*container, new QWidget, &window);
        QVERIFY(showWindow(window));
        QVERIFY(!pulse->controller()->isRunning());
        serve(headerPulseProfileWith(false));
        QCOMPARE(pulse->pulseCount(), 1);
        QVERIFY(pulse->controller()->isRunning());
    }
};

QUOVEN_TEST(HeaderPulseTest)
#include "HeaderPulseTest.moc"
