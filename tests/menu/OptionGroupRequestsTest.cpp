#include "menu/ConsumptionLines.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "menu/ui/OptionGroupDialogs.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QHash>
#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Keeps the recorded order and leaves out GETs, so loads around a save do not disturb the
// comparison. The path is the real one with ids filled in, such as "POST
// /menu/options/o-2/recipes", so a line sent under the wrong option shows.
QStringList optionWritesOf(const standin::StandInServer &server)
{
    QStringList lines;
    for (const standin::RecordedRequest &r : server.requests())
        if (r.method != u"GET")
            lines.append(r.method + u' ' + r.path);
    return lines;
}

// Leaves the mode at the draft's default, which groupAndLineBodies expects to go out as
// "ABSOLUTE". The quantity stays text, so that a typed "0,5" passes through the same reading as in
// the form.
ConsumptionLineDraft absoluteLine(const char *item, const char *quantity)
{
    ConsumptionLineDraft line;
    line.inventoryItemId = QString::fromUtf8(item);
    line.quantityText = QString::fromUtf8(quantity);
    return line;
}

// Sets no ingredient: a percent line goes out without inventory_item_id.
ConsumptionLineDraft percentLine(const char *quantity)
{
    ConsumptionLineDraft line;
    line.mode = consumeModePercent;
    line.quantityText = QString::fromUtf8(quantity);
    return line;
}

// The price is text as typed, with the point parting thousands: "-2.000" means -2000 and an empty
// text means 0.
NewOptionRow namedRow(const char *name, const char *price, QList<ConsumptionLineDraft> lines = {})
{
    NewOptionRow row;
    row.name = QString::fromUtf8(name);
    row.priceText = QString::fromUtf8(price);
    row.lines = std::move(lines);
    return row;
}

}  // namespace

// The option group and recipe writes over the stand-in's sample menu: the
// bodies they send, and how "Add group" resumes after a failed request.
class OptionGroupRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;

    // Read from the container at each call, so it belongs to the running test's fixture; it needs
    // init() to have run.
    std::shared_ptr<MenuRepository> repo() { return f->container().read(menuRepositoryProvider); }
    QString store() { return SampleStore::storeId(); }

private slots:
    // QtTest calls this before every data row, so request counters, replaced routes and made
    // groups do not carry over from one row to the next.
    void init() { f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{}); }
    void cleanup()
    {
        // The fixture goes first, then the events it left queued are handled here and not in the
        // middle of the next test.
        f.reset();
        QCoreApplication::processEvents();
    }

    void reorderSendsEveryId()
    {
        const auto groups = f->run(repo()->fetchOptionGroups(store()));
        QVERIFY(groups.isDone() && !groups.error());
        QStringList ids = idsOf(groups.value());
        // Moves the first id to the end: a, b, c becomes b, c, a. Each id is still there once,
        // which the reorder needs.
        const QStringList moved = ids.mid(1) + ids.mid(0, 1);
        const auto done = f->run(repo()->reorderOptionGroups(store(), moved));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        // Requests are looked up by the route pattern with {storeId} left as it is, not by the
        // path with the real id.
        const auto sent = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/option-groups/reorder"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject().value(QStringLiteral("group_ids")).toArray(), QJsonArray::fromStringList(moved));
        // Loads again, so the new order is shown to be kept by the server and not merely sent to
        // it.
        const auto again = f->run(repo()->fetchOptionGroups(store()));
        QCOMPARE(idsOf(again.value()), moved);
        // Not every id once: refused.
        const auto refused = f->run(repo()->reorderOptionGroups(store(), moved.mid(1)));
        // Leaving out one id must end in an error; isDone() is asked too, so a call that is still
        // waiting does not pass for a refusal.
        QVERIFY(refused.isDone() && refused.error());
    }

    // "Add group" made the group (and maybe some options) before a request
    // failed: the next Save goes on from the first thing not made.
    void resumedGroupSave_data()
    {
        QTest::addColumn<QString>("failing");  // the route whose second request fails
        // The full list of writes in the second Save. The group's own POST is in neither row, as
        // the group exists by then.
        QTest::addColumn<QStringList>("retryWrites");
        // The first Save makes the group, option o-1 and its two lines, then the second option is
        // refused. The retry starts at that option, which now becomes o-2, sends its one line, and
        // ends with the last named row, which has no lines.
        QTest::newRow("second option fails")
            << "/menu/option-groups/{groupId}/options"
            << QStringList{"POST /menu/option-groups/og-moi-1/options", "POST /menu/options/o-2/recipes",
                           "POST /menu/option-groups/og-moi-1/options"};
        // The first Save makes the group, o-1 and its first line, then the second line is refused.
        // The retry sends that one line under o-1 before it goes on with the rows after it.
        QTest::newRow("second line of the first option fails")
            << "/menu/options/{optionId}/recipes"
            << QStringList{"POST /menu/options/o-1/recipes", "POST /menu/option-groups/og-moi-1/options",
                           "POST /menu/options/o-2/recipes", "POST /menu/option-groups/og-moi-1/options"};
    }
    void resumedGroupSave()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, retryWrites);
        // Stand-in routes that answer ids in order and refuse the second
        // request of the failing route once.
        auto options = std::make_shared<int>(0);
        // Counts requests per route, so "second request" means the second on the failing route,
        // whatever the other route received. The counters are shared pointers because the handlers
        // outlive the lambda call that makes them.
        auto calls = std::make_shared<QHash<QString, int>>();
        // The outer lambda fixes the route and the kind of id; the inner one it returns is the
        // handler. Both handlers work on the same counters.
        auto answer = [options, calls, failing](const QString &route, bool option) {
            return [options, calls, failing, route, option](const standin::RecordedRequest &) {
                // A refused request counts as well, so n is 2 just once and the retry comes in as
                // 3 or later.
                const int n = ++(*calls)[route];
                if (route == failing && n == 2)
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"));
                // The option number goes up after the refusal check, so a refused option uses up
                // no id: the retried one is o-2, not o-3. Line ids use n and may skip a number,
                // which nothing compares.
                if (option)
                    return Reply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("o-%1").arg(++*options)}}, 201);
                return Reply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("l-%1").arg(n)}}, 201);
            };
        };
        const QString optionRoute = QStringLiteral("/menu/option-groups/{groupId}/options");
        const QString lineRoute = QStringLiteral("/menu/options/{optionId}/recipes");
        // The sample's own answers for these two routes are taken out before the test's handlers
        // go in. The group route stays, which is where the id og-moi-1 comes from.
        f->server().removeRoute(QStringLiteral("POST"), optionRoute);
        f->server().removeRoute(QStringLiteral("POST"), lineRoute);
        f->server().on(QStringLiteral("POST"), optionRoute, answer(optionRoute, true));
        f->server().on(QStringLiteral("POST"), lineRoute, answer(lineRoute, false));
        auto draft = std::make_shared<NewOptionGroupDraft>();
        draft->storeId = store();
        draft->name = QStringLiteral("Mức ngọt");
        // The third row is blank and must send nothing; it stands between named rows, so a resume
        // that loses its place there would send a wrong list. The other rows have two lines, one
        // line and none.
        draft->rows = {namedRow("Ít", "-2.000", {absoluteLine("inv-duong", "5"), percentLine("10")}),
                       namedRow("Nhiều", "3.000", {absoluteLine("inv-duong", "0,5")}), namedRow("", ""),
                       namedRow("Rất nhiều", "")};
        const auto first = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY(first.isDone() && first.error());
        // The failed Save has already written the group's id into the draft. Without it the second
        // Save would make a second group.
        QCOMPARE(draft->groupId, std::optional<QString>(QStringLiteral("og-moi-1")));
        // Otherwise the first Save's writes would stand at the front of the list compared below.
        f->server().clearRequests();
        // The same draft object is saved again, since the progress lives in it.
        const auto second = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY2(second.isDone() && !second.error(), qPrintable(second.describeError()));
        QCOMPARE(optionWritesOf(f->server()), retryWrites);
    }

    // After a failed line the owner edits the row's lines; the next Save
    // sends exactly the lines that did not go, wherever they now stand.
    void resumedLinesByIdentity_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("retryModes");  // consume_mode of each line the retry sends
        // The row has the lines absolute 5, percent 10 and absolute 2; the first went and the
        // second was refused. With the sent one removed, the other two move from places 1 and 2 to
        // 0 and 1, so a resume by position would skip the percent line.
        QTest::newRow("the sent line removed") << "remove sent" << QStringList{"PERCENT", "ABSOLUTE"};
        // Changing the sent line's quantity from 5 to 7 does not send it again.
        QTest::newRow("the sent line edited") << "edit sent" << QStringList{"PERCENT", "ABSOLUTE"};
        // The new line goes last, after the two that were still owed.
        QTest::newRow("a line added") << "append" << QStringList{"PERCENT", "ABSOLUTE", "PERCENT"};
    }
    void resumedLinesByIdentity()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, retryModes);
        const QString lineRoute = QStringLiteral("/menu/options/{optionId}/recipes");
        auto calls = std::make_shared<int>(0);
        f->server().removeRoute(QStringLiteral("POST"), lineRoute);
        f->server().on(QStringLiteral("POST"), lineRoute, [calls](const standin::RecordedRequest &) {
            // Counts over both Saves: the second line of the first Save is refused, and the retry
            // starts at the third request.
            if (++*calls == 2)
                return Reply::error(400, QStringLiteral("VALIDATION_ERROR"));
            return Reply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("l-%1").arg(*calls)}}, 201);
        });
        auto draft = std::make_shared<NewOptionGroupDraft>();
        draft->storeId = store();
        draft->name = QStringLiteral("Đá");
        draft->rows = {namedRow("Ít đá", "", {absoluteLine("inv-duong", "5"), percentLine("10"), absoluteLine("inv-duong", "2")})};
        const auto first = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY(first.isDone() && first.error());
        // Edited in place through a reference, so the second Save gets the draft exactly as the
        // first left it but for this one change.
        QList<ConsumptionLineDraft> &lines = draft->rows[0].lines;
        if (edit == u"remove sent")
            lines.removeAt(0);
        else if (edit == u"edit sent")
            lines[0].quantityText = QStringLiteral("7");
        else
            lines.append(percentLine("5"));
        f->server().clearRequests();
        const auto second = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY2(second.isDone() && !second.error(), qPrintable(second.describeError()));
        // The modes are enough to tell the lines: sending the first line again would put an extra
        // ABSOLUTE in front.
        QStringList modes;
        for (const standin::RecordedRequest &r : f->server().requestsTo(QStringLiteral("POST"), lineRoute))
            modes << r.jsonObject().value(QStringLiteral("consume_mode")).toString();
        QCOMPARE(modes, retryModes);
        // The option was made by the first Save, so the retry must add lines to it and not create
        // it again.
        QVERIFY(f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/option-groups/{groupId}/options")).isEmpty());
    }

    // Compares whole bodies, so a missing key, an extra key or a number sent as text fails.
    void groupAndLineBodies()
    {
        auto draft = std::make_shared<NewOptionGroupDraft>();
        draft->storeId = store();
        draft->name = QStringLiteral("  Size  ");
        // Null texts act as emptied fields: the body then has min_select 0 and max_select 1.
        draft->minText = QString();
        draft->maxText = QString();
        // Covers the two readings of typed numbers: the price "-5.000" is -5000, while the
        // quantity "0,5" is 0.5. The second row has no price and no lines.
        draft->rows = {namedRow("Size L", "-5.000", {percentLine("10"), absoluteLine("inv-duong", "0,5")}), namedRow("M", "")};
        const auto done = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        const auto group = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/option-groups"));
        QCOMPARE(group.size(), 1);
        // The parentheses around the object keep its commas from being taken as further arguments
        // of the QCOMPARE macro.
        QCOMPARE(group.first().jsonObject(), (QJsonObject{{"name", "Size"}, {"required", false}, {"min_select", 0},
                                                          {"max_select", 1}, {"sort_order", 0}}));
        const auto options = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/option-groups/{groupId}/options"));
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0].jsonObject(), (QJsonObject{{"name", "Size L"}, {"price_delta", -5000}}));
        QCOMPARE(options[1].jsonObject(), (QJsonObject{{"name", "M"}, {"price_delta", 0}}));
        const auto lines = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/options/{optionId}/recipes"));
        // Both lines belong to the first option and keep the row's order, percent first.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].jsonObject(), (QJsonObject{{"quantity_required", 10}, {"consume_mode", "PERCENT"}}));
        QCOMPARE(lines[1].jsonObject(),
                 (QJsonObject{{"inventory_item_id", "inv-duong"}, {"quantity_required", 0.5}, {"consume_mode", "ABSOLUTE"}}));
        // In the documented order, the item first.
        QCOMPARE(lines[0].body, QByteArray(R"({"quantity_required":10,"consume_mode":"PERCENT"})"));
        // A QJsonObject keeps its keys sorted and would put consume_mode first, so the order can
        // be checked on the raw bytes alone.
        QCOMPARE(lines[1].body,
                 QByteArray(R"({"inventory_item_id":"inv-duong","quantity_required":0.5,"consume_mode":"ABSOLUTE"})"));
    }

    // A create reply without an id is a failure, not an empty success.
    void replyWithoutId_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("group") << "/stores/{storeId}/option-groups";
        QTest::newRow("option") << "/menu/option-groups/{groupId}/options";
    }
    void replyWithoutId()
    {
        QFETCH(QString, route);
        // The reply is a 201 with valid JSON, so the missing id is the one thing that can make the
        // save fail.
        f->server().failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}, 201), route);
        auto draft = std::make_shared<NewOptionGroupDraft>();
        draft->storeId = store();
        draft->name = QStringLiteral("Nhóm");
        // A group id already in the draft sends Save straight to the options, so the option route
        // meets the bad reply. Without one Save starts at the group route.
        draft->groupId = route.startsWith(u"/menu") ? std::optional<QString>(QStringLiteral("og-size")) : std::nullopt;
        draft->rows = {namedRow("A", "")};
        const auto done = f->run(saveNewOptionGroup(repo(), draft));
        QVERIFY(done.isDone() && done.error());
    }

    void itemRecipeAmount_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QByteArray>("written");
        // A qint64 makes the JSON value an integer, written as 2.
        QTest::newRow("whole") << QJsonValue(qint64(2)) << QByteArray("\"quantity_required\":2");
        QTest::newRow("decimal") << QJsonValue(0.25) << QByteArray("\"quantity_required\":0.25");
    }
    void itemRecipeAmount()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QByteArray, written);
        const auto done = f->run(repo()->addItemRecipeLine(QStringLiteral("mon-01"), QStringLiteral("inv-duong"), amount));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        const auto sent = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/menu/items/{itemId}/recipes"));
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().body.contains(written), sent.first().body.constData());
        // Refused by the server: a quantity of 0 and an unknown ingredient.
        QVERIFY(f->run(repo()->addItemRecipeLine(QStringLiteral("mon-01"), QStringLiteral("inv-duong"), QJsonValue(0))).error());
        // The quantity is a good one here, which leaves the unknown ingredient as the reason for
        // the refusal.
        QVERIFY(f->run(repo()->addItemRecipeLine(QStringLiteral("mon-01"), QStringLiteral("inv-x"), QJsonValue(1))).error());
    }

    // Re-saving an option sends its price difference as read while the
    // price text is left as opened.
    void keptPrice_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sent");
        // The field shows 2500.5 rounded as "2.501". Reading that text back would send 2501 and
        // change the price of an option nobody touched, so the stored value must go out.
        QTest::newRow("fraction left as opened") << 2500.5 << "2.501" << 2500.5;
        QTest::newRow("negative left as opened") << -2000.0 << "-2.000" << -2000.0;
        // "3.000" is not what the field opened with, so it is read as 3000 and replaces the stored
        // price.
        QTest::newRow("changed") << 2500.5 << "3.000" << 3000.0;
    }
    void keptPrice()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QFETCH(double, sent);
        MenuOption option;
        option.priceDelta = price;
        // What the form would show for the stored price; the two "left as opened" rows depend on
        // their text being equal to it.
        const QString opened = optionPriceText(price);
        QCOMPARE(optionPriceToSend(option, opened == text ? opened : text), sent);
    }

};

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
QUOVEN_TEST(OptionGroupRequestsTest)
#include "OptionGroupRequestsTest.moc"
