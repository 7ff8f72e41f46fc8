/*
 * Table-driven checks of two functions, run without a server or widgets. openSetupSteps turns a
 * store profile and a network status into the list of unfinished steps, and
 * parseAttendanceNetworkStatus turns a JSON reply into such a status. Each _data slot fills the
 * rows, and Qt Test runs the slot of the same name once per row. The first table sets the gate by
 * hand and the second parses it, so a failure points at one function or the other.
 */
#include "store/AttendanceNetworks.h"
#include "core/enums/EnumText.h"
#include "core/session/SignedInUser.h"
#include "store/StoreProfile.h"
#include "store/StoreSetupStatus.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;

// Which set-up steps stay open for a store's data.
class StoreSetupRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openSteps_data()
    {
        QTest::addColumn<QString>("wifi");
        QTest::addColumn<bool>("hasLat");
        QTest::addColumn<bool>("hasLng");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<QString>("open");
        QTest::newRow("all done") << "Quan-Khach" << true << true << true << "";
        QTest::newRow("new store") << "" << false << false << false << "wifi,location,network";
        // Three blanks count as no name, so wifi stays open although the string is not empty. The
        // next row is the counterpart: blanks around a real name do no harm.
        QTest::newRow("spaces-only name is open") << "   " << true << true << true << "wifi";
        QTest::newRow("name with blanks around is done") << "  Quan  " << true << true << true << "";
        // Half a position is no position: whichever coordinate is missing, location is listed
        // once.
        QTest::newRow("missing longitude is open") << "Quan" << true << false << true << "location";
        QTest::newRow("missing latitude is open") << "Quan" << false << true << true << "location";
        QTest::newRow("network gate off is open") << "Quan" << true << true << false << "network";
    }
    void openSteps()
    {
        QFETCH(QString, wifi);
        QFETCH(bool, hasLat);
        QFETCH(bool, hasLng);
        QFETCH(bool, gate);
        QFETCH(QString, open);
        StoreProfile profile;
        profile.wifiName = wifi;
        // A false flag leaves the coordinate as a fresh StoreProfile has it, which is how a row
        // expresses a missing value.
        if (hasLat)
            profile.storeLat = 10.5;
        if (hasLng)
            profile.storeLng = 106.5;
        AttendanceNetworkStatus networks;
        networks.gateEffective = gate;
        QStringList names;
        for (OnboardingStep step : openSetupSteps(profile, networks))
            names << enumName(step);
        // Joining makes the order part of the check: "wifi,location,network" fails if the steps
        // come in another order. An empty list joins to the empty text of the finished rows.
        QCOMPARE(names.join(u','), open);
    }

    void gateOfTheNetworksReply_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<bool>("known");
        QTest::newRow("nothing sent") << QByteArray("{}") << false << false;
        // An entry without a usable key counts as usable, so one such network turns the gate on.
        // The caller stays unknown because the reply has no client_ip.
        QTest::newRow("a usable network") << QByteArray(R"({"networks":[{"ip":"1.2.3.4"}]})") << true << false;
        QTest::newRow("only unusable") << QByteArray(R"({"networks":[{"ip":"1.2.3.4","usable":false}]})") << false << false;
        // The list alone would give true, as in the row above; an explicit gate_effective
        // overrides it.
        QTest::newRow("server's word wins") << QByteArray(R"({"networks":[{"ip":"1.2.3.4"}],"gate_effective":false})")
                                            << false << false;
        QTest::newRow("caller on a usable network")
            << QByteArray(R"({"networks":[{"ip":"1.2.3.4"}],"client_ip":"1.2.3.4"})") << true << true;
        // A matching address is not enough: client_ip equals the entry's ip, yet usable false
        // keeps both results false.
        QTest::newRow("caller on an unusable network")
            << QByteArray(R"({"networks":[{"ip":"1.2.3.4","usable":false}],"client_ip":"1.2.3.4"})") << false << false;
    }
    void gateOfTheNetworksReply()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, gate);
        QFETCH(bool, known);
        const AttendanceNetworkStatus status = parseAttendanceNetworkStatus(QJsonDocument::fromJson(json).object());
        QCOMPARE(status.gateEffective, gate);
        QCOMPARE(isClientNetworkKnown(status), known);
    }

    void wrongKindInTheNetworksReplyFails()
    {
        // A wrong JSON type must throw rather than fall back to a default: first a string where
        // usable needs a boolean, then an object where networks needs an array. A missing key is
        // different, since "{}" parses without error.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, parseAttendanceNetworkStatus(
                                                         QJsonDocument::fromJson(R"({"networks":[{"usable":"yes"}]})").object()));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure,
                                 parseAttendanceNetworkStatus(QJsonDocument::fromJson(R"({"networks":{}})").object()));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QUOVEN_TEST(StoreSetupRulesTest)
#include "StoreSetupRulesTest.moc"
