#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/EmployeeFormPay.h"
#include "staff/HrRepository.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The macro specialises a template of Qt's own, so it has to stand in the global namespace and
// name the type in full.
Q_DECLARE_METATYPE(std::optional<quoven::EmployeeSalaryConfig>)

namespace {

// Turns one number into the three cases the pay functions tell apart: below 0 gives no position at
// all, 0 one that pays nothing, above 0 one that pays. A null mode leaves salaryMode at its
// default.
std::optional<Position> payingPosition(qint64 rate, const char *mode)
{
    if (rate < 0)
        return std::nullopt;
    Position position;
    position.id = QStringLiteral("pos-x");
    position.salaryRate = rate;
    if (mode)
        position.salaryMode = QString::fromLatin1(mode);
    return position;
}

// Builds the state the form would hold after a load and some typing. ownRate and ownMode are what
// was loaded, text and unit what the fields show now, so a difference between the pairs stands for
// an edit: 30000 against "28.000" is a changed rate.
EmployeeFormPayState loadedState(qint64 ownRate, const char *ownMode, const QString &text, const char *unit)
{
    EmployeeFormPayState state;
    state.loaded = true;
    state.loadedRate = ownRate;
    state.loadedUnit = QString::fromLatin1(ownMode);
    state.followsPosition = ownRate < 1;
    state.salaryText = text;
    state.unit = QString::fromLatin1(unit);
    // These values have no part in the rate decision. saveDecision() looks for them in the result
    // to see that a write carries them along.
    state.deductAbsent = true;
    state.otRatePerHour = 35000;
    state.componentIds = {QStringLiteral("sc-xang-xe")};
    return state;
}

}  // namespace

// The agreed pay of the employee edit form: the load after the form opens,
// the position pre-fill and what Save writes.
class EmployeeFormPayTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it has to be made after the fixture and destroyed before it.
    std::unique_ptr<SampleStore> store;

    QString payPath(const QString &employeeId) const
    {
        return QStringLiteral("/stores/%1/hr/employees/%2/salary-components").arg(SampleStore::storeId(), employeeId);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void loadedSetUpFillsTheFields_data()
    {
        QTest::addColumn<qint64>("ownRate");
        QTest::addColumn<QString>("ownMode");
        QTest::addColumn<qint64>("positionRate");  // -1: no position
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("follows");
        // A position, where there is one, has mode MONTH here, so the unit shows whose mode won.
        // An own 30000 keeps its SHIFT; with 0 the position's 28000 brings MONTH along; a position
        // that pays 0 leaves the employee's loaded HOUR in place.
        QTest::newRow("own rate") << qint64(30000) << "SHIFT" << qint64(28000) << "30.000" << "SHIFT" << false;
        QTest::newRow("the position's") << qint64(0) << "HOUR" << qint64(28000) << "28.000" << "MONTH" << true;
        QTest::newRow("position without pay") << qint64(0) << "HOUR" << qint64(0) << "" << "HOUR" << true;
        QTest::newRow("no position") << qint64(0) << "HOUR" << qint64(-1) << "" << "HOUR" << true;
    }
    void loadedSetUpFillsTheFields()
    {
        QFETCH(qint64, ownRate);
        QFETCH(QString, ownMode);
        QFETCH(qint64, positionRate);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(bool, follows);
        EmployeeSalaryConfig config;
        config.salaryRate = ownRate;
        config.salaryMode = ownMode;
        config.otRatePerHour = 40000;
        config.componentIds = {QStringLiteral("sc-an")};
        EmployeeFormPayState state;
        applyLoadedPay(state, config, payingPosition(positionRate, "MONTH"));
        QCOMPARE(state.salaryText, text);
        QCOMPARE(state.unit, unit);
        QCOMPARE(state.followsPosition, follows);
        QVERIFY(state.loaded);
        QCOMPARE(state.otRatePerHour, qint64(40000));
        QCOMPARE(state.componentIds, QStringList{QStringLiteral("sc-an")});
    }

    // While the rate follows the position the fields follow it too; a
    // position without a rate (or none) clears a rate the form wrote, but
    // never one the user typed.
    void prefillFollowsThePosition_data()
    {
        QTest::addColumn<qint64>("ownRate");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<qint64>("positionRate");  // -1: no position
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        // Each row starts with "31.000" per DAY in the fields and HOUR as the loaded unit, so the
        // three outcomes can be told apart: 24.000 and SHIFT is the position's pay, empty and HOUR
        // is a cleared rate with the loaded unit back, 31.000 and DAY is untouched.
        QTest::newRow("new position pays") << qint64(0) << false << qint64(24000) << "24.000" << "SHIFT";
        QTest::newRow("over a typed rate") << qint64(0) << true << qint64(24000) << "24.000" << "SHIFT";
        QTest::newRow("new position pays nothing") << qint64(0) << false << qint64(0) << "" << "HOUR";
        QTest::newRow("left without a position") << qint64(0) << false << qint64(-1) << "" << "HOUR";
        QTest::newRow("a typed rate stays") << qint64(0) << true << qint64(0) << "31.000" << "DAY";
        QTest::newRow("own rate untouched") << qint64(30000) << false << qint64(24000) << "31.000" << "DAY";
    }
    void prefillFollowsThePosition()
    {
        QFETCH(qint64, ownRate);
        QFETCH(bool, typed);
        QFETCH(qint64, positionRate);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        EmployeeFormPayState state = loadedState(ownRate, "HOUR", QStringLiteral("31.000"), "DAY");
        // Marks a shown rate as written by the form. In these rows it decides the case of a
        // position that pays nothing: with the mark "31.000" is cleared, without it the same text
        // counts as typed and stays.
        state.rateFromPosition = ownRate < 1 && !typed;
        prefillPayFromPosition(state, payingPosition(positionRate, "SHIFT"));
        QCOMPARE(state.salaryText, text);
        QCOMPARE(state.unit, unit);
    }

    // The rate that followed the old position is never written as the
    // employee's own after a move to a position without pay.
    void movedFollowerWritesNothing()
    {
        EmployeeSalaryConfig follows;
        EmployeeFormPayState state;
        applyLoadedPay(state, follows, payingPosition(28000, "HOUR"));
        QCOMPARE(state.salaryText, QStringLiteral("28.000"));
        // The 28.000 has to be cleared at this point: as saveDecision() shows, a follower's rate
        // beside a position that pays 0 is written as an own rate.
        prefillPayFromPosition(state, payingPosition(0, nullptr));
        QCOMPARE(employeeFormPayWrite(state, payingPosition(0, nullptr)), std::nullopt);
        prefillPayFromPosition(state, std::nullopt);
        QCOMPARE(employeeFormPayWrite(state, std::nullopt), std::nullopt);
    }

    void saveDecision_data()
    {
        QTest::addColumn<qint64>("ownRate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qint64>("positionRate");
        QTest::addColumn<qint64>("sentRate");  // -1: nothing written
        QTest::addColumn<QString>("sentMode");
        QTest::newRow("follower unchanged") << qint64(0) << "28.000" << "HOUR" << qint64(28000) << qint64(-1) << "";
        QTest::newRow("follower changes unit") << qint64(0) << "28.000" << "SHIFT" << qint64(28000) << qint64(28000)
                                               << "SHIFT";
        // Typing the position's 28.000 over an own 30.000 gives up the own rate: 0 and an empty
        // mode are sent, and a rate below 1 means following the position.
        QTest::newRow("own back to the position's") << qint64(30000) << "28.000" << "HOUR" << qint64(28000) << qint64(0)
                                                    << "";
        // An emptied field sends 0 too, but with the unit still HOUR, so the two ways of giving up
        // an own rate differ in the mode.
        QTest::newRow("own cleared") << qint64(30000) << "" << "HOUR" << qint64(28000) << qint64(0) << "HOUR";
        QTest::newRow("own kept") << qint64(30000) << "30.000" << "HOUR" << qint64(28000) << qint64(-1) << "";
        QTest::newRow("own to monthly") << qint64(30000) << "30.000" << "MONTH" << qint64(28000) << qint64(30000)
                                        << "MONTH";
        QTest::newRow("follower without a position types one") << qint64(0) << "25.000" << "HOUR" << qint64(0)
                                                               << qint64(25000) << "HOUR";
    }
    void saveDecision()
    {
        QFETCH(qint64, ownRate);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(qint64, positionRate);
        QFETCH(qint64, sentRate);
        QFETCH(QString, sentMode);
        // The byte array from toLatin1() lives until this statement ends, which is enough because
        // loadedState() copies the characters into a QString.
        const EmployeeFormPayState state = loadedState(ownRate, "HOUR", text, unit.toLatin1().constData());
        const std::optional<EmployeeSalaryConfig> write = employeeFormPayWrite(state, payingPosition(positionRate, nullptr));
        QCOMPARE(write.has_value(), sentRate >= 0);
        // Rows without a write end here, as there is nothing to dereference. The check with loaded
        // switched off therefore runs just on states that did produce a write.
        if (!write)
            return;
        QCOMPARE(write->salaryRate, sentRate);
        QCOMPARE(write->salaryMode, sentMode);
        // The rest of the set-up goes back as it was read.
        QCOMPARE(write->deductAbsent, true);
        QCOMPARE(write->otRatePerHour, qint64(35000));
        QCOMPARE(write->componentIds, QStringList{QStringLiteral("sc-xang-xe")});
        // Fields of a set-up that never arrived must not replace the one on the server, so the
        // same edit writes nothing once loaded is off.
        EmployeeFormPayState notLoaded = state;
        notLoaded.loaded = false;
        QCOMPARE(employeeFormPayWrite(notLoaded, std::nullopt), std::nullopt);
    }

    void loadFromTheStandIn_data()
    {
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<QString>("positionId");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("follows");
        QTest::newRow("own rate (NV005)") << "emp-005" << "pos-phuc-vu" << false << true << "26.000" << false;
        QTest::newRow("the position's (NV003)") << "emp-003" << "pos-thu-ngan" << false << true << "27.000" << true;
        // Nothing was learned about the employee, so follows stays false here, although emp-003
        // does follow the position in the row above.
        QTest::newRow("failed read") << "emp-003" << "pos-thu-ngan" << true << false << "" << false;
    }
    void loadFromTheStandIn()
    {
        QFETCH(QString, employeeId);
        QFETCH(QString, positionId);
        QFETCH(bool, fail);
        QFETCH(bool, loaded);
        QFETCH(QString, text);
        QFETCH(bool, follows);
        signInSampleOwner(*f, *store);
        QVERIFY(settle(awaitProviderData(*f->container, positionsProvider)));
        // One 403 is queued, so the row also expects the load to take it as final: a second try
        // would get the real set-up.
        if (fail)
            f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")), payPath(employeeId));
        EmployeeFormPay form(employeeId, positionId);
        runTask(loadEmployeeFormPay(*f->container, &form));
        QCOMPARE(form.state().loaded, loaded);
        QCOMPARE(form.state().salaryText, text);
        QCOMPARE(form.state().followsPosition, follows);
        QCOMPARE(form.state().unit, QStringLiteral("HOUR"));
    }

    void lateAnswerAfterClosingChangesNothing()
    {
        signInSampleOwner(*f, *store);
        QVERIFY(settle(awaitProviderData(*f->container, positionsProvider)));
        // A good answer is scripted through failNext() here; the 300 ms delay leaves time to close
        // the form before it arrives.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("salary_rate"), 30000}}).withDelay(300),
                           payPath(QStringLiteral("emp-003")));
        auto form = std::make_unique<EmployeeFormPay>(QStringLiteral("emp-003"), QStringLiteral("pos-thu-ngan"));
        int changes = 0;
        connect(form.get(), &EmployeeFormPay::changed, this, [&changes] { ++changes; });
        bool done = false;
        // The parameters are kept in the coroutine's own frame, so nothing is read through the
        // lambda object after a suspension. The container and the flag are references and must
        // outlive the task; the form comes as a QPointer, which turns null when the form is
        // deleted.
        auto loading = [](ProviderContainer &c, QPointer<EmployeeFormPay> pay, bool &flag) -> QCoro::Task<> {
            co_await loadEmployeeFormPay(c, pay);
            flag = true;
        };
        // A QCoro task starts at once and returns at its first suspension, so close() comes while
        // the load is still under way.
        auto task = loading(*f->container, form.get(), done);
        form->close();
        QVERIFY(QTest::qWaitFor([&done] { return done; }, 5000));
        QCOMPARE(changes, 0);
        QCOMPARE(form->state(), EmployeeFormPayState());
        // And a form already gone is not touched at all.
        done = false;
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("salary_rate"), 30000}}).withDelay(300),
                           payPath(QStringLiteral("emp-003")));
        auto second = std::make_unique<EmployeeFormPay>(QStringLiteral("emp-003"), QString());
        auto gone = loading(*f->container, second.get(), done);
        // Deletes the form during its load. The flag still has to be set, which shows that the
        // coroutine ran to its end without the form.
        second.reset();
        QVERIFY(QTest::qWaitFor([&done] { return done; }, 5000));
    }

    void saveWritesThroughTheStandIn()
    {
        signInSampleOwner(*f, *store);
        const QList<Position> positions = *settle(awaitProviderData(*f->container, positionsProvider));
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        // NV003 follows the cashier's 27.000/hour; per shift is an own rate.
        EmployeeFormPayState state = loadedState(0, "HOUR", QStringLiteral("27.000"), "SHIFT");
        runTask(saveEmployeeFormPay(*f->container, repository, SampleStore::storeId(), QStringLiteral("emp-003"), state,
                                    QStringLiteral("pos-thu-ngan"), positions));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), payPath(QStringLiteral("emp-003")));
        QCOMPARE(sent.size(), 1);
        // The bytes are compared whole, so the order of the fields counts too. The 27000 equals
        // the position's rate, but SHIFT differs from its HOUR, and that makes it an own rate.
        QCOMPARE(sent.first().body, QByteArray("{\"salary_rate\":27000,\"salary_mode\":\"SHIFT\",\"deduct_absent\":true,"
                                               "\"ot_rate_per_hour\":35000,\"component_ids\":[\"sc-xang-xe\"]}"));
        // Unchanged, or an empty employee id: nothing goes out.
        state.unit = QStringLiteral("HOUR");
        runTask(saveEmployeeFormPay(*f->container, repository, SampleStore::storeId(), QStringLiteral("emp-003"), state,
                                    QStringLiteral("pos-thu-ngan"), positions));
        // Back to the unit that did cause a write above, so the empty id alone has to hold this
        // save back.
        state.unit = QStringLiteral("SHIFT");
        runTask(saveEmployeeFormPay(*f->container, repository, SampleStore::storeId(), QString(), state,
                                    QStringLiteral("pos-thu-ngan"), positions));
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), QStringLiteral("/stores/{s}/hr/employees/{e}/salary-components")).size(), 1);
    }
};

QUOVEN_TEST(EmployeeFormPayTest)
#include "EmployeeFormPayTest.moc"
