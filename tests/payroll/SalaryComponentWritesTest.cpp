#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "payroll/SalaryComponentWrites.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

namespace {

// 200 for a write that went through, the HTTP status of a refusal, -1 for a
// write refused before sending.
QCoro::Task<int> statusOf(QCoro::Task<> write)
{
    // Just these two failures become numbers. Another exception leaves through the task, so an
    // unexpected error is not mistaken for a status.
    try {
        // The write is a by-value parameter, so it lives in this coroutine's frame until the await
        // is over. A QCoro task can't be copied, hence the move.
        co_await std::move(write);
    } catch (const HttpFailure &failure) {
        co_return failure.status;
    } catch (const InvalidPathSegment &) {
        co_return -1;
    }
    co_return 200;
}

// Amount and percent are both set whatever the calc is, so that a row can fill the one that should
// be ignored. The texts go through fromLatin1 and must stay plain ASCII; a test that needs its own
// Vietnamese name sets it on the result.
SalaryComponent component(const char *id, const char *kind, const char *calc, qint64 amount, double percent,
                          bool active = true)
{
    SalaryComponent c;
    c.id = QString::fromLatin1(id);
    c.name = QStringLiteral("Phụ cấp");
    c.kind = QString::fromLatin1(kind);
    c.calc = QString::fromLatin1(calc);
    c.amount = amount;
    c.percent = percent;
    c.isActive = active;
    return c;
}

}  // namespace

// Qt's meta-type system carries the value through a data column and back out in QFETCH. The macro
// has to stand at global scope, so it comes after the unnamed namespace has closed.
Q_DECLARE_METATYPE(SalaryComponent)

// What an allowance or deduction shows and sends: the row's value, the
// form's start texts, the body a save builds, and the writes against the
// stand-in with who may make them.
class SalaryComponentWritesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it is declared after the fixture: members are destroyed in
    // reverse order and the store goes first.
    std::unique_ptr<SampleStore> store;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    std::shared_ptr<HrRepository> repository() { return f->container->read(hrRepositoryProvider); }
    // A reference to the store's own array, not a copy, so each call shows what the writes so far
    // have left there.
    QJsonArray &kept() { return standin::sampleTimePayOf(*store).salaryComponents; }
    // Gives an empty object when no item has the id, which lets a test use isEmpty() to check that
    // an item is gone.
    QJsonObject keptWithId(const QString &id)
    {
        for (const QJsonValue &value : kept())
            if (value.toObject().value(QStringLiteral("id")).toString() == id)
                return value.toObject();
        return {};
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // The store takes the fixture's server, so the fixture must exist by now, and installAll()
        // needs the finished store.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The store goes before the fixture whose server it was given. Events still queued are
        // then delivered here and not in the middle of the next test.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void theValueARowShows_data()
    {
        QTest::addColumn<SalaryComponent>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole percent") << component("a", "DEDUCTION", "PERCENT", 0, 10) << "10%";
        // A percent that is not whole is shown with two decimals, so 12.5 becomes "12.50%", while
        // 10 stays "10%".
        QTest::newRow("percent with a fraction") << component("a", "DEDUCTION", "PERCENT", 0, 12.5) << "12.50%";
        QTest::newRow("small fraction") << component("a", "ALLOWANCE", "PERCENT", 0, 2.25) << "2.25%";
        QTest::newRow("fixed money") << component("a", "ALLOWANCE", "FIXED", 1500000, 0) << "1.500.000đ";
        // A calc the app does not know is written as money.
        QTest::newRow("other calc") << component("a", "ALLOWANCE", "STEP", 30000, 7) << "30.000đ";
    }
    void theValueARowShows()
    {
        QFETCH(SalaryComponent, item);
        QFETCH(QString, text);
        QCOMPARE(salaryComponentValueText(item), text);
    }

    void whatTheFormStartsWith_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<SalaryComponent>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        // The item here only fills its column: with editing false the test passes no item at all.
        QTest::newRow("new") << false << SalaryComponent{} << "" << "";
        QTest::newRow("fixed") << true << component("a", "ALLOWANCE", "FIXED", 1500000, 0) << "1.500.000" << "";
        // A zero starts as an empty field rather than "0", for the amount here and for the percent
        // in the last row.
        QTest::newRow("fixed zero") << true << component("a", "ALLOWANCE", "FIXED", 0, 0) << "" << "";
        // The amount of 800 must not appear, because the calc is PERCENT. The form text keeps one
        // decimal for a whole number, "10.0", where the row's text would be "10%".
        QTest::newRow("whole percent") << true << component("a", "DEDUCTION", "PERCENT", 800, 10) << "" << "10.0";
        QTest::newRow("percent with a fraction") << true << component("a", "DEDUCTION", "PERCENT", 0, 2.5) << "" << "2.5";
        QTest::newRow("percent zero") << true << component("a", "DEDUCTION", "PERCENT", 0, 0) << "" << "";
    }
    void whatTheFormStartsWith()
    {
        QFETCH(bool, editing);
        QFETCH(SalaryComponent, item);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        const std::optional<SalaryComponent> shown = editing ? std::optional<SalaryComponent>(item) : std::nullopt;
        QCOMPARE(componentAmountStartText(shown), amount);
        QCOMPARE(componentPercentStartText(shown), percent);
    }

    void thePercentAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "2.5" << true << 2.5;
        // Comma and point both count as the decimal mark, so "2,5" and "2.5" give the same number.
        QTest::newRow("comma") << "2,5" << true << 2.5;
        QTest::newRow("spaces around") << "  10 " << true << 10.0;
        // A blank field reads as 0 and is not an error; only text that can't be a number gives no
        // value.
        QTest::newRow("blank") << " " << true << 0.0;
        QTest::newRow("trailing mark") << "12," << true << 12.0;
        QTest::newRow("words") << "mười" << false << 0.0;
        // Digit grouping is not understood in a percent: with both a point and a comma the text is
        // refused, not read as 1234.5.
        QTest::newRow("two marks") << "1.234,5" << false << 0.0;
        QTest::newRow("percent sign") << "10%" << false << 0.0;
    }
    void thePercentAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<double> read = readComponentPercent(typed);
        // Compared before the value is used. A failed QCOMPARE returns from the test, so an empty
        // optional is not dereferenced below.
        QCOMPARE(read.has_value(), reads);
        if (reads)
            QCOMPARE(*read, value);
    }

    void theBodyASaveSends_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("calc");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<QByteArray>("body");
        // The false for active has no effect, since no edited item is passed: a new item is sent
        // as active. The percent text "7" is dropped too and goes out as 0.0, because the calc is
        // FIXED.
        QTest::newRow("new fixed is active") << false << false << "FIXED" << "1.500.000" << "7"
                                             << QByteArray(R"({"name":"Ăn trưa","kind":"DEDUCTION","calc":"FIXED",)"
                                                           R"("amount":1500000,"percent":0.0,"is_active":true})");
        // The reverse case: "30.000" is a readable amount, but a percent item sends 0 for it.
        QTest::newRow("comma percent") << false << true << "PERCENT" << "30.000" << "2,5"
                                       << QByteArray(R"({"name":"Ăn trưa","kind":"DEDUCTION","calc":"PERCENT",)"
                                                     R"("amount":0,"percent":2.5,"is_active":true})");
        QTest::newRow("paused item stays paused") << true << false << "PERCENT" << "" << "10.0"
                                                  << QByteArray(R"({"name":"Ăn trưa","kind":"DEDUCTION","calc":"PERCENT",)"
                                                                R"("amount":0,"percent":10.0,"is_active":false})");
        QTest::newRow("active item stays active") << true << true << "FIXED" << "200000" << ""
                                                  << QByteArray(R"({"name":"Ăn trưa","kind":"DEDUCTION","calc":"FIXED",)"
                                                                R"("amount":200000,"percent":0.0,"is_active":true})");
    }
    void theBodyASaveSends()
    {
        QFETCH(bool, editing);
        QFETCH(bool, active);
        QFETCH(QString, calc);
        QFETCH(QString, amountText);
        QFETCH(QString, percentText);
        QFETCH(QByteArray, body);
        // Kind, calc and amount differ from what most rows type, so a body that kept the old
        // values would show. Just the id and the active flag are expected to come from this item.
        const SalaryComponent edited = component("sc-1", "ALLOWANCE", "FIXED", 5, 0, active);
        SalaryComponentFormValues values;
        // The spaces around the name must be gone in the body.
        values.name = QStringLiteral("  Ăn trưa ");
        values.kind = QStringLiteral("DEDUCTION");
        values.calc = calc;
        values.amountText = amountText;
        values.percentText = percentText;
        const std::optional<SalaryComponent> saved =
            salaryComponentToSave(editing ? std::optional<SalaryComponent>(edited) : std::nullopt, values);
        QVERIFY(saved);
        // The bytes are compared, so the order of the keys and the way numbers are written, such
        // as 0.0, are part of the check.
        QCOMPARE(saved->toJsonText(), body);
        // The id is not in the body, so it is checked on the item itself. It is empty for a new
        // one.
        QCOMPARE(saved->id, editing ? QStringLiteral("sc-1") : QString());
    }

    void aPercentThatIsNoNumberBuildsNothing()
    {
        SalaryComponentFormValues values;
        values.calc = QStringLiteral("PERCENT");
        values.percentText = QStringLiteral("mười");
        QVERIFY(!salaryComponentToSave(std::nullopt, values));
        // The percent field is not read for a fixed item.
        values.calc = QStringLiteral("FIXED");
        values.amountText = QStringLiteral("100");
        // The percent text is still "mười" and the name is still unset, so the refusal above came
        // from reading the percent and from nothing else.
        QVERIFY(salaryComponentToSave(std::nullopt, values));
    }

    void createEditAndDeleteAreKept()
    {
        signInSampleOwner(*f, *store);
        SalaryComponent added = component("", "ALLOWANCE", "FIXED", 50000, 0);
        added.name = QStringLiteral("Chuyên cần");
        QCOMPARE(settle(statusOf(createSalaryComponent(repository(), SampleStore::storeId(), added))), 200);
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), hr("/salary-components"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, added.toJsonText());
        const QString newId = kept().last().toObject().value(QStringLiteral("id")).toString();
        QCOMPARE(kept().last().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Chuyên cần"));

        // The edited item has no id of its own; the id that picks the target is the separate
        // argument, which ends up in the path.
        SalaryComponent edited = component("", "DEDUCTION", "PERCENT", 0, 8, false);
        edited.name = QStringLiteral("BHXH");
        QCOMPARE(settle(statusOf(updateSalaryComponent(repository(), SampleStore::storeId(), QStringLiteral("sc-bhxh"),
                                                       edited))),
                 200);
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), hr("/salary-components/sc-bhxh")).first().body,
                 edited.toJsonText());
        QCOMPARE(keptWithId(QStringLiteral("sc-bhxh")).value(QStringLiteral("percent")).toDouble(), 8.0);
        QCOMPARE(keptWithId(QStringLiteral("sc-bhxh")).value(QStringLiteral("is_active")).toBool(), false);

        QCOMPARE(settle(statusOf(deleteSalaryComponentRequest(repository(), SampleStore::storeId(), newId))), 200);
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), hr("/salary-components/" + newId)).first().body.isEmpty());
        QVERIFY(keptWithId(newId).isEmpty());
    }

    // An id goes into the path as one segment; one that names no item is
    // refused before anything is sent.
    void idsInThePath_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "" << -1 << "";
        QTest::newRow("blank") << "  " << -1 << "";
        // Each slash is sent as %2F, so the text stays one segment and can't climb to another
        // path. The server looks for an item with that whole odd id and answers 404.
        QTest::newRow("slash stays in its segment") << "sc-an-trua/../x" << 404 << "/salary-components/sc-an-trua%2F..%2Fx";
        QTest::newRow("unknown") << "sc-none" << 404 << "/salary-components/sc-none";
    }
    void idsInThePath()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QString, path);
        signInSampleOwner(*f, *store);
        // Counted after signing in, so requests made by the sign-in are left out of the
        // comparison.
        const int before = int(f->server.requests().size());
        QCOMPARE(settle(statusOf(updateSalaryComponent(repository(), SampleStore::storeId(), id,
                                                       component("", "ALLOWANCE", "FIXED", 1, 0)))),
                 status);
        QCOMPARE(settle(statusOf(deleteSalaryComponentRequest(repository(), SampleStore::storeId(), id))), status);
        // -1 is statusOf's mark for a write refused before sending, so the count must not have
        // moved, even after two attempts.
        if (status < 0) {
            QCOMPARE(int(f->server.requests().size()), before);
            return;
        }
        const QList<RecordedRequest> sent = f->server.requests().mid(before);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).method, QStringLiteral("PATCH"));
        QCOMPARE(sent.at(1).method, QStringLiteral("DELETE"));
        // The raw path is compared because it still holds the %2F; a decoded one could not tell an
        // escaped slash from a real one.
        for (const RecordedRequest &request : sent)
            QCOMPARE(request.rawPath, hr(path));
    }

    void whatTheServerRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("status");
        // Exactly 100 percent is still allowed; 100.5 below is refused.
        QTest::newRow("accepted") << "Xăng" << 100.0 << false << 200;
        QTest::newRow("empty name") << "  " << 5.0 << false << 400;
        QTest::newRow("percent over 100") << "Xăng" << 100.5 << false << 400;
        QTest::newRow("negative percent") << "Xăng" << -1.0 << false << 400;
        QTest::newRow("manager without pay rights") << "Xăng" << 5.0 << true << 403;
    }
    void whatTheServerRefuses()
    {
        QFETCH(QString, name);
        QFETCH(double, percent);
        QFETCH(bool, manager);
        QFETCH(int, status);
        if (manager)
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
        else
            signInSampleOwner(*f, *store);
        SalaryComponent item = component("", "DEDUCTION", "PERCENT", 0, percent);
        item.name = name;
        const qsizetype before = kept().size();
        // The same item goes through a create and an update, and both must end with the same
        // status, so the rules hold for either way in.
        QCOMPARE(settle(statusOf(createSalaryComponent(repository(), SampleStore::storeId(), item))), status);
        QCOMPARE(settle(statusOf(updateSalaryComponent(repository(), SampleStore::storeId(), QStringLiteral("sc-an-trua"),
                                                       item))),
                 status);
        // The delete is tried for the manager alone. For the owner it would go through and take
        // away the item that the last check reads.
        if (manager)
            QCOMPARE(settle(statusOf(deleteSalaryComponentRequest(repository(), SampleStore::storeId(),
                                                                  QStringLiteral("sc-an-trua")))),
                     403);
        QCOMPARE(kept().size(), before + (status == 200 ? 1 : 0));
        // The sample item starts as FIXED, so PERCENT shows that the update was kept and FIXED
        // that a refused one changed nothing.
        QCOMPARE(keptWithId(QStringLiteral("sc-an-trua")).value(QStringLiteral("calc")).toString(),
                 status == 200 ? QStringLiteral("PERCENT") : QStringLiteral("FIXED"));
    }
};

QUOVEN_TEST(SalaryComponentWritesTest)
#include "SalaryComponentWritesTest.moc"
