/*
 * Runs the sample store behind a real HTTP server and compares its replies with fixed expectations
 * and with each other, at a present the test chooses. A server is brought up for each case; start
 * then builds the store on it, pins its clock and returns the owner's token that the requests
 * carry. A case therefore calls start, directly or through pinStoreDay, before it asks for
 * anything. The store-day cases share one table pairing a PC zone with a store moment, so a day
 * taken from the PC's zone shows up as a wrong date or count.
 */
#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/StandInServer.h"
#include "ui/dates/LocalZone.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimeZone>
#include <memory>

using namespace quoven::standin;
using namespace quoven::standin::test;

// The sample store agrees with itself and with the rules the app shows, on
// the store's own clock (UTC+7) whatever the PC's zone: nothing it holds is
// dated after its present, the Zalo wallet never pays what it does not hold,
// an activity names the login it carries, the days to a contract's end count
// from the store's today.
class SampleConsistencyTest : public QObject {
    Q_OBJECT

private:
    const QString kStorePath = QStringLiteral("/stores/store-demo-1");
    QNetworkAccessManager m_network;
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<SampleStore> m_store;
    // The store reads this member through the lambda set in start, so assigning it again would
    // move the present of a running store.
    QDateTime m_now;
    // A member because the zone is set inside pinStoreDay and has to stay in force after that
    // method returns.
    std::unique_ptr<quoven::test::LocalZone> m_zone;

    // The texts carry their offset, as in 2026-03-09T09:33:00+07:00, and QDateTime compares
    // instants, so that one equals 02:33 UTC and can be held against a UTC moment directly. Text
    // that does not parse gives an invalid QDateTime.
    static QDateTime momentOf(const QJsonValue &text) { return QDateTime::fromString(text.toString(), Qt::ISODate); }
    // The sample store started at `now` (its present from then on); the
    // owner's token.
    QString start(const QDateTime &now)
    {
        m_now = now;
        m_store = std::make_unique<SampleStore>(*m_server, QStringLiteral("test-pass-9"));
        // Set before installAll, so any time read while the sample is installed is already the
        // pinned one. Capturing this is sound because the fixture owns the store.
        m_store->setNowSource([this] { return m_now; });
        m_store->installAll();
        return m_store->issueTokens(SampleStore::ownerEmail()).accessToken;
    }
    Answer get(const QString &path, const QString &bearer)
    {
        return awaitAnswer(m_network.get(jsonRequest(m_server->url(path), bearer)));
    }
    Answer send(const QByteArray &verb, const QString &path, const QJsonObject &body, const QString &bearer)
    {
        return awaitAnswer(
            m_network.sendCustomRequest(jsonRequest(m_server->url(path), bearer), verb, jsonBytes(body)));
    }
    // The month is written yyyy-MM, as in 2026-02. Messages are expected newest first:
    // nothingIsDatedAfterNow takes the first one as the newest. A reply without "recent" gives an
    // empty array, not a failure.
    QJsonArray usage(const QString &month, const QString &bearer)
    {
        return get(kStorePath + QStringLiteral("/zns/usage?month=") + month, bearer)
            .json()
            .value(QStringLiteral("recent"))
            .toArray();
    }
    // For routes that answer with a bare JSON array. A body that does not parse as an array
    // becomes an empty one, so a failed request looks the same as a list without rows.
    QJsonArray rowsOf(const QString &path, const QString &bearer)
    {
        return QJsonDocument::fromJson(get(path, bearer).body).array();
    }
    // Returns the first match, which is the newest row where a list runs newest first. toString()
    // is empty for a missing or non-text field, so only text fields can be searched, and an empty
    // value would match a row that lacks the key. Without a match the result is an empty object,
    // whose fields all read as empty.
    static QJsonObject rowWith(const QJsonArray &rows, const QString &key, const QString &value)
    {
        for (const QJsonValue &row : rows) {
            if (row.toObject().value(key).toString() == value)
                return row.toObject();
        }
        return {};
    }

    // The table of the store-day cases: the PC's zone, the store's present,
    // its today and the moment of its morning code.
    static void storeDays()
    {
        QTest::addColumn<QByteArray>("pcZone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("made");
        // 02:30 UTC is 09:30 on 12 March for the store, but 22:30 on 11 March in New York, which
        // is on daylight time (UTC-4) by then.
        const QDateTime morning(QDate(2030, 3, 12), QTime(2, 30), QTimeZone::utc());
        // 17:30 UTC is 00:30 on 13 March for the store and 13:30 on 12 March in New York, so the
        // two dates differ here as well.
        const QDateTime afterMidnight(QDate(2030, 3, 12), QTime(17, 30), QTimeZone::utc());
        const QDateTime madeThisMorning(QDate(2030, 3, 12), QTime(1, 15), QTimeZone::utc());
        // At 00:30 store time 08:15 still lies ahead, so the expected moment is ten minutes before
        // the present: 17:20 UTC, 00:20 on the store's clock.
        const QDateTime madeJustNow(QDate(2030, 3, 12), QTime(17, 20), QTimeZone::utc());
        QTest::newRow("morning, PC in New York")
            << QByteArray("America/New_York") << morning << QDate(2030, 3, 12) << madeThisMorning;
        QTest::newRow("after midnight, PC in New York")
            << QByteArray("America/New_York") << afterMidnight << QDate(2030, 3, 13) << madeJustNow;
        QTest::newRow("morning, PC in UTC") << QByteArray("UTC") << morning << QDate(2030, 3, 12) << madeThisMorning;
        // PC and store share a zone here, which tells two mistakes apart: if this row passes and
        // the New York one fails, the PC's zone has leaked into the store's day.
        QTest::newRow("after midnight, PC on the store's clock")
            << QByteArray("Asia/Ho_Chi_Minh") << afterMidnight << QDate(2030, 3, 13) << madeJustNow;
    }
    // Pins the row's PC zone (for the rest of the case) and store present;
    // the owner's token.
    QString pinStoreDay()
    {
        // QFETCH reads the current row of the running test, so it works in a helper as long as the
        // test's _data method filled the table through storeDays. The zone is set before the store
        // is built, so no part of the store's setup sees the machine's own zone.
        QFETCH(QByteArray, pcZone);
        QFETCH(QDateTime, now);
        m_zone = std::make_unique<quoven::test::LocalZone>(pcZone.constData());
        return start(now);
    }

private slots:
    void init()
    {
        // Qt Test calls this before each data row, so nothing one row changes in a store or server
        // reaches the next. The store is left to start, because its present differs by row.
        m_server = std::make_unique<StandInServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // The store was built on a reference to the server and so goes before it. Qt Test calls
        // cleanup after a failed check too, which keeps a pinned zone out of the next case.
        m_zone.reset();
        m_store.reset();
        m_server.reset();
    }

    // Today's messages, the wallet's rows and the activity log stop at the
    // store's present; the newest message of the month is the last one
    // queued before it.
    void nothingIsDatedAfterNow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("pcZone");
        QTest::addColumn<QString>("thisMonth");
        QTest::addColumn<QString>("lastMonth");
        QTest::addColumn<QString>("newestQueued");
        // The store is at 09:30 on 10 March and New York at 22:30 on the 9th. The newest message
        // expected is from the 9th: none has been queued yet on the new day.
        QTest::newRow("store's morning, the PC in New York on the day before")
            << QDateTime(QDate(2026, 3, 10), QTime(2, 30), QTimeZone::utc()) << QByteArray("America/New_York")
            << "2026-03" << "2026-02" << "2026-03-09T09:33:00+07:00";
        // 17:20 UTC on 31 March is 00:20 on 1 April for the store, so its current month is already
        // April. No message is queued in it yet, which the empty expected text stands for.
        QTest::newRow("store's first minutes of a month, the PC in New York")
            << QDateTime(QDate(2026, 3, 31), QTime(17, 20), QTimeZone::utc()) << QByteArray("America/New_York")
            << "2026-04" << "2026-03" << "";
        // 16:59:30 UTC is 23:59:30 for the store, half a minute before its midnight. The message
        // of 20:20 that evening is past by now and has to be listed.
        QTest::newRow("store's last minute of a day, the PC in UTC")
            << QDateTime(QDate(2026, 3, 10), QTime(16, 59, 30), QTimeZone::utc()) << QByteArray("UTC") << "2026-03"
            << "2026-02" << "2026-03-10T20:20:00+07:00";
    }
    void nothingIsDatedAfterNow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, pcZone);
        QFETCH(QString, thisMonth);
        QFETCH(QString, lastMonth);
        QFETCH(QString, newestQueued);
        const quoven::test::LocalZone zone(pcZone.constData());
        const QString token = start(now);

        const QJsonArray current = usage(thisMonth, token);
        // first() needs a non-empty array, so a month without messages is turned into the empty
        // text its row expects.
        QCOMPARE(current.isEmpty() ? QString() : current.first().toObject().value(QStringLiteral("created_at")).toString(),
                 newestQueued);
        const QJsonArray before = usage(lastMonth, token);
        // The current month may be empty, so this makes sure the loops below have messages to
        // check in each row.
        QVERIFY(!before.isEmpty());
        for (const QJsonArray &month : {current, before}) {
            for (const QJsonValue &message : month) {
                const QString queued = message[QStringLiteral("created_at")].toString();
                QVERIFY2(momentOf(queued) <= now, qPrintable(queued));
                // sent_at is read for SENT messages only; those with another status need not carry
                // one.
                if (message[QStringLiteral("status")].toString() == u"SENT")
                    QVERIFY(momentOf(message[QStringLiteral("sent_at")]) <= now);
            }
        }
        const QJsonArray wallet = get(kStorePath + QStringLiteral("/zns/wallet"), token).json()[QStringLiteral("recent")].toArray();
        QCOMPARE(wallet.size(), 15);
        for (const QJsonValue &entry : wallet) {
            // Qt orders an invalid date before every valid one, so the comparison with now would
            // let an unreadable date through without isValid().
            const QDateTime at = momentOf(entry[QStringLiteral("created_at")]);
            QVERIFY2(at.isValid() && at <= now, qPrintable(entry[QStringLiteral("note")].toString()));
        }
        const QJsonArray log = get(kStorePath + QStringLiteral("/staff-activities"), token)
                                   .json()[QStringLiteral("activities")]
                                   .toArray();
        QVERIFY(!log.isEmpty());
        for (const QJsonValue &activity : log)
            QVERIFY(momentOf(activity[QStringLiteral("created_at")]) <= now);
    }

    // The wallet's rows follow from one another and never go below zero; a
    // message the wallet could not pay is skipped as "HET_TIEN" with no fee
    // taken, until the owner's top-up; each paid message has its fee row.
    void theWalletPaysOnlyWhatItHolds()
    {
        // 07:00 UTC is 14:00 on 18 March for the store. The balance, the counts and the number of
        // rows below hold for this moment, so moving it means working them out again.
        const QString token = start(QDateTime(QDate(2026, 3, 18), QTime(7, 0), QTimeZone::utc()));
        const QJsonObject wallet = get(kStorePath + QStringLiteral("/zns/wallet"), token).json();
        QCOMPARE(wallet[QStringLiteral("balance")].toInteger(), 19400);
        QCOMPARE(wallet[QStringLiteral("free_left")].toInteger(), 14);
        // Free messages come on top of those the balance can pay at 300 each, rounded down: 19400
        // / 300 gives 64, and 14 + 64 makes 78.
        QCOMPARE(wallet[QStringLiteral("messages_left")].toInteger(), 14 + 19400 / 300);
        QCOMPARE(wallet[QStringLiteral("low")].toBool(), true);
        const QJsonArray rows = wallet[QStringLiteral("recent")].toArray();
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.first()[QStringLiteral("balance_after")].toInteger(), 19400);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const qint64 after = rows[i][QStringLiteral("balance_after")].toInteger();
            QVERIFY2(after >= 0, qPrintable(rows[i][QStringLiteral("created_at")].toString()));
            // Rows run newest first, so taking a row's amount back out must give the balance of
            // the next, older row: a fee of -300 that left 19400 needs 19700 below it. The last
            // row has no older one to be compared with.
            if (i + 1 < rows.size()) {
                QCOMPARE(after - rows[i][QStringLiteral("amount")].toInteger(),
                         rows[i + 1][QStringLiteral("balance_after")].toInteger());
                QVERIFY(momentOf(rows[i][QStringLiteral("created_at")]) >= momentOf(rows[i + 1][QStringLiteral("created_at")]));
            }
        }
        // The balance a moment held: that of the newest row before it.
        const auto balanceAt = [&rows](const QDateTime &moment) {
            // The first row not later than the moment is the newest that counts, and a row at that
            // very time is included. A moment older than all rows gives -1, which cannot equal the
            // 0 expected below, so a history that is too short fails the test.
            for (const QJsonValue &row : rows) {
                if (momentOf(row[QStringLiteral("created_at")]) <= moment)
                    return row[QStringLiteral("balance_after")].toInteger();
            }
            return qint64(-1);
        };

        const QJsonObject february = get(kStorePath + QStringLiteral("/zns/usage?month=2026-02"), token).json();
        QStringList emptyWallet;
        int paid = 0;
        for (const QJsonValue &message : february[QStringLiteral("recent")].toArray()) {
            const QDateTime queued = momentOf(message[QStringLiteral("created_at")]);
            if (message[QStringLiteral("reason")].toString() == u"HET_TIEN") {
                // Messages arrive newest first; prepending puts the times in the order they
                // happened, as the comparison after the loop expects.
                emptyWallet.prepend(message[QStringLiteral("created_at")].toString());
                QCOMPARE(message[QStringLiteral("status")].toString(), QStringLiteral("SKIPPED"));
                QCOMPARE(message[QStringLiteral("fee")].toInteger(), 0);
                QCOMPARE(balanceAt(queued), 0);
            }
            // A message without a fee, such as the skipped ones above, has no fee row to look for.
            if (message[QStringLiteral("fee")].toInteger() == 0)
                continue;
            ++paid;
            QCOMPARE(message[QStringLiteral("fee")].toInteger(), 300);
            // Message and fee row are paired by the text of created_at, so both must write the
            // time in the same form. If no row matches, the empty object fails the check of its
            // type.
            const QJsonObject row = rowWith(rows, QStringLiteral("created_at"), message[QStringLiteral("created_at")].toString());
            QCOMPARE(row[QStringLiteral("type")].toString(), QStringLiteral("TRU"));
            QCOMPARE(row[QStringLiteral("amount")].toInteger(), -300);
            // The '#' belongs to the match: without it, order 12 would be satisfied by a note
            // ending in 112. A message without a numeric order_number is not held to this.
            if (message[QStringLiteral("order_number")].isDouble())
                QVERIFY(row[QStringLiteral("note")].toString().endsWith(
                    QStringLiteral("#%1").arg(message[QStringLiteral("order_number")].toInteger())));
        }
        QCOMPARE(emptyWallet, (QStringList{QStringLiteral("2026-02-22T16:34:00+07:00"), QStringLiteral("2026-02-23T13:41:00+07:00")}));
        // Four fees of 300 make the month's total of 1200. The count also proves that the checks
        // in the loop were reached.
        QCOMPARE(paid, 4);
        QCOMPARE(february[QStringLiteral("fee_total")].toInteger(), 1200);
        // The owner's top-up came after the second message held back.
        const QJsonObject topUp = rowWith(rows, QStringLiteral("type"), QStringLiteral("NAP"));
        QCOMPARE(topUp[QStringLiteral("created_at")].toString(), QStringLiteral("2026-02-23T14:21:00+07:00"));
        QCOMPARE(topUp[QStringLiteral("amount")].toInteger(), 20000);
        QCOMPARE(topUp[QStringLiteral("balance_after")].toInteger(), 20000);
        // A refund gives back the fee of a message that failed (the rows
        // reach back into January).
        QSet<qint64> failed;
        for (const QString &month : {QStringLiteral("2026-01"), QStringLiteral("2026-02")}) {
            for (const QJsonValue &message : usage(month, token)) {
                if (message[QStringLiteral("status")].toString() == u"FAILED")
                    failed.insert(message[QStringLiteral("order_number")].toInteger());
            }
        }
        int refunds = 0;
        for (const QJsonValue &row : rows) {
            if (row[QStringLiteral("type")].toString() != u"HOAN")
                continue;
            ++refunds;
            // section(u'#', 1) is the text after the first '#', so a note ending in "#1042" yields
            // 1042.
            QVERIFY(failed.contains(row[QStringLiteral("note")].toString().section(u'#', 1).toLongLong()));
        }
        // Without the count, a wallet that lists no refunds would pass the loop above unchecked.
        QCOMPARE(refunds, 4);
    }

    // Every entry names the login whose id it carries, as the store's
    // people list names it, so that the log and the profile of the login's
    // owner list the same entries under the same name.
    void activitiesNameTheirOwnLogin()
    {
        const QString token = start(QDateTime(QDate(2026, 3, 10), QTime(2, 30), QTimeZone::utc()));
        // Login id to the name expected for it. The empty pair covers entries that carry no login:
        // those must carry no name either.
        const QHash<QString, QString> names{{QStringLiteral("acc-staff-1"), QStringLiteral("Nguyễn Thu Hà")},
                                            {QStringLiteral("acc-staff-2"), QStringLiteral("Lê Minh Tuấn")},
                                            {QStringLiteral("acc-staff-3"), QStringLiteral("Phạm Quốc Bảo")},
                                            {QStringLiteral("acc-manager-1"), QStringLiteral("Trần Văn Quản")},
                                            {QString(), QString()}};
        const QJsonArray employees = rowsOf(kStorePath + QStringLiteral("/hr/employees"), token);
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            // The empty id is left out because rowWith would take it to mean an employee without a
            // staff_id, and that person's name is not empty.
            if (!it.key().isEmpty())
                QCOMPARE(rowWith(employees, QStringLiteral("staff_id"), it.key())[QStringLiteral("full_name")].toString(), it.value());
        }
        const QJsonArray log = get(kStorePath + QStringLiteral("/staff-activities"), token)
                                   .json()[QStringLiteral("activities")]
                                   .toArray();
        QCOMPARE(log.size(), 300);  // the newest, up to the cap
        QSet<QString> actors;
        for (const QJsonValue &activity : log) {
            const QString id = activity[QStringLiteral("staff_id")].toString();
            actors.insert(id);
            // value() returns an empty text for an unknown id, so an id outside the table has to
            // be ruled out before the names are compared.
            QVERIFY2(names.contains(id), qPrintable(id));
            QCOMPARE(activity[QStringLiteral("staff_name")].toString(), names.value(id));
            const QJsonObject metadata = activity[QStringLiteral("metadata")].toObject();
            // Some entries carry a second login in their metadata, and its name follows the same
            // table.
            if (metadata.contains(QStringLiteral("to_staff_id")))
                QCOMPARE(metadata[QStringLiteral("to_name")].toString(),
                         names.value(metadata[QStringLiteral("to_staff_id")].toString()));
        }
        // Each id seen is one of the five keys of names, so five distinct ids mean that all four
        // logins and the empty id occur in the log.
        QCOMPARE(actors.size(), 5);

        const QJsonArray own = get(kStorePath + QStringLiteral("/staff-activities?staff_id=acc-staff-2"), token)
                                   .json()[QStringLiteral("activities")]
                                   .toArray();
        QVERIFY(!own.isEmpty());
        for (const QJsonValue &activity : own) {
            QCOMPARE(activity[QStringLiteral("staff_id")].toString(), QStringLiteral("acc-staff-2"));
            QCOMPARE(activity[QStringLiteral("staff_name")].toString(), QStringLiteral("Lê Minh Tuấn"));
        }
    }

    // Each case below runs with the store's today on 12/03 at 09:30, or
    // just after midnight on 13/03, while a PC in New York still reads the
    // day before: every day the store counts is its own.
    void contractAndPaperDays_data() { storeDays(); }
    void contractAndPaperDays()
    {
        QFETCH(QDate, today);
        const QString token = pinStoreDay();
        const auto endOf = [&](const char *employee) {
            const QJsonArray contracts =
                rowsOf(kStorePath + QStringLiteral("/hr/employees/%1/contracts").arg(QLatin1String(employee)), token);
            return QDate::fromString(contracts.first()[QStringLiteral("end_date")].toString(), Qt::ISODate);
        };
        // daysTo is negative for a day already past. With today at 2030-03-12 the three contracts
        // end on 2030-03-24, 2030-02-20 and 2030-04-16; in the rows after midnight each end is one
        // day later.
        QCOMPARE(today.daysTo(endOf("emp-003")), 12);
        QCOMPARE(today.daysTo(endOf("emp-007")), -20);
        QCOMPARE(today.daysTo(endOf("emp-006")), 35);
        const QJsonArray papers = rowsOf(kStorePath + QStringLiteral("/hr/employees/emp-011/documents"), token);
        QCOMPARE(today.daysTo(QDate::fromString(papers.first()[QStringLiteral("expires_at")].toString(), Qt::ISODate)), 20);
        QStringList expiring;
        for (const QJsonValue &item : rowsOf(kStorePath + QStringLiteral("/hr/expiring"), token))
            expiring.append(item[QStringLiteral("kind")].toString() + u' ' + item[QStringLiteral("expires_on")].toString());
        // The sooner end comes first: for 2030-03-12 the list reads CONTRACT 2030-03-24, then
        // ID_CARD 2030-04-01. The contract that ended 20 days ago and the one with 35 days left
        // must not appear in it.
        QCOMPARE(expiring, (QStringList{QStringLiteral("CONTRACT ") + today.addDays(12).toString(Qt::ISODate),
                                        QStringLiteral("ID_CARD ") + today.addDays(20).toString(Qt::ISODate)}));
    }

    // The open Staff code was made at 08:15 this morning, store time (ten
    // minutes ago while that is still to come).
    void theCodeOfThisMorning_data() { storeDays(); }
    void theCodeOfThisMorning()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, made);
        const QString token = pinStoreDay();
        const QJsonObject code = rowWith(rowsOf(kStorePath + QStringLiteral("/invites?status=all"), token),
                                         QStringLiteral("id"), QStringLiteral("inv-001"));
        // Equality is by instant, so 08:15 at +07:00 matches 01:15 UTC. If the code is not listed,
        // the moment is invalid and the comparison fails.
        QCOMPARE(momentOf(code[QStringLiteral("created_at")]), made);
    }

    // A job ended now ends on the store's today.
    void aJobEndsOnTheStoresToday_data() { storeDays(); }
    void aJobEndsOnTheStoresToday()
    {
        QFETCH(QDate, today);
        const QString token = pinStoreDay();
        QCOMPARE(send("DELETE", kStorePath + QStringLiteral("/hr/employees/emp-010"), {}, token).status, 200);
        const QJsonObject ended =
            rowWith(rowsOf(kStorePath + QStringLiteral("/hr/employees"), token), QStringLiteral("id"), QStringLiteral("emp-010"));
        // The employee has to stay in the list after the DELETE, or this reads an empty text. A
        // date taken from a PC in New York would be one day short in both of its rows.
        QCOMPARE(ended[QStringLiteral("termination_date")].toString(), today.toString(Qt::ISODate));
    }

    // A shift template used up to the store's yesterday only may go.
    void aTemplateUsedUpToYesterdayGoes_data() { storeDays(); }
    void aTemplateUsedUpToYesterdayGoes()
    {
        QFETCH(QDate, today);
        const QString token = pinStoreDay();
        const Answer made = send("POST", kStorePath + QStringLiteral("/hr/shifts"),
                                 {{QStringLiteral("name"), QStringLiteral("Ca thử")},
                                  {QStringLiteral("start_time"), QStringLiteral("08:00")},
                                  {QStringLiteral("end_time"), QStringLiteral("12:00")}},
                                 token);
        QCOMPARE(made.status, 201);
        const QString shift = made.json()[QStringLiteral("id")].toString();
        // The store's yesterday is the current day of a PC in New York, so a store going by the
        // PC's date would see the template as still in use and the DELETE below would not answer
        // 204.
        const QString yesterday = today.addDays(-1).toString(Qt::ISODate);
        const Answer assigned = send("POST", kStorePath + QStringLiteral("/hr/assignments/bulk"),
                                     {{QStringLiteral("shift_id"), shift},
                                      {QStringLiteral("employee_ids"), QJsonArray{QStringLiteral("emp-003")}},
                                      {QStringLiteral("from_date"), yesterday},
                                      {QStringLiteral("to_date"), yesterday}},
                                     token);
        // A template that was never assigned could be deleted as well, so the case proves its
        // point only if this assignment was really made.
        QCOMPARE(assigned.json()[QStringLiteral("created")].toInt(), 1);
        QCOMPARE(send("DELETE", kStorePath + QStringLiteral("/hr/shifts/") + shift, {}, token).status, 204);
    }

    // Staff scores reach back a year from the store's today, and no further.
    void scoresReachBackAYear_data() { storeDays(); }
    void scoresReachBackAYear()
    {
        QFETCH(QDate, today);
        const QString token = pinStoreDay();
        const auto scoresOn = [&](const QDate &day) {
            // A single arg() replaces both places marked %1, which makes the range exactly one day
            // long.
            return rowsOf(kStorePath + QStringLiteral("/hr/performance?from=%1&to=%1").arg(day.toString(Qt::ISODate)), token);
        };
        // From 2030-03-12 the earliest day with scores is 2029-03-12, and 2029-03-11 has none. The
        // first check also gives the second its meaning, since a request that failed would look
        // empty too.
        QVERIFY(!scoresOn(today.addDays(-365)).isEmpty());
        QVERIFY(scoresOn(today.addDays(-366)).isEmpty());
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
QUOVEN_TEST(SampleConsistencyTest)
#include "SampleConsistencyTest.moc"
