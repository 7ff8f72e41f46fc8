/*
 * Checks the functions that read notices from JSON, choose and order the ones to show, and store
 * them as text, with no widget or server involved. Notices come from JSON where reading is tested
 * and from noticeOf where the rules are. Calls that depend on time are given their moment as an
 * argument, so results rest on the fixed noticeNow. Hiding works through keys: noticeHideKey makes
 * one from a notice and a moment, and filterVisibleNotices leaves out a notice whose present key
 * is among those passed in.
 */
#include "support/SystemNotices.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// The notices built by noticeOf have their starts and ends as offsets from this moment; UTC keeps
// the results the same in any time zone.
const QDateTime noticeNow = QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);

// No end means the notice stays open. The title repeats the id, since the tests built on this
// helper tell notices apart by id alone.
SystemNotice noticeOf(const QString &id, const QString &kind, const QDateTime &start,
                      std::optional<QDateTime> end = std::nullopt, int version = 1)
{
    SystemNotice n;
    n.id = id;
    n.kind = kind;
    n.title = id;
    n.start = start;
    n.expectedEnd = end;
    n.version = version;
    return n;
}

// Keeps the order of the notices, so comparing the ids checks both which ones are shown and how
// they are sorted.
QStringList idsOf(const QList<SystemNotice> &notices)
{
    QStringList ids;
    for (const SystemNotice &n : notices)
        ids << n.id;
    return ids;
}

}  // namespace

class SystemNoticesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noticeReadsItsFieldsAndSkipsUnusableOnes_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("kept");
        const QJsonObject good{{QStringLiteral("id"), QStringLiteral("n1")},
                               {QStringLiteral("loai"), QStringLiteral("BAO_TRI")},
                               {QStringLiteral("tieu_de"), QStringLiteral("Bảo trì")},
                               {QStringLiteral("bat_dau"), QStringLiteral("2026-06-01T09:00:00Z")}};
        QTest::newRow("complete") << good << true;
        for (const char *key : {"id", "loai", "tieu_de", "bat_dau"}) {
            QJsonObject missing = good;
            // Works on a copy with a single field gone, so a refusal can only come from that
            // field.
            missing.remove(QString::fromLatin1(key));
            QTest::newRow(key) << missing << false;
        }
        QJsonObject badStart = good;
        // A start that is there but cannot be read as a time is refused like a missing one.
        badStart.insert(QStringLiteral("bat_dau"), QStringLiteral("hôm qua"));
        QTest::newRow("unreadable start") << badStart << false;
    }
    void noticeReadsItsFieldsAndSkipsUnusableOnes()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, kept);
        QCOMPARE(SystemNotice::fromJson(json).has_value(), kept);
    }

    void detailsLinkSurvivesOnlyOnTheServiceSite_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("kept");
        // Built on systemNoticeWebOrigin itself, so the row holds whatever site that function
        // names.
        const QString own = systemNoticeWebOrigin() + QStringLiteral("bao-tri");
        QTest::newRow("own site") << own << own;
        // The site's name stands in the path here and at the front of a longer host in the next
        // row. Searching the link for the name, or comparing only its beginning without the end of
        // the host, would let them through.
        QTest::newRow("other site") << QStringLiteral("https://evil.example/quoven.vn/") << QString();
        QTest::newRow("look-alike host") << QStringLiteral("https://quoven.vn.evil.example/x") << QString();
    }
    void detailsLinkSurvivesOnlyOnTheServiceSite()
    {
        QFETCH(QString, link);
        QFETCH(QString, kept);
        const auto n = SystemNotice::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("n1")},
                                                          {QStringLiteral("loai"), QStringLiteral("MEO")},
                                                          {QStringLiteral("tieu_de"), QStringLiteral("Mẹo")},
                                                          {QStringLiteral("bat_dau"), QStringLiteral("2026-06-01T09:00:00Z")},
                                                          {QStringLiteral("chi_tiet_url"), link}});
        // A refused link costs only the link; the notice itself must still be read.
        QVERIFY(n);
        QCOMPARE(n->detailsUrl, kept);
        // Writing the notice out again must not bring the refused address back.
        QCOMPARE(n->toJson().value(QStringLiteral("chi_tiet_url")).toString(), kept);
    }

    void visibleNoticesAreFilteredAndOrdered()
    {
        const QList<SystemNotice> notices{
            noticeOf(QStringLiteral("tip-started"), QStringLiteral("MEO"), noticeNow.addSecs(-7200)),
            noticeOf(QStringLiteral("incident-upcoming"), QStringLiteral("SU_CO"), noticeNow.addSecs(3600)),
            noticeOf(QStringLiteral("ended"), QStringLiteral("BAO_TRI"), noticeNow.addSecs(-7200), noticeNow),
            noticeOf(QStringLiteral("maint-late"), QStringLiteral("BAO_TRI"), noticeNow.addSecs(-60)),
            noticeOf(QStringLiteral("maint-early"), QStringLiteral("BAO_TRI"), noticeNow.addSecs(-600)),
            noticeOf(QStringLiteral("feature-upcoming"), QStringLiteral("TINH_NANG_MOI"), noticeNow.addSecs(60)),
        };
        // The notice ending exactly now is gone. Started notices come first, maintenance before
        // the tip, and of the two maintenance notices the one begun 600 s ago precedes the one
        // begun 60 s ago. The upcoming ones follow by kind, so the incident in 3600 s stands
        // before the feature in 60 s.
        QCOMPARE(idsOf(filterVisibleNotices(notices, noticeNow, {})),
                 (QStringList{QStringLiteral("maint-early"), QStringLiteral("maint-late"), QStringLiteral("tip-started"),
                              QStringLiteral("incident-upcoming"), QStringLiteral("feature-upcoming")}));
    }

    void hideKeyCarriesVersionAndWhetherItHadStarted()
    {
        const SystemNotice upcoming = noticeOf(QStringLiteral("n1"), QStringLiteral("BAO_TRI"), noticeNow.addSecs(60));
        const QString key = noticeHideKey(upcoming, noticeNow);
        // The parts are id, version and whether the notice had started at that moment. After its
        // start the same notice would give n1:1:true, which no longer matches the key that was
        // kept.
        QCOMPARE(key, QStringLiteral("n1:1:false"));
        QVERIFY(filterVisibleNotices({upcoming}, noticeNow, {key}).isEmpty());
        // Once started it shows again; so does a new version.
        QCOMPARE(filterVisibleNotices({upcoming}, noticeNow.addSecs(120), {key}).size(), 1);
        SystemNotice raised = upcoming;
        // The present key becomes n1:2:false, so hiding version 1 does not hide version 2.
        raised.version = 2;
        QCOMPARE(filterVisibleNotices({raised}, noticeNow, {key}).size(), 1);
    }

    void serverClockAheadMakesANoticeStartEarlier()
    {
        SystemStatus status;
        // The server's time is then 10:10, past the start at 10:05, although the local 10:00 is
        // still before it.
        status.clockSkew = std::chrono::minutes(10);
        status.notices = {noticeOf(QStringLiteral("n1"), QStringLiteral("BAO_TRI"), noticeNow.addSecs(5 * 60))};
        QVERIFY(noticeHasStarted(status.notices.first(), serverNow(status, noticeNow)));
    }

    void orderingPauseNeedsPausedExactlyTrue_data()
    {
        QTest::addColumn<QJsonValue>("pause");
        QTest::addColumn<bool>("paused");
        QTest::newRow("absent") << QJsonValue() << false;
        QTest::newRow("false") << QJsonValue(QJsonObject{{QStringLiteral("paused"), false}}) << false;
        // The text "true" is not taken for the flag, so a wrong type never pauses ordering.
        QTest::newRow("text true") << QJsonValue(QJsonObject{{QStringLiteral("paused"), QStringLiteral("true")}}) << false;
        QTest::newRow("true") << QJsonValue(QJsonObject{{QStringLiteral("paused"), true}}) << true;
    }
    void orderingPauseNeedsPausedExactlyTrue()
    {
        QFETCH(QJsonValue, pause);
        QFETCH(bool, paused);
        QJsonObject answer;
        // A default QJsonValue is null and stands for the absent row: the key is left out of the
        // answer altogether.
        if (!pause.isUndefined() && !pause.isNull())
            answer.insert(QStringLiteral("ordering_pause"), pause);
        const auto p = orderingPauseFromJson(answer);
        QCOMPARE(p.has_value(), paused);
        if (p) {
            // With nothing but the flag given, the pause still holds, with an empty reason and no
            // reopening time.
            QCOMPARE(p->reason, QString());
            QVERIFY(!p->reopenAt);
        }
    }

    void cacheIsUsedUpToFourteenDays_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("used");
        // That is 1,209,600,000 ms. An age of exactly this much is still used, one millisecond
        // more is not.
        const qint64 days14 = 14LL * 24 * 3600 * 1000;
        QTest::newRow("14 days") << days14 << true;
        QTest::newRow("14 days and 1 ms") << days14 + 1 << false;
        // A negative age means the saving time lies 5 s after now, as when the clock was set back;
        // such a cache is kept.
        QTest::newRow("saved in the future") << qint64(-5000) << true;
    }
    void cacheIsUsedUpToFourteenDays()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, used);
        const SystemNotice n = noticeOf(QStringLiteral("n1"), QStringLiteral("SU_CO"), noticeNow, noticeNow.addDays(1));
        // The age is taken off the saving time while the reading time stays fixed: the 14-day row
        // saves at 10:00 on 18 May.
        const QJsonObject json = systemStatusCacheJson({n}, std::chrono::milliseconds(1500), noticeNow.addMSecs(-ageMs));
        // Passes through real text, so the check covers writing and parsing and not just the
        // object.
        const QString text = QString::fromUtf8(QJsonDocument(json).toJson());
        const auto cache = parseSystemStatusCache(text, noticeNow);
        QCOMPARE(cache.has_value(), used);
        if (cache) {
            QCOMPARE(cache->notices, QList<SystemNotice>{n});
            // The skew comes back in microseconds and must be exact: 1500 ms is 1,500,000.
            QCOMPARE(cache->skew, std::chrono::microseconds(std::chrono::milliseconds(1500)));
        }
    }

    // Fails at three stages: no text, text that is not JSON, and an object whose saving time
    // cannot be read. Each gives an empty result.
    void unreadableCacheGivesNothing()
    {
        QVERIFY(!parseSystemStatusCache(QString(), noticeNow));
        QVERIFY(!parseSystemStatusCache(QStringLiteral("{không phải json"), noticeNow));
        QVERIFY(!parseSystemStatusCache(QStringLiteral("{\"luu_luc\":\"hôm qua\"}"), noticeNow));
    }
};

QUOVEN_TEST(SystemNoticesTest)
#include "SystemNoticesTest.moc"
