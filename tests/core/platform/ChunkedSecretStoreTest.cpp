/*
 * Writes secrets of chosen sizes through ChunkedSecretStore and inspects the in-memory backend
 * beneath it, which the test shares with the store. A value of up to 2560 UTF-8 bytes normally
 * takes one item under its own key; a longer one leaves a header there and its parts under
 * numbered keys. Reading back must give the exact text or throw, not a shortened value. The last
 * tests separate a backend that is unusable from the first write, where secrets stay in memory,
 * from one that fails after it has worked.
 */
#include "support/RunTask.h"

#include "core/platform/ChunkedSecretStore.h"
#include "support/TestRegistry.h"
#include "support/fakes/MemorySecretBackend.h"

#include <QRegularExpression>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// Text of about the given number of UTF-8 bytes, mixing one-, two- and
// three-byte characters so that part boundaries fall inside sequences.
QString textOfBytes(qsizetype bytes)
{
    // One repeat is 27 bytes in UTF-8; the clef alone takes four, and two UTF-16 units in the
    // QString.
    const QString pattern = QStringLiteral("Quán phở ệ 𝄞 token-");
    QString text;
    // Whole repeats are added, so the result can overshoot by up to 26 bytes: asking for 5000
    // gives 186 repeats, 5022 bytes. Zero gives an empty text.
    while (text.toUtf8().size() < bytes)
        text += pattern;
    return text;
}

// One byte per character makes the size exact, which the rows on either side of the limit need.
QString asciiOfBytes(qsizetype bytes)
{
    return QString(bytes, u'x');
}

}  // namespace

class ChunkedSecretStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void longValueRoundTripsShrinksAndGoes()
    {
        auto backend = std::make_shared<MemorySecretBackend>();
        ChunkedSecretStore store(backend);
        const QString key = QStringLiteral("access_token");
        const QString longValue = textOfBytes(5000);

        runTask(store.write(key, longValue));
        QCOMPARE(backend->items().size(), 3);  // the header and two parts
        // The header sits under the key itself and ends with the number of parts: 5022 bytes need
        // two.
        QCOMPARE(backend->items().value(key), ChunkedSecretStore::chunkHeaderPrefix + u'2');
        QCOMPARE(runTask(store.read(key)), std::optional(longValue));

        const QString shortValue = asciiOfBytes(100);
        runTask(store.write(key, shortValue));
        // Going back to a short value must delete both parts as well as replace the header.
        QCOMPARE(backend->items().keys(), QStringList{key});
        QCOMPARE(backend->items().value(key), shortValue);
        QCOMPARE(runTask(store.read(key)), std::optional(shortValue));

        runTask(store.write(key, longValue));
        runTask(store.remove(key));
        QVERIFY(backend->items().isEmpty());
        QCOMPARE(runTask(store.read(key)), std::nullopt);
    }

    void layoutBySize_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("items");

        // An empty value is still stored, and reads back as an empty text rather than as nullopt,
        // which means no entry.
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("exactly the limit") << asciiOfBytes(2560) << 1;
        QTest::newRow("one byte over") << asciiOfBytes(2561) << 3;
        QTest::newRow("multi-byte text over") << textOfBytes(2600) << 3;
        // 8019 bytes exceed three times 2560, so four parts and the header make five items.
        QTest::newRow("four parts") << textOfBytes(8000) << 5;
        // Stored as it is, this text would be read back as a header announcing seven parts. It
        // therefore goes into one part behind a real header, which makes two items despite its
        // length.
        QTest::newRow("short text that looks like a header")
            << ChunkedSecretStore::chunkHeaderPrefix + QStringLiteral("7") << 2;
    }

    void layoutBySize()
    {
        QFETCH(QString, value);
        QFETCH(int, items);
        auto backend = std::make_shared<MemorySecretBackend>();
        ChunkedSecretStore store(backend);

        runTask(store.write(QStringLiteral("k"), value));

        QCOMPARE(backend->items().size(), items);
        QCOMPARE(runTask(store.read(QStringLiteral("k"))), std::optional(value));
    }

    void shrinkingPartCountRemovesStaleParts()
    {
        auto backend = std::make_shared<MemorySecretBackend>();
        ChunkedSecretStore store(backend);
        const QString key = QStringLiteral("refresh_token");

        runTask(store.write(key, textOfBytes(8000)));
        const QString smaller = textOfBytes(3000);
        // The count falls from four parts to two, so ".3" and ".4" have to go; left behind, they
        // would keep pieces of the old secret.
        runTask(store.write(key, smaller));

        QCOMPARE(backend->items().keys(), (QStringList{key, key + QStringLiteral(".1"), key + QStringLiteral(".2")}));
        QCOMPARE(runTask(store.read(key)), std::optional(smaller));
    }

    void missingPartIsAFailure()
    {
        auto backend = std::make_shared<MemorySecretBackend>();
        ChunkedSecretStore store(backend);
        runTask(store.write(QStringLiteral("k"), textOfBytes(6000)));
        // Removing the part directly in the backend leaves the header promising three parts with
        // only two present.
        runTask(backend->removeItem(QStringLiteral("k.2")));

        QVERIFY_THROWS_EXCEPTION(SecureStoreFailure, runTask(store.read(QStringLiteral("k"))));
    }

    void unusableBackendKeepsSecretsInMemoryForTheRun_data()
    {
        QTest::addColumn<bool>("readsAnswer");

        QTest::newRow("no backend at all") << false;
        QTest::newRow("reads answer, writes refused") << true;
    }

    void unusableBackendKeepsSecretsInMemoryForTheRun()
    {
        QFETCH(bool, readsAnswer);
        auto backend = std::make_shared<MemorySecretBackend>();
        // The two rows fail differently: in one nothing answers, in the other reads work and only
        // writes are refused. Both must end in memory.
        if (readsAnswer)
            backend->setWritesUnavailable(true);
        else
            backend->setUnavailable(true);
        ChunkedSecretStore store(backend);
        const QString value = textOfBytes(5000);

        // The expected message has to be registered before the write that causes it, and the test
        // fails if it does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[auth\\] secure store unavailable")));
        runTask(store.write(QStringLiteral("access_token"), value));
        // From here a second warning about the store fails the test, so the message may appear
        // once only.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("secure store")));
        // Counted after the first write, since that write is where the store finds out that the
        // backend is unusable.
        const qsizetype backendCalls = backend->calls().size();

        QVERIFY(store.isMemoryOnly());
        QCOMPARE(runTask(store.read(QStringLiteral("access_token"))), std::optional(value));
        runTask(store.remove(QStringLiteral("access_token")));
        QCOMPARE(runTask(store.read(QStringLiteral("access_token"))), std::nullopt);
        QVERIFY(backend->items().isEmpty());
        // Once in memory, the store stops asking the backend.
        QCOMPARE(backend->calls().size(), backendCalls);
    }

    void backendLostAfterAnsweringIsReported()
    {
        auto backend = std::make_shared<MemorySecretBackend>();
        ChunkedSecretStore store(backend);
        // One successful write shows the store that the backend works, which changes how the later
        // outage is treated.
        runTask(store.write(QStringLiteral("k"), QStringLiteral("v")));

        backend->setUnavailable(true);

        // Falling back to memory here would make a stored secret look as if it had never existed,
        // so the read throws.
        QVERIFY_THROWS_EXCEPTION(SecureStoreFailure, runTask(store.read(QStringLiteral("k"))));
        QVERIFY(!store.isMemoryOnly());
    }
};

QUOVEN_TEST(ChunkedSecretStoreTest)
#include "ChunkedSecretStoreTest.moc"
