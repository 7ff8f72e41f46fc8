/*
 * Checks how the offline order queue survives on disk: saving, reading back, and what happens to
 * text that cannot be parsed. Most tests plant raw bytes at the queue path, call read(), then
 * compare the returned records and the unreadable count with the bytes left in the queue and
 * damaged files. Reading is not passive here, since it can move damaged text out of the queue
 * file, so the order of the calls matters. The last tests make the disk refuse writes and expect
 * OfflineQueueWriteFailure with the existing bytes untouched.
 */
#include "OfflineQueueTestKit.h"
#include "orders/OfflineOrderFile.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace quoven;

namespace {

// The sale time is a fixed UTC instant, so records built in separate calls with the same arguments
// compare equal, whatever the clock or time zone of the machine.
OfflineOrder fileTestRecord(const QString &key, const QString &store = QStringLiteral("s-1"))
{
    OfflineOrder order;
    order.key = key;
    order.storeId = store;
    order.tempCode = QStringLiteral("N1200-AB");
    order.soldAt = QDateTime(QDate(2026, 12, 15), QTime(5, 0), Qt::UTC);
    order.lines = {OfflineOrderLine{QStringLiteral("item-1"), QStringLiteral("Trà đào"), 35000, 1, {}, {}}};
    return order;
}

void writeRaw(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened gives the same empty result as an empty file, so tests that care
// about absence check QFile::exists themselves.
QByteArray readRaw(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The tests share no members: each builds its own temporary folder, which is removed when the test
// returns, so they can run in any order.
class OfflineOrderFileTest : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReadsBackInQueueOrder()
    {
        QTemporaryDir dir;
        OfflineOrderFile file(dir.filePath("data"));  // the folder is made on the first write
        const QList<OfflineOrder> records{fileTestRecord("a"), fileTestRecord("b", "s-2")};
        file.write(records);
        // A second object does the reading, so the records must come from the disk and not from
        // anything the writer still holds in memory.
        QCOMPARE(OfflineOrderFile(dir.filePath("data")).read().records, records);
        QVERIFY(QFileInfo(file.queuePath()).fileName() == QStringLiteral("ban_ngoai_tuyen.don_cho.v1.json"));
        // Nothing but the queue file is left beside it (no temporary files).
        QCOMPARE(QDir(dir.filePath("data")).entryList(QDir::Files), QStringList{"ban_ngoai_tuyen.don_cho.v1.json"});
        // Saving an empty queue removes the file, and reading a missing file gives no records.
        file.write({});
        QVERIFY(!QFile::exists(file.queuePath()));
        QCOMPARE(file.read().records, QList<OfflineOrder>{});
    }

    // Qt Test runs this slot first because of its _data suffix, then calls wholeTextDamaged once
    // per row.
    void wholeTextDamaged_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("JSON null") << QByteArray("null");
        QTest::newRow("an object") << QByteArray(R"({"khoa":"k"})");
        QTest::newRow("torn text") << QByteArray(R"([{"khoa":"k","store_id":"s")");
    }

    void wholeTextDamaged()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        OfflineOrderFile file(dir.path());
        writeRaw(file.queuePath(), text);
        const OfflineQueueRead read = file.read();
        QCOMPARE(read.records.size(), 0);
        // With no usable array the whole text counts as one unreadable item, however many records
        // it may have held.
        QCOMPARE(read.unreadable, 1);
        QCOMPARE(readRaw(file.damagedPath()), text);
        QVERIFY(!QFile::exists(file.queuePath()));
    }

    void oneUnreadableRecordKeepsTheOthers()
    {
        QTemporaryDir dir;
        OfflineOrderFile file(dir.path());
        // Each record has a single line item, so the first "},{" is the border between a and b.
        // Keeping one character of it ends the left half with "}", and skipping two starts the
        // right half with "{", which gives [a,bad,7,b].
        const QByteArray good = offlineQueueToText({fileTestRecord("a"), fileTestRecord("b")});
        const QByteArray bad = R"({"store_id":"s-1","ma_tam":"N","ban_luc":"2026-12-15T05:00:00.000Z","mon":[]})";
        // a, the record without a key, a bare number, b
        const QByteArray text = good.left(good.indexOf("},{") + 1) + "," + bad + ",7," + good.mid(good.indexOf("},{") + 2);
        writeRaw(file.queuePath(), text);
        const OfflineQueueRead read = file.read();
        QCOMPARE(read.records, (QList<OfflineOrder>{fileTestRecord("a"), fileTestRecord("b")}));
        QCOMPARE(read.unreadable, 2);
        const QList<QByteArray> damaged = readRaw(file.damagedPath()).split('\n');
        QCOMPARE(damaged.size(), 2);
        // Compared as parsed JSON, so key order and spacing may differ from the planted text.
        QCOMPARE(QJsonDocument::fromJson(damaged.at(0)), QJsonDocument::fromJson(bad));
        QCOMPARE(damaged.at(1), QByteArray("7"));
        // The file now holds only what could be read; a second start finds it clean.
        const OfflineQueueRead again = file.read();
        QCOMPARE(again.records.size(), 2);
        QCOMPARE(again.unreadable, 0);
    }

    void damagedTextsOfTwoStartsBothStay()
    {
        QTemporaryDir dir;
        OfflineOrderFile file(dir.path());
        writeRaw(file.queuePath(), "null");
        file.read();
        writeRaw(file.queuePath(), "{}");
        file.read();
        // Texts are joined by one newline, oldest first, with none after the last.
        QCOMPARE(readRaw(file.damagedPath()), QByteArray("null\n{}"));
    }

    void damagedFileIsCapped()
    {
        QTemporaryDir dir;
        OfflineOrderFile file(dir.path());
        // Each text is 307201 bytes, a digit plus the filler. Texts 2, 3 and 4 with two newlines
        // make 921605 bytes, and the leading digit shows which text is the oldest one kept.
        const QByteArray chunk(300 * 1024, 'x');
        for (int i = 0; i < 5; ++i)
            QVERIFY(file.quarantine({QByteArray::number(i) + chunk}));
        const QByteArray kept = readRaw(file.damagedPath());
        QVERIFY(kept.size() <= OfflineOrderFile::damagedCapBytes);
        QVERIFY(kept.startsWith('2'));  // whole texts, the oldest dropped
        QVERIFY(kept.endsWith(chunk));
    }

    void twoRecordsWithOneKeyKeepTheLaterOne()
    {
        QTemporaryDir dir;
        OfflineOrderFile file(dir.path());
        OfflineOrder newer = fileTestRecord("a");
        newer.tempCode = QStringLiteral("N1300-CD");
        writeRaw(file.queuePath(), offlineQueueToText({fileTestRecord("a"), fileTestRecord("b"), newer}));
        const OfflineQueueRead read = file.read();
        // From a, b, newer a, the result is b, newer a: the later record also keeps its later
        // place, and the replaced one is not counted as unreadable.
        QCOMPARE(read.records, (QList<OfflineOrder>{fileTestRecord("b"), newer}));
        QCOMPARE(read.unreadable, 0);
        QCOMPARE(OfflineOrderFile(dir.path()).read().records.size(), 2);
    }

    // A damaged queue whose unreadable part cannot be set aside (the disk
    // refuses the damaged file): the queue file is kept as it is and every
    // save is refused, until the part is safe; then saving works again.
    void unreadableTextThatCannotBeSetAsideIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("not a JSON array") << true;
        QTest::newRow("one record damaged") << false;
    }
    void unreadableTextThatCannotBeSetAsideIsNeverOverwritten()
    {
        QFETCH(bool, whole);
        QTemporaryDir dir;
        test::FailingDiskFile file(dir.path());
        const QByteArray bad = R"({"store_id":"s-1","ma_tam":"N","ban_luc":"2026-12-15T05:00:00.000Z","mon":[]})";
        const QByteArray good = offlineQueueToText({fileTestRecord("a")});
        // chopped(1) takes off the closing bracket so that the bad record can be appended inside
        // the array.
        const QByteArray text = whole ? QByteArray(R"([{"khoa":"k","store_id":"s")") : good.chopped(1) + "," + bad + "]";
        writeRaw(file.queuePath(), text);
        const QString damagedPath = file.damagedPath();
        // Only the damaged path is refused. The queue file itself stays writable, so the failures
        // below come from the unreadable text being held, not from the disk rejecting the queue.
        file.refuses = [damagedPath](const QString &path) { return path == damagedPath; };

        const OfflineQueueRead read = file.read();
        QCOMPARE(read.unreadable, 1);
        QCOMPARE(read.records.size(), whole ? 0 : 1);
        QVERIFY(file.holdsUnreadable());
        QCOMPARE(readRaw(file.queuePath()), text);
        QVERIFY_THROWS_EXCEPTION(OfflineQueueWriteFailure, file.write({fileTestRecord("a"), fileTestRecord("b")}));
        // An empty save would normally delete the queue file, and with it the only copy of the
        // damaged text, so it must be refused too.
        QVERIFY_THROWS_EXCEPTION(OfflineQueueWriteFailure, file.write({}));
        QCOMPARE(readRaw(file.queuePath()), text);
        QVERIFY(!QFile::exists(file.damagedPath()));

        file.heal();
        // This save first sets the held text aside and only then replaces the queue, with no new
        // read() needed in between.
        file.write({fileTestRecord("a"), fileTestRecord("b")});
        QVERIFY(!file.holdsUnreadable());
        if (whole)
            QCOMPARE(readRaw(file.damagedPath()), text);
        else
            QCOMPARE(QJsonDocument::fromJson(readRaw(file.damagedPath())), QJsonDocument::fromJson(bad));
        QCOMPARE(file.read().records, (QList<OfflineOrder>{fileTestRecord("a"), fileTestRecord("b")}));
    }

    void aWriteThatCannotHappenFails()
    {
        QTemporaryDir dir;
        // The data folder's place is taken by a plain file: nothing can be
        // written there, whoever runs the test.
        writeRaw(dir.filePath("data"), "not a folder");
        OfflineOrderFile file(dir.filePath("data"));
        QVERIFY_THROWS_EXCEPTION(OfflineQueueWriteFailure, file.write({fileTestRecord("a")}));
        QCOMPARE(readRaw(dir.filePath("data")), QByteArray("not a folder"));
    }
};

// The class declares Q_OBJECT in a .cpp file, so the moc output has to be included after it.
QUOVEN_TEST(OfflineOrderFileTest)
#include "OfflineOrderFileTest.moc"
