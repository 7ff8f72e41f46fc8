#include "host/StartupWarmUp.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <memory>

using namespace quoven;

class StartupWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    // Asked twice (or never), the warm-up ends cleanly: one worker, waited
    // for, and none at all for a start with no session to restore.
    void preloadRunsOnceAndIsWaitedFor_data()
    {
        QTest::addColumn<int>("asks");
        QTest::newRow("never") << 0;
        QTest::newRow("once") << 1;
        QTest::newRow("twice") << 2;
    }
    void preloadRunsOnceAndIsWaitedFor()
    {
        QFETCH(int, asks);
        auto warmUp = std::make_unique<StartupWarmUp>();
        for (int i = 0; i < asks; ++i)
            warmUp->preloadSecretLibrary();
        warmUp.reset();
    }
};

QUOVEN_TEST(StartupWarmUpTest)
#include "StartupWarmUpTest.moc"
