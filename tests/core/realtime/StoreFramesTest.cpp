#include "core/net/NetTestKit.h"
#include "core/realtime/RealtimeSocketClient.h"
#include "core/realtime/StoreFrames.h"
#include "support/TestRegistry.h"
#include "support/standin/WebSocketSession.h"

#include <QJsonDocument>

using namespace quoven;
using namespace quoven::test;
using standin::WebSocketSession;

// QFETCH and addColumn pass values through Qt's meta-type system, which has to know this optional
// type by name.
Q_DECLARE_METATYPE(std::optional<quoven::RealtimeEvent>)

// What the store socket makes of its text frames: which lists a frame
// touches, which frames are staff-call messages, and that both reach the
// client's streams.
class StoreFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventKinds_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<std::optional<RealtimeEvent>>("kind");
        // Wrapped in the optional here because a row's value must have exactly the column's type;
        // a bare enum value would be rejected.
        const auto orders = std::optional(RealtimeEvent::orders);
        const auto tables = std::optional(RealtimeEvent::tables);
        const std::optional<RealtimeEvent> none;
        QTest::newRow("new order") << R"({"type":"NEW_ORDER","order_id":"o-1"})" << orders;
        QTest::newRow("status") << R"({"type":"ORDER_STATUS_UPDATED"})" << orders;
        QTest::newRow("item status") << R"({"type":"ORDER_ITEM_STATUS_UPDATED"})" << orders;
        QTest::newRow("cancelled") << R"({"type":"ORDER_CANCELLED"})" << orders;
        QTest::newRow("payment") << R"({"type":"PAYMENT_STATUS_UPDATED"})" << orders;
        QTest::newRow("refund") << R"({"type":"PAYMENT_REFUNDED"})" << orders;
        // The one frame here that concerns tables; the order, payment and refund frames map to
        // orders.
        QTest::newRow("session closed") << R"({"type":"SESSION_CLOSED","table_id":"t-1"})" << tables;
        // Staff calls touch no list, so they give no kind here; staffCallMessage picks them up
        // instead.
        QTest::newRow("staff call") << R"({"type":"STAFF_CALL","call_id":"c-1"})" << none;
        QTest::newRow("handled") << R"({"type":"STAFF_CALL_HANDLED","table_id":"t-1"})" << none;
        QTest::newRow("other kind") << R"({"type":"MENU_UPDATED"})" << none;
        // The type is compared with its case, so new_order is not NEW_ORDER.
        QTest::newRow("lower case") << R"({"type":"new_order"})" << none;
        // A number, a missing type, an array or plain text must end as no kind and not as an
        // error.
        QTest::newRow("type not text") << R"({"type":7})" << none;
        QTest::newRow("no type") << R"({"order_id":"o-1"})" << none;
        QTest::newRow("array") << R"(["NEW_ORDER"])" << none;
        QTest::newRow("not json") << "NEW_ORDER" << none;
        QTest::newRow("empty") << "" << none;
    }
    void eventKinds()
    {
        QFETCH(QString, frame);
        QFETCH(std::optional<RealtimeEvent>, kind);
        QCOMPARE(realtimeEventKind(frame), kind);
    }

    void staffCallMessages_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("isMessage");
        QTest::newRow("call") << R"({"type":"STAFF_CALL","call_id":"c-1","table_id":"t-1"})" << true;
        // The ids are not required: the type alone decides whether a frame is a staff-call
        // message.
        QTest::newRow("call without ids") << R"({"type":"STAFF_CALL"})" << true;
        QTest::newRow("handled") << R"({"type":"STAFF_CALL_HANDLED","table_id":"t-1"})" << true;
        QTest::newRow("order") << R"({"type":"NEW_ORDER"})" << false;
        // The closing brace is missing, so the text does not parse although the type can be read
        // in it.
        QTest::newRow("broken json") << R"({"type":"STAFF_CALL")" << false;
        // The object inside the array would qualify by itself, but the frame's top level has to be
        // an object.
        QTest::newRow("array") << R"([{"type":"STAFF_CALL"}])" << false;
    }
    void staffCallMessages()
    {
        QFETCH(QString, frame);
        QFETCH(bool, isMessage);
        const std::optional<QJsonObject> message = staffCallMessage(frame);
        QCOMPARE(message.has_value(), isMessage);
        // The message must carry the whole frame. Both sides are parsed and written in the same
        // compact form, so spacing in the frame cannot cause a difference.
        if (message)
            QCOMPARE(QJsonDocument(*message).toJson(QJsonDocument::Compact),
                     QJsonDocument::fromJson(frame.toUtf8()).toJson(QJsonDocument::Compact));
    }

    // Frames over a real connection land on the matching stream; a disposed
    // client passes nothing on.
    void framesFeedTheStreams()
    {
        NetFixture f;
        RealtimeSocketHooks hooks;
        hooks.readAccessToken = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("access-1");
        };
        // The refresh and session-ended hooks stay unset, because the server in this case neither
        // refuses the upgrade nor closes with an auth code.
        hooks.paused = [] { return false; };
        RealtimeSocketClient client(hooks);
        QList<RealtimeEvent> events;
        QList<QJsonObject> messages;
        connect(&client, &RealtimeSocketClient::storeEvent, this, [&](RealtimeEvent e) { events << e; });
        connect(&client, &RealtimeSocketClient::staffCallMessageReceived, this,
                [&](const QJsonObject &m) { messages << m; });
        client.connectTo(QStringLiteral("s-1"));
        // The session pointer exists only once the upgrade has been accepted, so nothing can be
        // sent before this.
        QVERIFY(QTest::qWaitFor([&] { return f.server.lastWebSocket() != nullptr; }));
        WebSocketSession *session = f.server.lastWebSocket();
        // Four frames go out on one connection: two are list events, one is a staff call and the
        // last is not JSON. The expected result is two events and one message.
        session->sendText(QStringLiteral(R"({"type":"NEW_ORDER"})"));
        session->sendText(QStringLiteral(R"({"type":"STAFF_CALL","call_id":"c-1","table_id":"t-1"})"));
        session->sendText(QStringLiteral(R"({"type":"SESSION_CLOSED"})"));
        session->sendText(QStringLiteral("garbage"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() == 2 && messages.size() == 1; }));
        // The events keep the order in which their frames were sent.
        QCOMPARE(events, (QList<RealtimeEvent>{RealtimeEvent::orders, RealtimeEvent::tables}));
        QCOMPARE(messages.first().value(QStringLiteral("call_id")).toString(), QStringLiteral("c-1"));

        client.dispose();
        // Sent after the client was disposed but while the server may still see the connection as
        // open, which is the moment a late frame could slip through.
        session->sendText(QStringLiteral(R"({"type":"NEW_ORDER"})"));
        // Disposed, the client reads no more frames: its close reaches the
        // stand-in, and nothing it read before is still queued.
        QTRY_VERIFY_WITH_TIMEOUT(!session->isOpen(), 20000);
        runPostedWork();
        // Still the two events from before, so the NEW_ORDER sent after the disposal was dropped.
        QCOMPARE(events.size(), 2);
    }
};

QUOVEN_TEST(StoreFramesTest)
#include "StoreFramesTest.moc"
