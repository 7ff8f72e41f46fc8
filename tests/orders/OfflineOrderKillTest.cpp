#include "orders/OfflineOrder.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace quoven;

// The queue under SIGKILL. A child program enqueues orders in a loop and
// prints each key once its enqueue has completed; it is killed at random
// moments and started again. After every kill the file must read cleanly
// and hold every key printed so far exactly once.
//
// 20 kills in the suite; the long run:
//   QUOVEN_KILLTEST_KILLS=150 build/tests/test_orders --class OfflineOrderKillTest
class OfflineOrderKillTest : public QObject
{
    Q_OBJECT

private slots:
    void everySavedOrderSurvivesAKill()
    {
        const QString child = QDir(QCoreApplication::applicationDirPath()).filePath("quoven_offline_queue_killtest");
        if (!QFile::exists(child))
            QFAIL("the child program quoven_offline_queue_killtest is not built beside the tests");
        bool countOk = false;
        int kills = qEnvironmentVariableIntValue("QUOVEN_KILLTEST_KILLS", &countOk);
        if (!countOk || kills <= 0)
            kills = 20;
        quint32 seed = quint32(qEnvironmentVariableIntValue("QUOVEN_KILLTEST_SEED"));
        if (seed == 0)
            seed = 20261215u;
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        const QString queuePath = QDir(dir.path()).filePath("ban_ngoai_tuyen.don_cho.v1.json");

        QSet<QString> reported;
        int killedMidWrite = 0;
        QElapsedTimer total;
        total.start();
        for (int run = 0; run < kills; ++run) {
            QProcess process;
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.start(child, {dir.path(), QString::number(run)});
            QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
            QByteArray out;
            // Wait until it has loaded the queue, then let it run for a
            // random while before the kill.
            while (!out.contains("ready")) {
                QVERIFY2(process.waitForReadyRead(10000), "the child did not start its loop");
                out += process.readAllStandardOutput();
            }
            // The first child saves at least once before its kill, so that a
            // loaded machine, slow to save, still leaves saves to check.
            const auto savedOnce = [&out] {
                const qsizetype at = out.indexOf("\nsaved ");
                return at >= 0 && out.indexOf('\n', at + 1) > at;
            };
            while (run == 0 && !savedOnce()) {
                QVERIFY2(process.waitForReadyRead(20000), "the child saved nothing");
                out += process.readAllStandardOutput();
            }
            const int runFor = int(random.bounded(5, 120));
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < runFor) {
                process.waitForReadyRead(int(runFor - timer.elapsed()) + 1);
                out += process.readAllStandardOutput();
            }
            ::kill(pid_t(process.processId()), SIGKILL);
            QVERIFY(process.waitForFinished(5000));
            out += process.readAllStandardOutput();
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            QVERIFY2(process.readAllStandardError().isEmpty(), "the child reported a failure");
            // Only complete lines count: a key cut off by the kill was not
            // reported.
            const QList<QByteArray> lines = out.split('\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                if (lines.at(i).startsWith("saved "))
                    reported.insert(QString::fromUtf8(lines.at(i).mid(6)));
            }
            if (!lines.last().isEmpty())
                ++killedMidWrite;

            QFile file(queuePath);
            if (!file.exists()) {
                // Killed before its first save finished (a slow start under
                // load): no file is an empty queue, unless a save was reported.
                QVERIFY2(reported.isEmpty(), qPrintable(QStringLiteral("run %1: sales reported saved, no queue file").arg(run)));
                continue;
            }
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && document.isArray(),
                     qPrintable(QStringLiteral("run %1: the queue file does not read cleanly").arg(run)));
            QHash<QString, int> count;
            for (const QJsonValue &element : document.array()) {
                const OfflineOrder order = offlineOrderFromJson(element.toObject());  // throws when damaged
                ++count[order.key];
            }
            for (const QString &key : std::as_const(reported))
                QVERIFY2(count.value(key) == 1, qPrintable(QStringLiteral("run %1: key %2 held %3 times").arg(run).arg(key).arg(count.value(key))));
            for (auto it = count.cbegin(); it != count.cend(); ++it)
                QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("run %1: key %2 held twice").arg(run).arg(it.key())));
        }
        QVERIFY(!reported.isEmpty());
        qInfo("kill test: %d kills, %lld orders reported saved, %d kills cut a line, %lld ms, seed %u", kills,
              qint64(reported.size()), killedMidWrite, qint64(total.elapsed()), seed);
    }

    // The same child on a nearly full disk: the queue file holds a damaged
    // record too large to be set aside, and small saves would still fit.
    // Nothing may replace the file while that record is only there; once
    // the disk has room again it is set aside and saving goes on.
    void aNearlyFullDiskNeverLosesTheDamagedRecord()
    {
        const QString child = QDir(QCoreApplication::applicationDirPath()).filePath("quoven_offline_queue_killtest");
        if (!QFile::exists(child))
            QFAIL("the child program quoven_offline_queue_killtest is not built beside the tests");
        QTemporaryDir dir;
        const QString queuePath = QDir(dir.path()).filePath("ban_ngoai_tuyen.don_cho.v1.json");
        const QString damagedPath = QDir(dir.path()).filePath("ban_ngoai_tuyen.don_cho.v1.hong");
        OfflineOrder kept;
        kept.key = QStringLiteral("k-kept");
        kept.storeId = QStringLiteral("store-kill");
        kept.tempCode = QStringLiteral("N0000-01");
        kept.soldAt = QDateTime(QDate(2026, 12, 15), QTime(5, 0), Qt::UTC);
        kept.lines = {OfflineOrderLine{QStringLiteral("item-1"), QStringLiteral("Trà đào"), 35000, 1, {}, {}}};
        // A record without its key, with a long note: unreadable, and larger
        // than the disk will take.
        const QByteArray bad = QJsonDocument(QJsonObject{{"store_id", "store-kill"},
                                                         {"ma_tam", "N0000-02"},
                                                         {"ban_luc", "2026-12-15T05:00:00.000Z"},
                                                         {"mon", QJsonArray()},
                                                         {"cau_loi", QString(4000, u'x')}})
                                   .toJson(QJsonDocument::Compact);
        const QByteArray good = offlineQueueToText({kept});
        const QByteArray stored = good.chopped(1) + "," + bad + "]";
        {
            QFile file(queuePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stored);
        }

        const auto runChild = [&](const QStringList &args, const QByteArray &until, int count) -> QByteArray {
            QProcess process;
            process.start(child, args);
            if (!process.waitForStarted(5000))
                return "not started";
            QByteArray out;
            while (out.count(until) < count && process.waitForReadyRead(10000))
                out += process.readAllStandardOutput();
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished(5000);
            out += process.readAllStandardOutput();
            // The queue's own warnings go there too; only the child's own
            // line means it gave up.
            if (process.readAllStandardError().contains("killtest:"))
                out += "\nfailure";
            return out;
        };

        const QByteArray full = runChild({dir.path(), QStringLiteral("0"), QStringLiteral("2048")}, "refused ", 5);
        QVERIFY2(full.count("refused ") >= 5, full.constData());
        QVERIFY2(!full.contains("saved ") && !full.contains("failure"), full.constData());
        QFile queue(queuePath);
        QVERIFY(queue.open(QIODevice::ReadOnly));
        QCOMPARE(queue.readAll(), stored);
        queue.close();

        const QByteArray roomy = runChild({dir.path(), QStringLiteral("1")}, "saved ", 2);
        QVERIFY2(roomy.count("saved ") >= 2 && !roomy.contains("failure"), roomy.constData());
        QFile damaged(damagedPath);
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(damaged.readAll()), QJsonDocument::fromJson(bad));
        QVERIFY(queue.open(QIODevice::ReadOnly));
        const QJsonDocument after = QJsonDocument::fromJson(queue.readAll());
        QVERIFY(after.isArray());
        QCOMPARE(offlineOrderFromJson(after.array().first().toObject()).key, QStringLiteral("k-kept"));
    }
};

QUOVEN_TEST(OfflineOrderKillTest)
#include "OfflineOrderKillTest.moc"
