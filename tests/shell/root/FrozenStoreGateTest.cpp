/*
 * Checks who gets the frozen page in place of the app while the store waits for its deletion, and
 * how the owner gets back in. Each test first sets the server's answers for the deletion path,
 * then signs in, and then waits for the gate to swap its normal child for the frozen navigator or
 * to leave it alone. The restore button sends a DELETE, whose answer decides whether the gate
 * opens. The fixture is built anew for each test, so answers and recorded requests do not carry
 * over.
 */
#include "RootTestKit.h"

#include "shell/root/FrozenStoreGate.h"
#include "shell/root/StoreFrozenScreen.h"
#include "support/TestRegistry.h"
#include "ui/Buttons.h"

#include <QLabel>
#include <QStackedWidget>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

const QString deletionPath = QStringLiteral("/stores/s-1/deletion");

QJsonObject pendingState(int daysLeft)
{
    return QJsonObject{{QStringLiteral("pending"), true}, {QStringLiteral("days_left"), daysLeft}};
}

}  // namespace

class FrozenStoreGateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;

    FrozenStoreGate *gate() const { return f->root->frozenStoreGate(); }
    StoreFrozenScreen *screen() const
    {
        // Null as long as the gate has no frozen navigator, so tests wait with
        // QTRY_VERIFY(screen()) before they touch the page's widgets.
        return gate()->frozenNavigator() ? gate()->frozenNavigator()->findChild<StoreFrozenScreen *>() : nullptr;
    }

private slots:
    void init()
    {
        f = std::make_unique<RootFixture>();
        f->start();
    }
    void cleanup() { f.reset(); }

    void ownerOfAStorePendingDeletionSeesOnlyTheFrozenPage_data()
    {
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<QString>("daysText");
        QTest::newRow("twelve days") << 12 << QStringLiteral("Còn 12 ngày để đổi ý");
        // Zero days left has a wording of its own and is not shown as a count of 0.
        QTest::newRow("less than a day") << 0 << QStringLiteral("Còn chưa đầy 1 ngày để đổi ý");
    }
    void ownerOfAStorePendingDeletionSeesOnlyTheFrozenPage()
    {
        QFETCH(int, daysLeft);
        QFETCH(QString, daysText);
        // Set before the sign-in, so the first question about the deletion already finds it
        // pending.
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(daysLeft)));
        f->net->signIn(owner());
        QTRY_VERIFY(gate()->isFrozen());
        QCOMPARE(gate()->frozenNavigator()->objectName(), QStringLiteral("store-frozen-navigator"));
        QVERIFY(gate()->frozenNavigator()->isVisible());
        QVERIFY(!gate()->child()->isVisible());
        QTRY_COMPARE(screen()->daysLabel()->text(), daysText);
    }

    void managerOfTheSameStoreSeesTheApp()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(12)));
        f->container().notifier(permissionSetProvider).set({QStringLiteral("menu")});
        f->net->signIn(manager());
        // Arriving on /menu shows that the sign-in has run its course; the checks below that
        // nothing froze would prove little before that.
        QTRY_COMPARE(f->location(), QStringLiteral("/menu"));
        QVERIFY(!gate()->isFrozen());
        QVERIFY(gate()->child()->isVisible());
        // The manager's session does not even ask for the deletion state, though the server would
        // have answered that it is pending.
        QVERIFY(f->net->server.requestsTo(QStringLiteral("GET"), deletionPath).isEmpty());
    }

    void restoringLetsTheAppBackIn()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::empty());
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        // Changed before the click, so a state read after the DELETE says that nothing is pending.
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        QTest::mouseClick(screen()->restoreButton(), Qt::LeftButton, {}, screen()->restoreButton()->rect().center());
        QTRY_VERIFY(!gate()->isFrozen());
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("DELETE"), deletionPath).size(), 1);
        QVERIFY(gate()->child()->isVisible());
    }

    void failedRestoreKeepsTheFrozenPage()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        // The DELETE is refused while the GET still says pending, so nothing here gives the gate a
        // reason to open.
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::error(409, QStringLiteral("CONFLICT")));
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        QTest::mouseClick(screen()->restoreButton(), Qt::LeftButton, {}, screen()->restoreButton()->rect().center());
        QTRY_VERIFY(screen()->failureLabel()->isVisible());
        QVERIFY(gate()->isFrozen());
        // The button has to be usable after the failure, so the owner can try again.
        QVERIFY(screen()->restoreButton()->isEnabled());
    }
};

QUOVEN_TEST(FrozenStoreGateTest)
#include "FrozenStoreGateTest.moc"
