#include "host/HostWindow.h"
#include "host/SingleInstance.h"
#include "support/TestRegistry.h"
#include "support/fakes/RecordingWindowManager.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace quoven;
using namespace quoven::test;

class SingleInstanceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

private slots:
    void init() { folder = std::make_unique<QTemporaryDir>(); }
    void cleanup() { folder.reset(); }

    void secondStartAsksTheFirstToComeForward()
    {
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        RecordingWindowManager window;
        window.minimized = true;
        answerLaterStarts(first, window);
        QSignalSpy asked(&first, &SingleInstance::showRequested);

        SingleInstance second(QStringLiteral("guard"), folder->path());
        QVERIFY(!second.claim());
        QVERIFY(second.requestShow());
        QVERIFY(asked.wait(20000));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(window.calls, (QStringList{QStringLiteral("restore"), QStringLiteral("show"), QStringLiteral("focus")}));
    }

    void aGuardOfAnotherNameIsNotShared()
    {
        SingleInstance first(QStringLiteral("guard"), folder->path());
        SingleInstance other(QStringLiteral("guard-other-user"), folder->path());
        QVERIFY(first.claim());
        QVERIFY(other.claim());
    }

    // A first instance that crashed left its socket (and lock file) behind:
    // the next start is a first start and answers later ones.
    void leftoversOfACrashedRunDoNotBlock()
    {
        const QString base = folder->path() + QStringLiteral("/guard");
        {
            QFile stale(base + QStringLiteral(".socket"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        {
            // A lock of a process that no longer exists.
            QFile lock(base + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("2147483000\nquoven_owner_app\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::showRequested);
        SingleInstance second(QStringLiteral("guard"), folder->path());
        QVERIFY(!second.claim());
        QVERIFY(second.requestShow());
        QVERIFY(asked.wait(20000));
    }

    // A lock file held by Qt's own lock (as an earlier version of the app
    // takes it) keeps a later start out, and the guard's file is gone once
    // the first instance lets it go, so an earlier version can start after.
    void aLockFileOfAnEarlierVersionIsHonoured()
    {
        const QString path = folder->path() + QStringLiteral("/guard.lock");
        {
            QLockFile earlier(path);
            QVERIFY(earlier.tryLock(0));
            SingleInstance later(QStringLiteral("guard"), folder->path());
            QVERIFY(!later.claim());
        }
        {
            SingleInstance first(QStringLiteral("guard"), folder->path());
            QVERIFY(first.claim());
            QVERIFY(QFileInfo(path).size() > 0);
        }
        QVERIFY(!QFileInfo::exists(path));
        QLockFile earlier(path);
        QVERIFY(earlier.tryLock(0));
    }

    void anUnknownMessageIsIgnored()
    {
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::showRequested);
        QLocalSocket socket;
        socket.connectToServer(first.socketName());
        QVERIFY(socket.waitForConnected(1000));
        socket.write("quit\n");
        QVERIFY(socket.waitForBytesWritten(1000));
        QCOMPARE(asked.count(), 0);
        // Lines are heard in order: once the request that follows is heard,
        // the unknown one has been read, and it asked for nothing.
        socket.write(SingleInstance::showRequest);
        QVERIFY(socket.waitForBytesWritten(1000));
        QVERIFY(asked.wait(20000));
        QCOMPARE(asked.count(), 1);
    }

    // A read is reported only when it took bytes: a connection that sends
    // nothing reports none, and a request that comes whole reports one.
    void onlyAReadThatTookBytesIsReported()
    {
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::showRequested);
        QSignalSpy read(&first, &SingleInstance::peerBytesRead);
        QLocalSocket silent;
        silent.connectToServer(first.socketName());
        QVERIFY(silent.waitForConnected(1000));
        QLocalSocket asking;
        asking.connectToServer(first.socketName());
        QVERIFY(asking.waitForConnected(1000));
        asking.write(SingleInstance::showRequest);
        QVERIFY(asking.waitForBytesWritten(1000));
        // Connections are taken in the order they came: once the request is
        // heard, the silent one has been taken in before it.
        QVERIFY(asked.wait(20000));
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.first().first().value<qsizetype>(), qsizetype(0));
    }

    // A request may come in pieces; it is heard once its line is whole.
    void aRequestInPiecesIsHeard()
    {
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::showRequested);
        QSignalSpy read(&first, &SingleInstance::peerBytesRead);
        QLocalSocket socket;
        socket.connectToServer(first.socketName());
        QVERIFY(socket.waitForConnected(1000));
        socket.write("sh");
        QVERIFY(socket.waitForBytesWritten(1000));
        // The server has read the first piece, and holds it, before the
        // second is written: the two never arrive as one read.
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 20000);
        QCOMPARE(read.first().first().value<qsizetype>(), qsizetype(2));
        QCOMPARE(asked.count(), 0);
        socket.write("ow\n");
        QVERIFY(socket.waitForBytesWritten(1000));
        QVERIFY(asked.wait(20000));
        // The piece alone asked for nothing: one request in all.
        QCOMPARE(asked.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 20000);
        QCOMPARE(read.last().first().value<qsizetype>(), qsizetype(0));
    }

    // Outside a folder that is the user's alone, the socket itself keeps
    // other users out.
    void aSharedFolderGetsASocketForItsOwnerAlone()
    {
        QVERIFY(QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther));
        SingleInstance first(QStringLiteral("guard"), folder->path());
        QVERIFY(first.claim());
        const QFileInfo socket(first.socketName());
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                         | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // An earlier version of the app, listening with Qt's local server,
    // still hears a later start's request.
    void anEarlierVersionRunningHearsTheRequest()
    {
        QLocalServer earlier;
        QVERIFY(earlier.listen(folder->path() + QStringLiteral("/guard.socket")));
        SingleInstance second(QStringLiteral("guard"), folder->path());
        QVERIFY(second.requestShow());
        QVERIFY(earlier.waitForNewConnection(2000));
        QLocalSocket *peer = earlier.nextPendingConnection();
        QVERIFY(peer);
        QTRY_VERIFY(peer->canReadLine());
        QCOMPARE(peer->readLine(), SingleInstance::showRequest);
    }

    void secondStartLooksForTheSwitchAnywhere_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("exact") << QStringLiteral("--hidden") << true;
        QTest::newRow("inside another") << QStringLiteral("--hidden-x") << true;
        QTest::newRow("capitals") << QStringLiteral("--HIDDEN") << false;
        QTest::newRow("short") << QStringLiteral("-hidden") << false;
    }
    void secondStartLooksForTheSwitchAnywhere()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, hidden);
        QCOMPARE(commandLineMentionsHidden(commandLine), hidden);
    }

    // The real program as the second start: it finds this test holding the
    // guard, asks it to come forward (not when started hidden) and exits 0
    // without starting the app.
    void theProgramStartedAgainExitsAndAsksForTheWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("requests");
        QTest::newRow("plain") << QStringList{} << 1;
        QTest::newRow("hidden") << QStringList{QStringLiteral("--hidden")} << 0;
    }
    void theProgramStartedAgainExitsAndAsksForTheWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(int, requests);
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString name = QStringLiteral("Yelmar.QuovenOwner.SingleInstance-") + QString::number(::getuid());
        SingleInstance first(name, folder->path());
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::showRequested);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUOVEN_HOST_PROGRAM), args);
        QVERIFY(program.waitForStarted(5000));
        // The answer needs this event loop, so wait on it rather than block.
        QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        if (requests)
            QVERIFY(QTest::qWaitFor([&] { return asked.count() == requests; }, 20000));
        QCOMPARE(asked.count(), requests);
        // A request of the test's own, sent after the program had gone, is
        // heard after anything the program sent: the count then says all it
        // asked for.
        QLocalSocket own;
        own.connectToServer(first.socketName());
        QVERIFY(own.waitForConnected(5000));
        own.write(SingleInstance::showRequest);
        QVERIFY(own.waitForBytesWritten(5000));
        QVERIFY(QTest::qWaitFor([&] { return asked.count() > requests; }, 20000));
        QCOMPARE(asked.count(), requests + 1);
    }
};

QUOVEN_TEST(SingleInstanceTest)
#include "SingleInstanceTest.moc"
