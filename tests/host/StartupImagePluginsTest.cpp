#include "support/TestRegistry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The program itself, started offscreen with its start-up probe on: at the
// first painted frame of the sign-in page it names the image-format plugins
// it has mapped. The sign-in page draws its pictures itself (SVG through Qt
// SVG, the window's picture from built-in PNG), so no plugin belongs there:
// each one costs the first frame its loading, its library's (libwebp,
// libtiff, libjpeg …) and its relocations.
class StartupImagePluginsTest : public QObject
{
    Q_OBJECT

    // The probe's line of one start with `home` as its user's folders.
    static QString firstFrameLine(const QTemporaryDir &home)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUOVEN_STARTUP_PROBE"), QStringLiteral("1"));
        env.remove(QStringLiteral("QUOVEN_STARTUP_PROBE_LAUNCH_MS"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(QUOVEN_HOST_PROGRAM), {});
        if (!program.waitForStarted(10000))
            return {};
        QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 120000);
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        static const QRegularExpression line(QStringLiteral("^QUOVEN_FIRST_PAINT .*$"),
                                             QRegularExpression::MultilineOption);
        return line.match(QString::fromUtf8(program.readAllStandardOutput())).captured(0);
    }

private slots:
    // A new installation's first start, and the start after it (which finds
    // the mark the first one left that no session is stored).
    void theSignInPagesFirstFrameLoadsNoImagePlugin_data()
    {
        QTest::addColumn<int>("earlierStarts");
        QTest::newRow("first start") << 0;
        QTest::newRow("a later start") << 1;
    }
    void theSignInPagesFirstFrameLoadsNoImagePlugin()
    {
        QFETCH(int, earlierStarts);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (int i = 0; i < earlierStarts; ++i)
            QVERIFY(!firstFrameLine(home).isEmpty());
        const QString line = firstFrameLine(home);
        QVERIFY2(!line.isEmpty(), "the program reported no first frame");
        const QString plugins = QRegularExpression(QStringLiteral("image_plugins=(\\S+)")).match(line).captured(1);
        QCOMPARE(plugins, QStringLiteral("-"));
    }
};

QUOVEN_TEST(StartupImagePluginsTest)
#include "StartupImagePluginsTest.moc"
