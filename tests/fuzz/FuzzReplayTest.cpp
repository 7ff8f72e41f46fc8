#include "FuzzMutations.h"
#include "FuzzTargets.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quoven::fuzz;

namespace {

// The readers log what they refuse; thousands of refusals would bury the
// test's own output.
void quietFuzzMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// FNV-1a of the file name: the sweep of a seed stays the same on every run.
quint32 fuzzSweepSeed(const QString &name)
{
    quint32 hash = 2166136261u;
    for (const char c : name.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

// libFuzzer's names for what it leaves of a finding.
bool isReproducer(const QString &name)
{
    for (const char *prefix : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"})
        if (name.startsWith(QLatin1StringView(prefix)))
            return true;
    return false;
}

QString fuzzCorpusFolder(const char *target)
{
    return QStringLiteral(QUOVEN_FUZZ_DIR "/corpus/") + QLatin1StringView(target);
}

}  // namespace

// Every harness over its committed corpus (seeds and the reproducers of
// earlier findings), then over a fixed sweep of mutations of each seed. A
// reader that crashes or trips a sanitizer fails the run (scripts/sanitize
// runs the same entry instrumented); scripts/fuzz runs the harnesses for
// longer under libFuzzer.
class FuzzReplayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<QString>("target");
        for (const FuzzTarget &target : fuzzTargets())
            QTest::newRow(target.name) << QString::fromLatin1(target.name);
    }
    void replay()
    {
        QFETCH(QString, target);
        const FuzzTarget *harness = fuzzTargetNamed(target);
        QVERIFY(harness);
        QStringList files;
        QDirIterator it(fuzzCorpusFolder(harness->name), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        QVERIFY2(!files.isEmpty(), "a harness needs seeds in its corpus folder");

        const QtMessageHandler previous = qInstallMessageHandler(quietFuzzMessages);
        QElapsedTimer timer;
        timer.start();
        qint64 runs = 0;
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray seed = file.readAll();
            harness->run(seed);
            ++runs;
            // Reproducers of findings are replayed as they are; seeds also
            // seed the sweep.
            if (isReproducer(QFileInfo(path).fileName()))
                continue;
            const quint32 fixedSeed = fuzzSweepSeed(QFileInfo(path).fileName());
            for (const QByteArray &mutant : fuzzMutations(seed, harness->input, fixedSeed, 150)) {
                harness->run(mutant);
                ++runs;
            }
        }
        qInstallMessageHandler(previous);
        qInfo("%s: %lld inputs in %lld ms", harness->name, runs, timer.elapsed());
    }
};

QUOVEN_TEST(FuzzReplayTest)
#include "FuzzReplayTest.moc"
