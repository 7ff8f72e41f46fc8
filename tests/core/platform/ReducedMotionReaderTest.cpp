/*
 * Feeds settings text and command output to two parsers and checks whether each reports animations
 * as disabled, enabled or not mentioned. The inputs are plain byte arrays, so no desktop has to be
 * running. The settings say whether to animate while the parsers answer whether animation is off,
 * so "false" in the input becomes 1 in the tables.
 */
#include "core/platform/DesktopReducedMotion.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

class ReducedMotionReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsFilesSayWhetherToAnimate_data()
    {
        QTest::addColumn<QByteArray>("gtk");
        QTest::addColumn<QByteArray>("kde");
        QTest::addColumn<int>("answer");  // -1 none, 0 animate, 1 reduce
        QTest::newRow("nothing said") << QByteArray() << QByteArray() << -1;
        // Spaces around the equals sign are accepted here, and the next row has none.
        QTest::newRow("gtk off") << QByteArray("[Settings]\ngtk-enable-animations = false\n") << QByteArray() << 1;
        QTest::newRow("gtk on") << QByteArray("[Settings]\ngtk-enable-animations=1\n") << QByteArray() << 0;
        // A commented line counts as silence, not as a setting.
        QTest::newRow("gtk commented") << QByteArray("#gtk-enable-animations=false\n") << QByteArray() << -1;
        QTest::newRow("kde factor 0") << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << 1;
        // Only a factor of 0 turns animation off; 0.5 shortens it but still animates.
        QTest::newRow("kde factor 0.5") << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << 0;
        // The files disagree: KDE alone would give 1, but the GTK answer is taken, giving 0.
        QTest::newRow("gtk wins") << QByteArray("gtk-enable-animations=true") << QByteArray("AnimationDurationFactor=0") << 0;
    }
    void settingsFilesSayWhetherToAnimate()
    {
        QFETCH(QByteArray, gtk);
        QFETCH(QByteArray, kde);
        QFETCH(int, answer);
        const std::optional<bool> got = linuxAnimationsDisabledFrom(gtk, kde);
        // Folds the optional into one number, so that an empty result, -1, stays distinct from a
        // definite false, 0.
        QCOMPARE(got ? int(*got) : -1, answer);
    }

    void gnomeAnswer_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("answer");
        QTest::newRow("false") << QByteArray("false\n") << 1;
        QTest::newRow("true") << QByteArray("true\n") << 0;
        // An error text is no answer, so it must not be taken for either setting.
        QTest::newRow("no such key") << QByteArray("No such key\n") << -1;
    }
    void gnomeAnswer()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, answer);
        const std::optional<bool> got = gnomeAnimationsDisabledFrom(output);
        QCOMPARE(got ? int(*got) : -1, answer);
    }
};

QUOVEN_TEST(ReducedMotionReaderTest)
#include "ReducedMotionReaderTest.moc"
