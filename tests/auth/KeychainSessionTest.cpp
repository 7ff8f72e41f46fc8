/*
 * Starts a private D-Bus session bus and a keyring daemon on it, then saves, reads back and clears
 * tokens through the real credential store. startDaemons runs once before the tests and leaves
 * either an empty skip reason or the text a test skips with. The bus has to come first, because
 * its printed address goes into both this process's environment and the daemon's. Clean-up ends
 * the daemons in the opposite order.
 */
#include "core/session/TokenStore.h"
#include "core/net/NetTestKit.h"
#include "core/platform/KeychainSecureStore.h"
#include "support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quoven;
using namespace quoven::test;

// The token store on the real credential store: a private session bus with
// a keyring daemon of its own, so nothing touches the user's keyring. Skipped,
// with the reason, where the daemons cannot run.
class KeychainSessionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Both processes are declared after m_home, so members destroyed in reverse order end the
    // daemons before their home directory is deleted.
    QProcess m_bus;
    QProcess m_keyring;
    QString m_skipReason;

    // Returns an empty string once the Secret Service is reachable, otherwise the reason for the
    // skip. An early return can leave the bus running; cleanupTestCase still stops it.
    QString startDaemons()
    {
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            return QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
        if (!m_home.isValid())
            return QStringLiteral("no temporary directory");

        m_bus.start(busProgram, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                 QStringLiteral("--print-address=1")});
        // The address arrives on standard output because of --print-address=1, so a started
        // process is not enough: there must be output to read before readLine.
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
            return QStringLiteral("the private session bus did not start: ") + QString::fromLocal8Bit(m_bus.readAllStandardError());
        const QByteArray address = m_bus.readLine().trimmed();
        if (address.isEmpty())
            return QStringLiteral("the private session bus printed no address");
        // Before the first use of the keychain in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        // A runtime directory is expected to be accessible to its owner alone, hence the narrowing
        // after mkpath.
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        m_keyring.setProcessEnvironment(environment);
        // A password on stdin makes the daemon create and unlock a login
        // keyring without asking anyone.
        m_keyring.start(keyringProgram, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"), QStringLiteral("--foreground")});
        if (!m_keyring.waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon did not start");
        m_keyring.write("quoven-test-keyring");
        // Closing the channel gives the daemon end-of-file, which marks the end of the password.
        m_keyring.closeWriteChannel();

        QDBusConnection probe = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("keychain-probe"));
        // isConnected is tested first because interface() is null on a connection that failed. The
        // wait keeps handling events for up to 10 seconds.
        const bool ready = QTest::qWaitFor(
            [&] { return probe.isConnected() && probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")); },
            10000);
        QDBusConnection::disconnectFromBus(QStringLiteral("keychain-probe"));
        if (!ready)
            return QStringLiteral("the keyring daemon did not offer the Secret Service: ")
                + QString::fromLocal8Bit(m_keyring.readAllStandardError());
        return {};
    }

    static void stop(QProcess &process)
    {
        // Covers a process that was never started because startDaemons returned early.
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        // A polite terminate gets 3 seconds before kill; the last wait then collects a killed
        // process.
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(3000);
    }

private slots:
    void initTestCase() { m_skipReason = startDaemons(); }
    void cleanupTestCase()
    {
        // The keyring is a client of the bus, so it goes first.
        stop(m_keyring);
        stop(m_bus);
    }

    // A token (longer than one credential item holds) saved by one store is
    // read back by a fresh one, and gone after sign-out.
    void tokenRoundTripsThroughTheRealKeychain()
    {
        if (!m_skipReason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("real keychain not available here: ") + m_skipReason));

        FakePreferencesStore preferences;
        preferences.values.insert(TokenStore::installMarkerKey, QStringLiteral("1"));
        // The 3000 padding characters alone make the token long enough to exercise storage across
        // several items.
        const QString longToken =
            makeJwt(QJsonObject{{QStringLiteral("sub"), QStringLiteral("u-1")}, {QStringLiteral("pad"), QString(3000, u'x')}});

        KeychainSecureStore writer;
        auto saving = std::make_shared<TokenStore>(&writer, &preferences);
        settle(saving->saveTokens(longToken, QStringLiteral("refresh-keychain")), 20000);
        QVERIFY2(!writer.isMemoryOnly(), "the keychain was not reachable: the tokens stayed in memory");

        // A separate store object, so the value cannot come from anything the writer object holds
        // in its own members.
        KeychainSecureStore reader;
        auto reading = std::make_shared<TokenStore>(&reader, &preferences);
        QCOMPARE(settle(reading->readAccessToken(), 20000), std::optional(longToken));
        QCOMPARE(settle(reading->readRefreshToken(), 20000), std::optional(QStringLiteral("refresh-keychain")));
        // The marker is still the sole preference key, which shows that no token spilled into the
        // preferences.
        QVERIFY(preferences.values.keys() == QStringList{TokenStore::installMarkerKey});

        settle(reading->clearTokens(), 20000);
        // Reads the raw keys through a third store object, bypassing TokenStore, to see that the
        // entries themselves are gone.
        KeychainSecureStore after;
        QVERIFY(!settle(after.read(TokenStore::accessTokenKey), 20000).has_value());
        QVERIFY(!settle(after.read(TokenStore::refreshTokenKey), 20000).has_value());
    }
};

QUOVEN_TEST(KeychainSessionTest)
#include "KeychainSessionTest.moc"
