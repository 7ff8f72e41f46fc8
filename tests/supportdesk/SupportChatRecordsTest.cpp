/*
 * Checks how support messages, sessions and summaries are read from JSON, and the small rules for
 * dates, widths, paths and the composer. Most slots take rows from the slot of the same name
 * ending in _data, turn the row's JSON text into an object and read it with a fromJson or a
 * FromReply function. Wrong types must end in RecordParseFailure, while null and missing keys are
 * accepted. The time rules are measured against a virtual clock that stands at 05:00 UTC on 16
 * December 2026.
 */
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "support/SupportChatFormat.h"
#include "support/SupportChatRecords.h"
#include "support/SupportRepository.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {
// Text that is no JSON object gives an empty object here, so a typo in a test row would read like
// {}.
QJsonObject objectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
}  // namespace

// The support records read strictly, and the small rules the views show.
class SupportChatRecordsTest : public QObject
{
    Q_OBJECT

    VirtualClock clock{QDateTime(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC)};

private Q_SLOTS:
    // QTest runs this before each data row as well, so the clock is installed whenever a row reads
    // the time.
    void init() { clock.install(); }

    void messageSideAndKind_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fromPlatform");
        QTest::addColumn<bool>("announcement");
        QTest::newRow("store") << R"({"side":"STORE"})" << false << false;
        QTest::newRow("no side") << R"({})" << false << false;
        // The side is matched by exact case: "platform" counts as the store's side, just like a
        // missing key.
        QTest::newRow("lower-case platform") << R"({"side":"platform"})" << false << false;
        QTest::newRow("platform") << R"({"side":"PLATFORM"})" << true << false;
        QTest::newRow("notice") << R"({"side":"PLATFORM","kind":"NOTICE"})" << true << true;
        QTest::newRow("chat") << R"({"kind":"CHAT"})" << false << false;
    }
    void messageSideAndKind()
    {
        QFETCH(QString, json);
        QFETCH(bool, fromPlatform);
        QFETCH(bool, announcement);
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while objectOf copies and parses it.
        const SupportMessage message = SupportMessage::fromJson(objectOf(json.toUtf8().constData()));
        QCOMPARE(message.fromPlatform, fromPlatform);
        QCOMPARE(message.announcement, announcement);
    }

    void mistypedKeysFailTheRead_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("side number") << R"([{"side":1}])" << true;
        QTest::newRow("kind number") << R"([{"kind":true}])" << true;
        QTest::newRow("body number") << R"([{"body":5}])" << true;
        QTest::newRow("created_at number") << R"([{"created_at":5}])" << true;
        // One bad element fails the whole list; the good one before it is not returned on its own.
        QTest::newRow("element not object") << R"([{"id":"a"}, 3])" << true;
        QTest::newRow("not a list") << R"({"id":"a"})" << true;
        // A null is treated as a missing key, not as a wrong type.
        QTest::newRow("nulls") << R"([{"id":null,"body":null,"side":null}])" << false;
    }
    void mistypedKeysFailTheRead()
    {
        QFETCH(QString, json);
        QFETCH(bool, fails);
        const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
        // The reader takes a QJsonValue, so the document is unwrapped first; the object form is
        // what the "not a list" row needs.
        const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        bool failed = false;
        try {
            supportMessagesFromReply(value);
        } catch (const RecordParseFailure &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    void nullListIsEmpty()
    {
        QVERIFY(supportMessagesFromReply(QJsonValue(QJsonValue::Null)).isEmpty());
        QVERIFY(supportSessionsFromReply(QJsonValue(QJsonValue::Null)).isEmpty());
    }

    void sequenceNumbers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("seq");
        QTest::addColumn<bool>("fails");
        QTest::newRow("decimal cut") << R"({"seq":3.9})" << 3 << false;
        QTest::newRow("missing") << R"({})" << 0 << false;
        QTest::newRow("text") << R"({"seq":"3"})" << 0 << true;
        // 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int, so the read must fail
        // instead.
        QTest::newRow("past an int") << R"({"seq":4294967297})" << 0 << true;
        QTest::newRow("largest int") << R"({"seq":2147483647})" << 2147483647 << false;
    }

    // A count past an int is no count: it never narrows to a small or
    // negative one that would hide the badge.
    void unreadCountsPastAnIntFailTheRead_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("chat wraps to 1") << R"({"unread_chat":4294967297})";
        // 3e9 less 2^32 is -1294967296, the negative count a plain narrowing would give.
        QTest::newRow("notice turns negative") << R"({"unread_notice":3e9})";
        // The bad number sits in the nested session, and the read of the whole summary still
        // fails.
        QTest::newRow("session seq") << R"({"latest_session":{"seq":1e300}})";
    }
    void unreadCountsPastAnIntFailTheRead()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, SupportSummary::fromJson(objectOf(json.toUtf8().constData())));
    }
    void sequenceNumbers()
    {
        QFETCH(QString, json);
        QFETCH(int, seq);
        QFETCH(bool, fails);
        try {
            // With a good row the value is compared and fails must be false; with a bad one
            // fromJson throws before the comparison and the catch expects fails to be true.
            QCOMPARE(SupportSession::fromJson(objectOf(json.toUtf8().constData())).seq, seq);
            QVERIFY(!fails);
        } catch (const RecordParseFailure &) {
            QVERIFY(fails);
        }
    }

    // The tests run with TZ=Asia/Ho_Chi_Minh (UTC+7).
    void createdAtWithAndWithoutZone()
    {
        const SupportMessage local = SupportMessage::fromJson(objectOf(R"({"created_at":"2026-12-16T09:00:00"})"));
        const SupportMessage utc = SupportMessage::fromJson(objectOf(R"({"created_at":"2026-12-16T09:00:00Z"})"));
        // Without a zone 09:00 is local time, so at UTC+7 it is 02:00 UTC; with the Z it stays
        // 09:00 UTC.
        QCOMPARE(local.createdAt.toUTC(), QDateTime(QDate(2026, 12, 16), QTime(2, 0), Qt::UTC));
        QCOMPARE(utc.createdAt.toUTC(), QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC));
        // Unparsable: the moment of reading.
        const SupportMessage odd = SupportMessage::fromJson(objectOf(R"({"created_at":"yesterday"})"));
        QCOMPARE(odd.createdAt.toUTC(), clock.now());
    }

    void latestSessionOnlyFromAnObject_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("present");
        QTest::newRow("list") << R"({"latest_session":[]})" << false;
        QTest::newRow("text") << R"({"latest_session":"x"})" << false;
        QTest::newRow("object") << R"({"latest_session":{"id":"s","seq":2,"resolved_at":"2026-12-15T10:00:00Z"}})"
                                << true;
    }
    void latestSessionOnlyFromAnObject()
    {
        QFETCH(QString, json);
        QFETCH(bool, present);
        const SupportSummary summary = SupportSummary::fromJson(objectOf(json.toUtf8().constData()));
        QCOMPARE(summary.latestSession.has_value(), present);
        // The object row carries resolved_at, so its session is closed. Without a session the
        // summary must not report a closed one.
        QCOMPARE(summary.latestSessionClosed(), present);
    }

    void historyDaysLeft_data()
    {
        QTest::addColumn<qint64>("minutesAgo");
        QTest::addColumn<int>("days");
        // The result is 7 less the whole days gone by, never below 0: 1439 minutes is no whole day
        // and gives 7, 1440 is one and gives 6, and 8 days give 0 rather than -1.
        QTest::newRow("10 min") << qint64(10) << 7;
        QTest::newRow("1439 min") << qint64(1439) << 7;
        QTest::newRow("1440 min") << qint64(1440) << 6;
        QTest::newRow("6 d 23 h") << qint64(6 * 1440 + 23 * 60) << 1;
        QTest::newRow("6.5 d") << qint64(6 * 1440 + 720) << 1;
        QTest::newRow("7 d") << qint64(7 * 1440) << 0;
        QTest::newRow("8 d") << qint64(8 * 1440) << 0;
    }
    void historyDaysLeft()
    {
        QFETCH(qint64, minutesAgo);
        QFETCH(int, days);
        SupportSession session;
        session.resolvedAt = clock.now().addSecs(-minutesAgo * 60);
        QCOMPARE(supportHistoryDaysLeft(session), days);
        // A session without a resolved time has the full 7 days left.
        QCOMPARE(supportHistoryDaysLeft(SupportSession{}), 7);
    }

    void bubbleWidth_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        // At 1000 and 480 the width is 74 % of the space (355.2 is cut to 355), at 400 it is 79 %.
        // At 150 that share would be 118.5, but 120 is expected.
        QTest::newRow("1000") << 1000 << 740;
        QTest::newRow("480") << 480 << 355;
        QTest::newRow("400") << 400 << 316;
        QTest::newRow("150") << 150 << 120;
    }
    void bubbleWidth()
    {
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(supportBubbleMaxWidth(available), width);
    }

    void messageTime()
    {
        // 05:00 UTC is 12:00 on the PC's clock (UTC+7).
        QCOMPARE(supportMessageTime(clock.now().addSecs(-3600)), QStringLiteral("11:00"));
        // A time from another day gets its date added; the one above falls on the clock's own day
        // and shows the hour alone.
        const QDateTime lateYesterday(QDate(2026, 12, 15), QTime(23, 59), Qt::LocalTime);
        QCOMPARE(supportMessageTime(lateYesterday), QStringLiteral("23:59 15/12"));
    }

    // An id can never change the shape of the path it goes into.
    void pathsEncodeTheStoreId()
    {
        // Left as they are, the slash would start a new path segment and the question mark a
        // query.
        QCOMPARE(supportMessagesPath(QStringLiteral("s/1?x")), QStringLiteral("/stores/s%2F1%3Fx/support/messages"));
        QCOMPARE(supportReadPath(QStringLiteral("s-1")), QStringLiteral("/stores/s-1/support/read"));
    }

    void composerLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<bool>("error");
        QTest::newRow("4000") << QString(4000, QLatin1Char('a')) << QString() << true << false;
        QTest::newRow("4001") << QString(4001, QLatin1Char('a')) << QString() << false << true;
        // Each emoji is two UTF-16 units and one code point.
        QString emoji;
        for (int i = 0; i < 4000; ++i)
            emoji += QString::fromUtf8("😀");
        // 8000 UTF-16 units but 4000 code points: the limit counts code points, so this still
        // fits.
        QTest::newRow("4000 emoji") << emoji << QString() << true << false;
        // Blank text cannot be sent, yet it is no length error; with an image, as in the next row,
        // it can go.
        QTest::newRow("spaces") << QStringLiteral("   ") << QString() << false << false;
        QTest::newRow("spaces with image") << QStringLiteral("   ") << QStringLiteral("https://img/x.png") << true << false;
    }
    void composerLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(bool, canSend);
        QFETCH(bool, error);
        QCOMPARE(supportComposerCanSend(text, image, false, false), canSend);
        QCOMPARE(supportComposerLengthError(text, AppLocalizationsEn()).has_value(), error);
        // Either flag alone blocks a text that could otherwise be sent.
        QVERIFY(!supportComposerCanSend(QStringLiteral("hi"), image, true, false));
        QVERIFY(!supportComposerCanSend(QStringLiteral("hi"), image, false, true));
    }
};

QUOVEN_TEST(SupportChatRecordsTest)
#include "SupportChatRecordsTest.moc"
