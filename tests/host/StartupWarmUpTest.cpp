#include "host/StartupWarmUp.h"
#include "support/TestRegistry.h"
#include "ui/theme/AppTheme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <memory>

using namespace quoven;

class StartupWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    // The theme asks for the fonts while the warm-up's worker may still be
    // adding them: the bundled files are added once, by whichever came
    // first, and the app's family name reaches them.
    void themeDuringTheWarmUpAddsTheFontsOnce()
    {
        {
            StartupWarmUp warmUp;
            warmUp.applicationReady();
            QVERIFY(loadAppFonts());
        }
        int added = 0;
        for (int id = 0; id < 20; ++id)
            added += QFontDatabase::applicationFontFamilies(id).isEmpty() ? 0 : 1;
        QCOMPARE(added, 5);
        QCOMPARE(QFontInfo(QFont(appFontFamily)).family(), QStringLiteral("Be Vietnam Pro"));
    }

    // A second start gives up before the instance is claimed: its warm-up
    // ends with the font configuration, and its end does not wait for an
    // application that never came.
    void aStartThatGivesUpEndsItsWarmUp()
    {
        auto warmUp = std::make_unique<StartupWarmUp>();
        warmUp.reset();
    }
};

QUOVEN_TEST(StartupWarmUpTest)
#include "StartupWarmUpTest.moc"
