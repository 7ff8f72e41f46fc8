/*
 * Exercises the set of write names held in a ProviderContainer through the handles that add and
 * remove them. Starting a write puts its name in the set and gives a handle that tests true;
 * starting the same name again gives a false one until the first has ended. The other tests end a
 * handle in different ways, by scope, move, shared copy, assignment or loss of the container, and
 * read the set or a listener to see what remains.
 */
#include "core/state/WritesUnderWay.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

// The set of writes under way: one write of a name at a time, the name
// left however the handle ends, and the change heard by a page that
// watches the set.
class WritesUnderWayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNameIsTakenOnceUntilItsWriteEnds()
    {
        ProviderContainer container;
        WriteUnderWay first = WriteUnderWay::start(container, QStringLiteral("stock|inv-1"));
        QVERIFY(bool(first));
        QVERIFY(isWriteUnderWay(container, QStringLiteral("stock|inv-1")));
        // Another name is its own write.
        WriteUnderWay other = WriteUnderWay::start(container, QStringLiteral("stock|inv-2"));
        QVERIFY(bool(other));
        WriteUnderWay second = WriteUnderWay::start(container, QStringLiteral("stock|inv-1"));
        QVERIFY(!second);
        // The refused handle leaves nothing when it ends.
        second.finish();
        QVERIFY(isWriteUnderWay(container, QStringLiteral("stock|inv-1")));
        first.finish();
        QVERIFY(!isWriteUnderWay(container, QStringLiteral("stock|inv-1")));
        QVERIFY(isWriteUnderWay(container, QStringLiteral("stock|inv-2")));
        // The name can be taken again once its write has finished. This handle is a temporary, so
        // it ends with the statement.
        QVERIFY(bool(WriteUnderWay::start(container, QStringLiteral("stock|inv-1"))));
    }

    void theNameLeavesWithItsLastHandle_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("handle ends") << QStringLiteral("scope");
        QTest::newRow("moved, then the new holder ends") << QStringLiteral("moved");
        QTest::newRow("shared, the last copy ends") << QStringLiteral("shared");
        QTest::newRow("assigned over") << QStringLiteral("assigned");
    }
    void theNameLeavesWithItsLastHandle()
    {
        QFETCH(QString, how);
        ProviderContainer container;
        const QString name = QStringLiteral("zns.topUp|s-1");
        if (how == u"scope") {
            WriteUnderWay handle = WriteUnderWay::start(container, name);
            QVERIFY(isWriteUnderWay(container, name));
        } else if (how == u"moved") {
            WriteUnderWay handle = WriteUnderWay::start(container, name);
            WriteUnderWay taken(std::move(handle));
            // Finishing the moved-from handle must do nothing, because the name now belongs to the
            // new holder.
            handle.finish();
            QVERIFY(isWriteUnderWay(container, name));
        } else if (how == u"shared") {
            std::shared_ptr<WriteUnderWay> handle = WriteUnderWay::startShared(container, name);
            std::shared_ptr<WriteUnderWay> copy = handle;
            // Dropping one of two shared pointers does not end the handle; the name stays until
            // the copy goes too.
            handle.reset();
            QVERIFY(isWriteUnderWay(container, name));
        } else {
            WriteUnderWay handle = WriteUnderWay::start(container, name);
            // The right side starts its own write first, then the assignment lets go of the name
            // held before.
            handle = WriteUnderWay::start(container, QStringLiteral("salaryComponents|s-1"));
            QVERIFY(!isWriteUnderWay(container, name));
            QVERIFY(isWriteUnderWay(container, QStringLiteral("salaryComponents|s-1")));
            handle.finish();
        }
        // Read after the branch has closed, so handles that were not finished by hand have ended
        // through their destructors.
        QCOMPARE(container.read(writesUnderWayProvider), QSet<QString>());
    }

    void aWatcherHearsTheStartAndTheEnd()
    {
        ProviderContainer container;
        QList<QSet<QString>> heard;
        const Subscription watching =
            container.listen(writesUnderWayProvider, [&heard](const QSet<QString> &names) { heard.append(names); });
        WriteUnderWay handle = WriteUnderWay::start(container, QStringLiteral("salaryComponents|s-1"));
        // A refused start changes nothing a page would hear.
        WriteUnderWay refused = WriteUnderWay::start(container, QStringLiteral("salaryComponents|s-1"));
        handle.finish();
        // Two changes are heard: the set with one name, then the empty set. The state at the
        // moment of listening is not reported.
        QCOMPARE(heard, (QList<QSet<QString>>{{QStringLiteral("salaryComponents|s-1")}, {}}));
    }

    void aHandleOutlivingItsContainerEndsQuietly()
    {
        auto container = std::make_unique<ProviderContainer>();
        WriteUnderWay handle = WriteUnderWay::start(*container, QStringLiteral("stock|inv-1"));
        // The handle now outlives the set it wrote to, so finishing it must neither crash nor
        // leave it true.
        container.reset();
        handle.finish();
        QVERIFY(!handle);
    }
};

QUOVEN_TEST(WritesUnderWayTest)
#include "WritesUnderWayTest.moc"
