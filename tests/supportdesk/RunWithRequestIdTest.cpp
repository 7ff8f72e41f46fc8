/*
 * Checks which request id runWithRequestId passes to the call it wraps, and after which outcomes
 * the ClientRequestId holder moves on to a new one. step() plays the request, returning or
 * throwing HttpFailure as Outcome tells it, and the tests compare the holder before and after the
 * run.
 */
#include "core/net/RunWithRequestId.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace quoven;

namespace {

enum class Outcome { ok, conflict, serverError, network };

QCoro::Task<QString> step(QString id, Outcome outcome)
{
    HttpFailure failure;
    switch (outcome) {
    case Outcome::ok: co_return id;
    case Outcome::conflict:
        failure.kind = HttpFailureKind::badResponse;
        failure.status = 409;
        throw failure;
    case Outcome::serverError:
        failure.kind = HttpFailureKind::badResponse;
        failure.status = 500;
        throw failure;
    case Outcome::network: failure.kind = HttpFailureKind::connectionError; throw failure;
    }
    co_return id;
}

}  // namespace

// Lets QTest carry Outcome through its data table. The macro specialises a Qt template, so it has
// to stand at global scope, after the namespace closes.
Q_DECLARE_METATYPE(Outcome)

class RunWithRequestIdTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newHolderHasAUuid()
    {
        ClientRequestId holder;
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY(uuid.match(holder.current).hasMatch());
        QVERIFY(ClientRequestId().current != holder.current);
    }

    void idRenewedOrKept_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("success") << Outcome::ok << true;
        QTest::newRow("409") << Outcome::conflict << true;
        // A 500 or a lost connection keeps the id, so a retry repeats the same one; success and
        // 409 end its use.
        QTest::newRow("500") << Outcome::serverError << false;
        QTest::newRow("no answer") << Outcome::network << false;
    }
    void idRenewedOrKept()
    {
        QFETCH(Outcome, outcome);
        QFETCH(bool, renewed);
        auto holder = std::make_shared<ClientRequestId>();
        const QString before = holder->current;
        QString sent;
        bool failed = false;
        try {
            sent = test::runTask(runWithRequestId(
                [outcome, &sent](QString id) {
                    sent = id;
                    return step(id, outcome);
                },
                holder));
        } catch (const HttpFailure &) {
            failed = true;
        }
        // The call must get the id the holder had before the run, so any renewal comes after it.
        QCOMPARE(sent, before);
        QCOMPARE(failed, outcome != Outcome::ok);
        QCOMPARE(holder->current != before, renewed);
        QVERIFY(!holder->current.isEmpty());
    }

    void holderWithoutAnIdFailsAtOnce()
    {
        auto holder = std::make_shared<ClientRequestId>();
        holder->current.clear();
        bool called = false;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, test::runTask(runWithRequestId(
                                                       [&called](QString id) {
                                                           called = true;
                                                           return step(id, Outcome::ok);
                                                       },
                                                       holder)));
        // An empty id has to be refused before the request is made, not after.
        QVERIFY(!called);
    }
};

QUOVEN_TEST(RunWithRequestIdTest)
#include "RunWithRequestIdTest.moc"
