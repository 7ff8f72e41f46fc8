/*
 * Checks the functions that read a promotion from JSON and derive its phase, live state, display
 * hours, row texts and calendar entries, with no window or server involved. Records come from
 * marketingEventFromJson or the eventWith helper and go straight into the function under test. The
 * day or moment is passed in as an argument, so results do not hang on the machine's clock. Rules
 * with many cases are tables: a _data slot fills the rows and the slot of the same name runs once
 * per row.
 */
#include "support/MarketingEvent.h"
#include "support/MarketingEventTexts.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/Folding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace quoven;

namespace {

// Parse errors are not looked at: text that is no JSON object gives an empty object, so a slip in
// a literal shows up as a missing id, not as bad JSON.
QJsonObject jsonOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Times, rules and name stay at their defaults and the id is the same for every record, so tests
// that tell records apart set their own.
MarketingEvent eventWith(const QString &status, const QString &start, const QString &end)
{
    MarketingEvent e;
    e.id = QStringLiteral("e");
    e.status = status;
    e.startDate = start;
    e.endDate = end;
    return e;
}

// A store-time moment (UTC+7).
QDateTime storeMoment(int y, int m, int d, int hour, int minute)
{
    // The offset is fixed at 25200 seconds, with no daylight saving: 00:30 on the 16th here is
    // 17:30 UTC on the 15th.
    return QDateTime(QDate(y, m, d), QTime(hour, minute), QTimeZone(7 * 3600));
}

}  // namespace

// The promotion record as the list sends it, the derivations the page,
// preview and editor share, and the row and calendar texts.
class MarketingEventRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWithDefaults()
    {
        // The id alone is enough for a read. The unknown key extra is skipped, unlike a known key
        // of the wrong type, which fails the read in the table below.
        const MarketingEvent e = marketingEventFromJson(jsonOf(R"({"id":"ev-1","created_at":"2026-01-01T00:00:00Z","extra":5})"));
        QCOMPARE(e.id, QStringLiteral("ev-1"));
        QCOMPARE(e.type, QStringLiteral("CUSTOM"));
        QCOMPARE(e.status, QStringLiteral("DRAFT"));
        QCOMPARE(e.targetType, QStringLiteral("STORE"));
        QCOMPARE(e.usageCount, 0);
        QVERIFY(e.rules.isEmpty() && e.targetItemIds.isEmpty() && e.name.isEmpty());
        QCOMPARE(eventPhase(e, QDate(2026, 12, 16)), QStringLiteral("DRAFT"));
    }

    void readsEveryField()
    {
        // Three values are bent rather than refused: the null end_time reads as an empty text, the
        // number 7 among the ids is dropped while its neighbours stay in order, and a usage count
        // of 3.7 is cut to 3.
        const MarketingEvent e = marketingEventFromJson(jsonOf(R"({"id":"ev-2","name":"Giờ vàng","type":"HAPPY_HOUR",
            "status":"ACTIVE","start_date":"2026-12-01","end_date":"2026-12-31","start_time":"17:00","end_time":null,
            "target_type":"ITEMS","target_item_ids":["mon-01", 7, "mon-02"],"rules":{"fixed_amount":15000,"voucher_code":"A"},
            "usage_count":3.7})"));
        QCOMPARE(e.name, QStringLiteral("Giờ vàng"));
        QCOMPARE(e.endTime, QString());
        QCOMPARE(e.targetItemIds, (QStringList{QStringLiteral("mon-01"), QStringLiteral("mon-02")}));
        QCOMPARE(e.rules.value(QStringLiteral("fixed_amount")).toDouble(), 15000.0);
        QCOMPARE(e.rules.value(QStringLiteral("voucher_code")).toString(), QStringLiteral("A"));
        QCOMPARE(e.usageCount, 3);
    }

    void mistypedKeyFailsTheRead_data()
    {
        // One bad key refuses the whole record. Keys other than the id may be left out, but when
        // they are present their type has to be right.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"name":"x"})");
        QTest::newRow("id null") << QByteArray(R"({"id":null})");
        QTest::newRow("id a number") << QByteArray(R"({"id":5})");
        QTest::newRow("name a number") << QByteArray(R"({"id":"a","name":5})");
        QTest::newRow("usage count a text") << QByteArray(R"({"id":"a","usage_count":"3"})");
        // A valid JSON number, but too large for an integer count. Casting such a double is
        // undefined in C++, so it has to be refused before the conversion.
        QTest::newRow("usage count past the range") << QByteArray(R"({"id":"a","usage_count":1e300})");
        QTest::newRow("rules a list") << QByteArray(R"({"id":"a","rules":[]})");
        QTest::newRow("ids a text") << QByteArray(R"({"id":"a","target_category_ids":"c"})");
        QTest::newRow("created_at a number") << QByteArray(R"({"id":"a","created_at":1})");
    }
    void mistypedKeyFailsTheRead()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, marketingEventFromJson(QJsonDocument::fromJson(json).object()));
    }

    void phaseAndLiveOnTheStoreDay_data()
    {
        // Phase and live are separate answers, and the last row shows them apart: with the status
        // PAUSED the dates alone give ONGOING, yet the event is not live, because live asks for
        // ACTIVE as well.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("live");
        // The moment 2026-12-16 00:30 in store time is still 12-15 in UTC.
        QTest::newRow("starts tomorrow") << "ACTIVE" << "2026-12-17" << "" << "UPCOMING" << false;
        QTest::newRow("starts today") << "ACTIVE" << "2026-12-16" << "" << "ONGOING" << true;
        QTest::newRow("ends today") << "ACTIVE" << "" << "2026-12-16" << "ONGOING" << true;
        QTest::newRow("ended yesterday") << "ACTIVE" << "2026-12-01" << "2026-12-15" << "ENDED" << false;
        QTest::newRow("no dates") << "ACTIVE" << "" << "" << "ONGOING" << true;
        QTest::newRow("disabled in the past") << "DISABLED" << "2026-01-01" << "2026-01-02" << "DISABLED" << false;
        QTest::newRow("draft running dates") << "DRAFT" << "2026-12-01" << "2026-12-31" << "DRAFT" << false;
        QTest::newRow("unknown status") << "PAUSED" << "2026-12-01" << "2026-12-31" << "ONGOING" << false;
    }
    void phaseAndLiveOnTheStoreDay()
    {
        QFETCH(QString, status);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, phase);
        QFETCH(bool, live);
        const QDateTime moment = storeMoment(2026, 12, 16, 0, 30);
        const MarketingEvent e = eventWith(status, start, end);
        // The phase is asked with a day, the live check with a moment it must turn into the
        // store's day itself. Taking the UTC day, the 15th, would make "starts today" not live and
        // "ended yesterday" live.
        QCOMPARE(eventPhase(e, QDate(2026, 12, 16)), phase);
        QCOMPARE(isEventLiveOn(e, moment.toUTC()), live);
    }

    void displayHours_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("inside");
        // A start later than the end means the window runs over midnight: a time is inside from
        // 22:00 on or up to 02:00. So 23:30 and 01:00 pass, and 03:00 meets neither side.
        QTest::newRow("over midnight 23:30") << "22:00" << "02:00" << 23 << 30 << true;
        QTest::newRow("over midnight 01:00") << "22:00" << "02:00" << 1 << 0 << true;
        QTest::newRow("over midnight 03:00") << "22:00" << "02:00" << 3 << 0 << false;
        // The end minute belongs to the window: 22:00 is minute 1320 and still inside, 22:01 is
        // 1321 and out.
        QTest::newRow("end included") << "08:00" << "22:00" << 22 << 0 << true;
        QTest::newRow("a minute after") << "08:00" << "22:00" << 22 << 1 << false;
        QTest::newRow("no end, late") << "08:00" << "" << 23 << 59 << true;
        QTest::newRow("no end, early") << "08:00" << "" << 7 << 59 << false;
        // A start that cannot be read drops the lower limit alone. Midnight is then inside, but
        // 10:01 is still past the end.
        QTest::newRow("unreadable start") << "sáng" << "10:00" << 0 << 0 << true;
        QTest::newRow("unreadable start, after end") << "sáng" << "10:00" << 10 << 1 << false;
        QTest::newRow("none") << "" << "" << 3 << 0 << true;
    }
    void displayHours()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, inside);
        // Given in UTC: the store's clock decides, not the zone of the moment.
        QCOMPARE(isWithinDisplayHours(start, end, storeMoment(2026, 12, 16, hour, minute).toUTC()), inside);
    }

    void timeMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("plain") << "17:30" << 1050;
        // Spaces around the numbers and a word after them are passed over: 8 * 60 + 5 = 485. The
        // next row drops the seconds.
        QTest::newRow("spaces and a word") << "  8: 05 sáng" << 485;
        QTest::newRow("with seconds") << "09:15:00" << 555;
        // The sign belongs to the hour part only: -1 * 60 + 30 = -30, not -90.
        QTest::newRow("signed") << "-1:30" << -30;
        // Without a colon the caller's fallback comes back. The test passes -7 for it, a value
        // none of the readable rows gives, so the fallback can be recognised.
        QTest::newRow("no colon") << "1730" << -7;
        QTest::newRow("empty") << "" << -7;
    }
    void timeMinutes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(displayTimeMinutes(text, -7), minutes);
    }

    void liveBannersAndOutsideCount()
    {
        MarketingEvent allDay = eventWith(QStringLiteral("ACTIVE"), {}, {});
        allDay.id = QStringLiteral("a");
        MarketingEvent evening = allDay;
        evening.id = QStringLiteral("b");
        evening.startTime = QStringLiteral("17:00");
        evening.endTime = QStringLiteral("20:00");
        MarketingEvent draft = allDay;
        draft.id = QStringLiteral("c");
        draft.status = QStringLiteral("DRAFT");
        const QList<MarketingEvent> events{evening, allDay, draft};
        const QDateTime noon = storeMoment(2026, 12, 16, 12, 0);
        // At noon the evening event runs by its dates but is outside 17:00 to 20:00, so it is
        // counted instead of shown. The draft is in neither: an event has to be live before its
        // hours matter.
        QCOMPARE(liveBannerEvents(events, noon), QList<MarketingEvent>{allDay});
        QCOMPARE(outsideHoursCount(events, noon), 1);
        const QDateTime six = storeMoment(2026, 12, 16, 18, 0);
        QCOMPARE(liveBannerEvents(events, six), (QList<MarketingEvent>{evening, allDay}));
        QCOMPARE(outsideHoursCount(events, six), 0);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("withHours");
        // With two whole hours the minutes are dropped and one h closes the range. In the next row
        // 21:30 keeps its minutes and the h goes, while 09:00 still shrinks to 09.
        QTest::newRow("whole hours") << "2026-12-01" << "2026-12-31" << "09:00" << "21:00" << "01/12 – 31/12 · 09–21h";
        QTest::newRow("a minute part") << "2026-12-01" << "2026-12-31" << "09:00" << "21:30" << "01/12 – 31/12 · 09–21:30";
        // A single time makes no range, so the hours part is left out; a missing date becomes a
        // dash, and so does the unreadable one below.
        QTest::newRow("one time only") << "2026-12-01" << "" << "09:00" << "" << "01/12 – —";
        QTest::newRow("unreadable date") << "soon" << "2026-01-02" << "" << "" << "— – 02/01";
    }
    void rowTexts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, withHours);
        MarketingEvent e = eventWith(QStringLiteral("ACTIVE"), start, end);
        e.startTime = from;
        e.endTime = to;
        QCOMPARE(eventDateText(e, true), withHours);
        // Takes the text before the separator. Where there is none, section returns the whole
        // string, so the rows without hours expect the same text from both calls.
        QCOMPARE(eventDateText(e, false), withHours.section(QStringLiteral(" · "), 0, 0));
    }

    void usageText_data()
    {
        QTest::addColumn<QJsonValue>("limit");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("a number") << QJsonValue(100) << "12/100 lượt" << "12/100 uses";
        QTest::newRow("a decimal") << QJsonValue(50.9) << "12/50 lượt" << "12/50 uses";
        QTest::newRow("a text") << QJsonValue(QStringLiteral("50")) << "12/50 lượt" << "12/50 uses";
        // Zero counts as no limit, as do an unreadable text and a missing key: the sentence then
        // falls back to the plain count of orders.
        QTest::newRow("zero") << QJsonValue(0) << "12 đơn" << "12 orders";
        // Held at the largest signed 64-bit integer instead of overflowing in the conversion.
        QTest::newRow("past the range") << QJsonValue(1e300) << "12/9223372036854775807 lượt"
                                        << "12/9223372036854775807 uses";
        QTest::newRow("unreadable text") << QJsonValue(QStringLiteral("nhiều")) << "12 đơn" << "12 orders";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "12 đơn" << "12 orders";
    }
    void usageText()
    {
        QFETCH(QJsonValue, limit);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        MarketingEvent e = eventWith(QStringLiteral("ACTIVE"), {}, {});
        e.usageCount = 12;
        if (!limit.isUndefined())
            e.rules.insert(QStringLiteral("usage_limit"), limit);
        QCOMPARE(eventUsageText(AppLocalizationsVi(), e), vi);
        QCOMPARE(eventUsageText(AppLocalizationsEn(), e), en);
    }

    void filtersAndFoldedSearch()
    {
        const QDate today(2026, 12, 16);
        MarketingEvent running = eventWith(QStringLiteral("ACTIVE"), QStringLiteral("2026-12-01"), {});
        running.id = QStringLiteral("r");
        running.name = QStringLiteral("Giờ Vàng Cà Phê");
        MarketingEvent upcoming = eventWith(QStringLiteral("ACTIVE"), QStringLiteral("2026-12-20"), {});
        upcoming.id = QStringLiteral("u");
        upcoming.name = QStringLiteral("Tết");
        MarketingEvent draft = eventWith(QStringLiteral("DRAFT"), {}, {});
        draft.id = QStringLiteral("d");
        MarketingEvent disabled = eventWith(QStringLiteral("DISABLED"), {}, {});
        disabled.id = QStringLiteral("x");
        const QList<MarketingEvent> all{running, upcoming, draft, disabled};
        // ALL also lets drafts and disabled events through. The other filters match the phase, so
        // the draft stays out of ONGOING although, having no dates, it would be running if it were
        // active.
        QCOMPARE(filterMarketingEvents(all, QStringLiteral("ALL"), {}, today).size(), 4);
        QCOMPARE(filterMarketingEvents(all, QStringLiteral("ONGOING"), {}, today), QList<MarketingEvent>{running});
        QCOMPARE(filterMarketingEvents(all, QStringLiteral("UPCOMING"), {}, today), QList<MarketingEvent>{upcoming});
        QVERIFY(filterMarketingEvents(all, QStringLiteral("ENDED"), {}, today).isEmpty());
        // The caller folds the search text and the filter compares it with the folded name, so
        // part of the name without accents or capitals is enough.
        QCOMPARE(filterMarketingEvents(all, QStringLiteral("ALL"), foldVietnamese(u"gio vang ca"), today),
                 QList<MarketingEvent>{running});
    }

    void calendarEntriesAndLegendAcrossMonths()
    {
        const QDate today(2027, 2, 10);
        MarketingEvent across = eventWith(QStringLiteral("ACTIVE"), QStringLiteral("2027-02-28"), QStringLiteral("2027-03-03"));
        across.id = QStringLiteral("across");
        MarketingEvent reversed = eventWith(QStringLiteral("ACTIVE"), QStringLiteral("2027-02-20"), QStringLiteral("2027-02-05"));
        reversed.id = QStringLiteral("reversed");
        MarketingEvent open = eventWith(QStringLiteral("DRAFT"), {}, {});
        open.id = QStringLiteral("open");
        // across is listed twice. Its first place counts, so entries 0, 1 and 2 below are across,
        // reversed and open.
        QList<MarketingEvent> events{across, reversed, open, across};
        const QList<EventCalendarEntry> entries = calendarEntriesFor(events, today, today);
        QCOMPARE(entries.size(), 3);  // the repeated event is one entry
        for (const QDate &day : {QDate(2027, 2, 28), QDate(2027, 3, 1), QDate(2027, 3, 3)})
            QVERIFY(entriesOnDay(entries, day).contains(entries.at(0)));
        QVERIFY(entriesOnDay(entries, QDate(2027, 3, 4)).isEmpty());
        // A reversed span sits on its start day only.
        QCOMPARE(entries.at(1).firstDay, QDate(2027, 2, 20));
        QCOMPARE(entries.at(1).lastDay, QDate(2027, 2, 20));
        // No dates: the computer's today.
        QCOMPARE(entries.at(2).firstDay, today);
        // The colour follows the state of the event: open is a draft, across is active and starts
        // after today.
        QCOMPARE(entries.at(2).colour, QColor(0xCA, 0x8A, 0x04));
        QCOMPARE(entries.at(0).colour, QColor(0x06, 0x7A, 0x82));

        auto ids = [](const QList<MarketingEvent> &list) {
            QStringList out;
            for (const MarketingEvent &e : list)
                out << e.id;
            return out;
        };
        // across touches both months and is in both legends; reversed and open, which falls on 10
        // February, belong to February. The day passed in just names its month, so the 1st and the
        // 15th both work.
        QCOMPARE(ids(monthEventLegend({across, reversed, open}, QDate(2027, 2, 1), today)),
                 (QStringList{"across", "reversed", "open"}));
        QCOMPARE(ids(monthEventLegend({across, reversed, open}, QDate(2027, 3, 15), today)), QStringList{"across"});
        QList<MarketingEvent> many;
        for (int i = 0; i < 8; ++i) {
            MarketingEvent e = across;
            e.id = QString::number(i);
            many.append(e);
        }
        // The legend stops at six and keeps the first ones in list order; ids 6 and 7 are dropped.
        QCOMPARE(ids(monthEventLegend(many, QDate(2027, 3, 1), today)), (QStringList{"0", "1", "2", "3", "4", "5"}));
    }

    void calendarLabels()
    {
        QCOMPARE(calendarWeekdayLabel(AppLocalizationsVi(), 0), QStringLiteral("T2"));
        QCOMPARE(calendarWeekdayLabel(AppLocalizationsVi(), 6), QStringLiteral("CN"));
        QCOMPARE(calendarWeekdayLabel(AppLocalizationsEn(), 6), QStringLiteral("Sun"));
        // Indexes run from 0 for Monday to 6 for Sunday; outside that range the label is empty.
        QCOMPARE(calendarWeekdayLabel(AppLocalizationsEn(), 7), QString());
        QCOMPARE(calendarWeekdayLabel(AppLocalizationsEn(), -1), QString());
        QCOMPARE(calendarMonthTitle(AppLocalizationsVi(), QDate(2027, 3, 1)), QStringLiteral("Tháng 3/2027"));
        QCOMPARE(calendarMonthTitle(AppLocalizationsEn(), QDate(2026, 12, 1)), QStringLiteral("12/2026"));
    }
};

// The class is defined in a .cpp file, so the code moc makes for Q_OBJECT has to be included below
// it; without it the meta-object is undefined when linking.
QUOVEN_TEST(MarketingEventRecordTest)
#include "MarketingEventRecordTest.moc"
