/*
 * Checks how a desktop's report of its text size becomes a factor, and how that factor enlarges
 * row heights. The parsers for GNOME output and Windows percentages run from data tables. The last
 * case feeds factors in through a source function or an override and compares textLinesHeight with
 * the base height it was given.
 */
#include "core/platform/DesktopTextScale.h"
#include "support/TestRegistry.h"
#include "ui/Layout.h"
#include "ui/theme/TextScale.h"
#include "ui/theme/TypeRamp.h"

#include <QTest>

using namespace quoven;

// The system's text size as the desktop reports it, and the rows that grow
// with it.
class TextScaleReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The override and the source outlive a case, so both are cleared here; otherwise the next
        // case would measure with this one's factor.
        overrideTextScale(std::nullopt);
        setTextScaleSource({});
    }

    void gnomeAnswers_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<double>("factor");  // 0: none
        QTest::newRow("normal") << QByteArray("1.0\n") << 1.0;
        QTest::newRow("larger") << QByteArray("1.25\n") << 1.25;
        QTest::newRow("not a number") << QByteArray("'large'") << 0.0;
        QTest::newRow("out of range") << QByteArray("9") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
    }
    void gnomeAnswers()
    {
        QFETCH(QByteArray, output);
        QFETCH(double, factor);
        // No answer is folded into 0.0, which no accepted row uses, so one column covers both
        // outcomes.
        QCOMPARE(gnomeTextScaleFrom(output).value_or(0.0), factor);
    }

    void windowsPercentages_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("factor");  // 0: none
        QTest::newRow("normal") << 100 << 1.0;
        QTest::newRow("largest") << 225 << 2.25;
        // Both ends of the range count as valid: 100 gives 1.0 and 225 gives 2.25, while one step
        // outside either end gives no answer.
        QTest::newRow("below") << 99 << 0.0;
        QTest::newRow("above") << 226 << 0.0;
    }
    void windowsPercentages()
    {
        QFETCH(int, percent);
        QFETCH(double, factor);
        QCOMPARE(windowsTextScaleFrom(static_cast<unsigned long>(percent)).value_or(0.0), factor);
    }

    void rowsGrowOnlyWithALargerScale()
    {
        const QList<QFont> fonts{appFont(15, 700), appFont(12)};
        // No source: the normal size, so rows keep their base height.
        QCOMPARE(textScale(), 1.0);
        QCOMPARE(textLinesHeight(fonts, 332), 332.0);
        setTextScaleSource([] { return 1.5; });
        const double grown = textLinesHeight(fonts, 332);
        QVERIFY(grown > 332.0);
        QCOMPARE(grown, textLinesHeight(fonts, 332, 1.5));
        // A source that answers nonsense counts as the normal size.
        setTextScaleSource([] { return 0.0; });
        QCOMPARE(textLinesHeight(fonts, 242), 242.0);
        // The override beats the source: with 1.0 forced, a source of 2.0 leaves 242 as it is.
        overrideTextScale(1.0);
        setTextScaleSource([] { return 2.0; });
        QCOMPARE(textLinesHeight(fonts, 242), 242.0);
    }
};

QUOVEN_TEST(TextScaleReaderTest)
#include "TextScaleReaderTest.moc"
