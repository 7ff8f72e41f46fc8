/*
 * Checks the plain functions between a desk frame and its toast, with no server or socket
 * involved. A frame is decoded into title, body and a map of strings; from that map come the
 * route, the tag and the sound channel, and from the tag or the text comes the toast id. The route
 * check and the machine id checks cover values that come back from outside, a clicked payload and
 * a stored preference. Most tests are tables: a _data function fills the rows and its namesake
 * runs once per row.
 */
#include "desktop/DeskMachineIdStore.h"
#include "desktop/DeskMessage.h"
#include "desktop/LocalNotifier.h"
#include "desktop/PushNotificationService.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePreferencesStore.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

using DeskData = QMap<QString, QString>;
// Lets the map travel through a test data column and QFETCH. The alias is needed because the comma
// in QMap<QString, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(DeskData)

// What a desk frame turns into: the decoded message, the route, the tag and
// the sound of its toast; and the machine id it travels under.
class DeskMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows separate two kinds of bad input: a frame that is no JSON object gives no message at
    // all, while a wrong field inside an object costs only that field.
    void framesDecodeLeniently_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<DeskData>("data");
        QTest::newRow("full") << R"({"title":"Đơn mới","body":"Bàn 4","data":{"type":"NEW_ORDER","ref_id":"7"}})"
                              << true << "Đơn mới" << "Bàn 4"
                              << DeskData{{"type", "NEW_ORDER"}, {"ref_id", "7"}};
        // A title that is not a string and a missing body both become empty text. In data, numbers
        // and booleans turn into text, and a null drops its key.
        QTest::newRow("mistyped fields, number and null in data")
            << R"({"title":5,"data":{"ref_id":12,"gone":null,"urgent":true,"ratio":1.5}})" << true << "" << ""
            << DeskData{{"ref_id", "12"}, {"urgent", "true"}, {"ratio", "1.5"}};
        // -9.3e18 lies below the smallest qint64, about -9.22e18, and 1e300 far above the largest,
        // so both stay in exponent form instead of being forced into an integer. 9007199254740992
        // fits and is written out in full.
        QTest::newRow("numbers past the range of qint64 keep their own form")
            << R"({"data":{"big":1e300,"low":-9.3e18,"edge":9007199254740992}})" << true << "" << ""
            << DeskData{{"big", "1.0000000000000001e+300"}, {"low", "-9.3e+18"}, {"edge", "9007199254740992"}};
        // An array in place of data gives an empty map; the title survives.
        QTest::newRow("data not an object") << R"({"title":"A","data":[1]})" << true << "A" << "" << DeskData{};
        QTest::newRow("not json") << "hello" << false << "" << "" << DeskData{};
        QTest::newRow("json but not an object") << R"(["title"])" << false << "" << "" << DeskData{};
    }
    void framesDecodeLeniently()
    {
        QFETCH(QString, frame);
        QFETCH(bool, decoded);
        const std::optional<DeskMessage> message = decodeDeskMessage(frame);
        QCOMPARE(message.has_value(), decoded);
        // Rows without a message end here, since message must not be dereferenced; their text
        // columns are only fillers.
        if (!decoded)
            return;
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(DeskData, data);
        QCOMPARE(message->title, title);
        QCOMPARE(message->body, body);
        QCOMPARE(message->data, data);
    }

    // Among these rows only the two order types use the new_orders channel; the rest, unknown and
    // missing types included, fall to hr_events.
    void messagesPickRouteTagAndSound_data()
    {
        QTest::addColumn<DeskData>("data");
        QTest::addColumn<QString>("route");  // empty: none
        QTest::addColumn<QString>("tag");    // empty: none
        QTest::addColumn<QString>("channel");
        QTest::newRow("new order") << DeskData{{"type", "NEW_ORDER"}, {"ref_id", "9"}} << "/orders" << "NEW_ORDER:9"
                                   << "new_orders";
        // Without a ref_id there is no tag, even though the type is known.
        QTest::newRow("overdue order") << DeskData{{"type", "OVERDUE_ORDER"}} << "/orders" << "" << "new_orders";
        // Types are matched by exact case: new_order is treated as unknown and gets neither the
        // route nor the sound of NEW_ORDER.
        QTest::newRow("type in lower case") << DeskData{{"type", "new_order"}} << "" << "" << "hr_events";
        QTest::newRow("leave request") << DeskData{{"type", "LEAVE_REQUESTED"}, {"ref_id", "42"}} << "/hr/leave"
                                       << "LEAVE_REQUESTED:42" << "hr_events";
        QTest::newRow("support reply") << DeskData{{"type", "SUPPORT_REPLY"}} << "/support" << "" << "hr_events";
        // The same type as the row above, but the worker scope takes the route away.
        QTest::newRow("support reply for the staff app")
            << DeskData{{"type", "SUPPORT_REPLY"}, {"support_scope", "worker"}} << "" << "" << "hr_events";
        QTest::newRow("system notice") << DeskData{{"type", "SYSTEM_NOTICE"}, {"ref_id", "n-1"}} << ""
                                       << "SYSTEM_NOTICE:n-1" << "hr_events";
        // The tag is type, colon, ref_id. With no type the part before the colon is simply empty,
        // giving ":12".
        QTest::newRow("no type, a record") << DeskData{{"ref_id", "12"}} << "" << ":12" << "hr_events";
        // An empty ref_id counts as a missing one; otherwise the tag would be "TASK_DONE:" for
        // every such message.
        QTest::newRow("empty ref") << DeskData{{"type", "TASK_DONE"}, {"ref_id", ""}} << "/tasks" << "" << "hr_events";
        QTest::newRow("staff call") << DeskData{{"type", "STAFF_CALL"}} << "/tables" << "" << "hr_events";
        QTest::newRow("wallet") << DeskData{{"type", "ZNS_WALLET"}} << "/store-settings" << "" << "hr_events";
    }
    void messagesPickRouteTagAndSound()
    {
        QFETCH(DeskData, data);
        QFETCH(QString, route);
        QFETCH(QString, tag);
        QFETCH(QString, channel);
        QCOMPARE(routeForMessage(data).value_or(QString()), route);
        QCOMPARE(toastTagFor(data).value_or(QString()), tag);
        // A missing type is handed on as nullopt, not as an empty string.
        const QString type = data.value(QStringLiteral("type"));
        QCOMPARE(toastChannelFor(type.isEmpty() ? std::nullopt : std::optional<QString>(type)), channel);
    }

    // With a tag the title and body play no part, so two messages about the same record share an
    // id. Without one, the text decides.
    void toastIdsAreStableAndFollowTheTagOrTheText()
    {
        const int tagged = toastIdFor(QStringLiteral("STAFF_CALL:5"), QStringLiteral("A"), QStringLiteral("B"));
        QCOMPARE(toastIdFor(QStringLiteral("STAFF_CALL:5"), QStringLiteral("other"), QStringLiteral("text")), tagged);
        // The top bit of the 32-bit hash is cleared to keep the id from turning negative:
        // 2166136261 becomes 18652613 in the last check.
        QVERIFY(tagged >= 0);
        const int untagged = toastIdFor(std::nullopt, QStringLiteral("A"), QStringLiteral("B"));
        QCOMPARE(untagged, toastIdFor(std::nullopt, QStringLiteral("A"), QStringLiteral("B")));
        QVERIFY(untagged != toastIdFor(std::nullopt, QStringLiteral("A"), QStringLiteral("C")));
        // The key is title, line feed, body: "A\nB" as a tag is the same toast.
        QCOMPARE(toastIdFor(QStringLiteral("A\nB"), QString(), QString()), untagged);
        // Fixed across runs and builds: a known value of the hash.
        QCOMPARE(toastIdFor(QString(), QString(), QString()), int(2166136261u & 0x7fffffffu));
    }

    // Routes are compared whole. "/orders/../store-deletion" and "/orders?delete=1" both begin
    // with an accepted route and are still refused, which a prefix check would let through.
    void onlyTheRoutesOfMessagesAreToastRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("orders") << "/orders" << true;
        QTest::newRow("tables") << "/tables" << true;
        QTest::newRow("schedule") << "/hr/schedule" << true;
        QTest::newRow("another screen of the app") << "/store-deletion" << false;
        QTest::newRow("a route with more") << "/orders/../store-deletion" << false;
        QTest::newRow("an address") << "https://quoven.example/login" << false;
        QTest::newRow("query added") << "/orders?delete=1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyTheRoutesOfMessagesAreToastRoutes()
    {
        QFETCH(QString, route);
        QFETCH(bool, accepted);
        QCOMPARE(isToastRoute(route), accepted);
    }

    // The id becomes part of the socket's path, so a stored value is kept only if it has the exact
    // form: lower case, version digit 4, and nothing after it.
    void machineIdIsMadeOnceAndBadOnesAreReplaced_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("valid") << QVariant(QStringLiteral("3f2a7c1e-9b4d-4e8a-a1c2-5d6e7f809a1b")) << true;
        QTest::newRow("upper case") << QVariant(QStringLiteral("3F2A7C1E-9B4D-4E8A-A1C2-5D6E7F809A1B")) << false;
        // Differs from the valid row in one character, the version digit: 1e8a instead of 4e8a.
        QTest::newRow("version 1") << QVariant(QStringLiteral("3f2a7c1e-9b4d-1e8a-a1c2-5d6e7f809a1b")) << false;
        QTest::newRow("path in it") << QVariant(QStringLiteral("../../auth/logout")) << false;
        QTest::newRow("trailing text")
            << QVariant(QStringLiteral("3f2a7c1e-9b4d-4e8a-a1c2-5d6e7f809a1b/x")) << false;
    }
    void machineIdIsMadeOnceAndBadOnesAreReplaced()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, kept);
        FakePreferencesStore preferences;
        // The invalid QVariant stands for a key that was never written, so nothing is stored for
        // that row.
        if (stored.isValid())
            preferences.setValue(DeskMachineIdStore::preferenceKey, stored);
        const QString id = DeskMachineIdStore::readOrCreateMachineId(preferences);
        QVERIFY(DeskMachineIdStore::isValid(id));
        // Checks both directions: a valid id comes back unchanged, and a bad one must be replaced,
        // not repaired into itself.
        QCOMPARE(id == stored.toString(), kept);
        // A new id is written back at once. If it were only returned, the next call would make
        // another and the PC would register under a second token.
        QCOMPARE(preferences.value(DeskMachineIdStore::preferenceKey).toString(), id);
        QCOMPARE(DeskMachineIdStore::readOrCreateMachineId(preferences), id);
        QCOMPARE(DeskMachineIdStore::deviceTokenFor(id), QStringLiteral("desk:") + id);
    }
};

QUOVEN_TEST(DeskMessagesTest)
#include "DeskMessagesTest.moc"
