/*
 * Feeds hand-built StaffActivity values and raw timestamp strings to the activity rules, and
 * compares the kinds, texts and ids that come back with tables of expected results. Functions
 * ending in _data fill the rows; Qt Test then runs the test of the same name once per row, and
 * QFETCH reads the columns back by name, so names and types must agree on both sides. Texts with a
 * time are formed while a LocalZone object pins the PC's zone, which keeps the results independent
 * of the machine. Where the order of details matters, the entry goes through the reply parser
 * instead of being filled in by hand.
 */
#include "../ui/dates/LocalZone.h"
#include "core/time/StoreClock.h"
#include "reports/ActivityLogRules.h"
#include "reports/StaffActivity.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quoven;

// Lets ActCat travel through QVariant as a test column. The macro specialises a Qt template, so it
// has to stay at global scope with the qualified name, outside the unnamed namespace below.
Q_DECLARE_METATYPE(quoven::ActCat)

namespace {

// Fills just the four fields that decide kind and wording. Stamp, metadata and id keep their
// defaults until a test sets them, and leaving out the staff name gives an entry with no person.
StaffActivity loggedActivity(const QString &action, const QString &type, const QString &name = {},
                             const QString &staff = {})
{
    StaffActivity activity;
    activity.action = action;
    activity.resourceType = type;
    activity.resourceName = name;
    activity.staffName = staff;
    return activity;
}

}  // namespace

// The log's rules without widgets: the kind of an activity, the row's line in
// a pinned zone, and the kind, staff and search filters.
class ActivityLogRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the precedence of the rules: menu is tried before inventory, and order is what remains
    // when nothing else matches. Action and type both count, in either letter case.
    void kindOf_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("type");
        QTest::addColumn<ActCat>("kind");
        QTest::newRow("menu item") << "TABLE_UPDATED" << "MENU_ITEM" << ActCat::menu;
        // A lower-case action with an empty type is enough, so neither upper case nor a type is
        // required.
        QTest::newRow("menu in the action") << "update_menu_thing" << "" << ActCat::menu;
        // The action says nothing here, so the type alone has to decide.
        QTest::newRow("ingredient") << "X" << "inventory_item" << ActCat::inventory;
        // The ORDER type doesn't outweigh the stock word in the action; order is a fallback and
        // not a match of its own.
        QTest::newRow("stock in the action") << "IMPORT_STOCK" << "ORDER" << ActCat::inventory;
        QTest::newRow("menu wins over stock") << "MENU_STOCK" << "" << ActCat::menu;
        QTest::newRow("staff type prefix") << "UPDATE" << "SHIFT_SWAP" << ActCat::staff;
        QTest::newRow("clock action") << "CLOCK_IN" << "" << ActCat::staff;
        QTest::newRow("payroll action") << "APPROVE_PAYROLL" << "" << ActCat::staff;
        QTest::newRow("a task is staff work") << "TASK_DONE" << "TASK" << ActCat::staff;
        QTest::newRow("a task action") << "TASK_CANT_DO" << "" << ActCat::staff;
        QTest::newRow("everything else") << "CANCEL_ORDER" << "ORDER" << ActCat::order;
        // An entry with no words at all still gets a kind, so callers have no "unknown" case to
        // handle.
        QTest::newRow("empty") << "" << "" << ActCat::order;
    }
    void kindOf()
    {
        QFETCH(QString, action);
        QFETCH(QString, type);
        QFETCH(ActCat, kind);
        QCOMPARE(activityKindOf(loggedActivity(action, type)), kind);
    }

    // The expected line is the time, a middle dot, then staff name, action label and resource. A
    // missing piece is left out, except the time, which becomes a dash.
    void lineText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("multiDay");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        // 02:05 UTC plus 7 hours is 09:05. The spaces around the staff name are trimmed, and the
        // resource's own name stands where the type label would otherwise go.
        QTest::newRow("staff lower-cases the action")
            << "CANCEL_ORDER" << "ORDER" << "#1042" << QString::fromUtf8(" Nguyễn Thu ") << "2026-12-16T02:05:00Z" << false
            << "vi" << QString::fromUtf8("09:05 · Nguyễn Thu huỷ đơn #1042");
        // With several days in the list the day and month come before the time. The stamp already
        // carries +07:00, so 23:30 on the 15th stays as it is.
        QTest::newRow("several days show the date") << "CANCEL_ORDER" << "ORDER" << "#1042" << "Thu"
                                                    << "2026-12-15T23:30:00+07:00" << true << "en"
                                                    << QString::fromUtf8("15/12 23:30 · Thu cancelled order #1042");
        // QR_SCAN comes out exactly as it went in, even after a staff name. The empty stamp gives
        // the dash.
        QTest::newRow("acronym keeps its case") << "QR_SCAN" << "TABLE_QR" << "" << "Thu" << "" << false << "en"
                                               << QString::fromUtf8("— · Thu QR_SCAN Table QR");
        // Lower-casing touches the start of the label and leaves the QR inside it in capitals.
        QTest::newRow("known label lower-cased") << "QR_PRINTED" << "TABLE_QR" << "" << "Thu" << "" << false << "en"
                                                 << QString::fromUtf8("— · Thu printed QR code Table QR");
        // With no staff name the action opens the sentence and keeps its capital. The unreadable
        // stamp "bad" gives the same dash as an empty one.
        QTest::newRow("type label already in the action")
            << "QR_CREATED" << "TABLE" << "" << "" << "bad" << false << "vi" << QString::fromUtf8("— · Tạo mã QR Bàn");
        // "Updated table" already contains the type label "Table" in another letter case, so the
        // label isn't added again.
        QTest::newRow("type already said") << "TABLE_UPDATED" << "TABLE" << "" << "" << "" << false << "en"
                                           << QString::fromUtf8("— · Updated table");
        QTest::newRow("unknown type not shown") << "CLOCK_IN" << "SHIFT" << "" << "Bao" << "" << false << "en"
                                                << QString::fromUtf8("— · Bao CLOCK_IN");
    }
    void lineText()
    {
        QFETCH(QString, action);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, staff);
        QFETCH(QString, createdAt);
        QFETCH(bool, multiDay);
        QFETCH(QString, language);
        QFETCH(QString, line);
        // Pinned before the text is formed and held in a named object until the comparison is
        // over, so the zone is in force for the whole call.
        const test::LocalZone zone("Asia/Ho_Chi_Minh");
        StaffActivity activity = loggedActivity(action, type, name, staff);
        activity.createdAt = createdAt;
        QCOMPARE(activityLineText(activity, language, multiDay), line);
    }

    // Every form of a stamp, with the PC's zone apart from the store's: the
    // row and the detail read the store's clock, and a stamp without a zone
    // is the store's wall time, shown as written.
    void timeForms_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("clock");     // the row of one day
        QTest::addColumn<QString>("dayClock");  // the row of several days
        QTest::addColumn<QString>("detail");
        const QString none = QString::fromUtf8("—");
        QTest::newRow("utc") << "2026-12-16T02:05:09Z" << "09:05" << "16/12 09:05" << "09:05:09 16/12/2026";
        // The fraction is cut off and not rounded: 09.5 seconds stays 09.
        QTest::newRow("one decimal") << "2026-12-16T02:05:09.5Z" << "09:05" << "16/12 09:05" << "09:05:09 16/12/2026";
        // 23:59:59 plus 7 hours is 06:59:59 on the 17th. Rounding .999 up would give 07:00:00 and
        // change the minute in the row as well.
        QTest::newRow("three decimals") << "2026-12-16T23:59:59.999Z" << "06:59" << "17/12 06:59"
                                        << "06:59:59 17/12/2026";
        // More digits than milliseconds can hold. Rounding .9999 to 1000 ms would carry into the
        // next second, so the extra digit has to be dropped.
        QTest::newRow("four decimals") << "2026-12-16T23:59:59.9999Z" << "06:59" << "17/12 06:59"
                                       << "06:59:59 17/12/2026";
        QTest::newRow("the store's offset") << "2026-12-15T23:30:00+07:00" << "23:30" << "15/12 23:30"
                                            << "23:30:00 15/12/2026";
        // The offset is honoured even when it is written as +00:00: 23:30 plus 7 hours is 06:30 on
        // the next day.
        QTest::newRow("offset zero") << "2026-12-15T23:30:00+00:00" << "06:30" << "16/12 06:30"
                                     << "06:30:00 16/12/2026";
        QTest::newRow("no zone is the store's clock") << "2026-12-16T08:00:00" << "08:00" << "16/12 08:00"
                                                      << "08:00:00 16/12/2026";
        // Read as UTC this stamp would turn into 06:30 on 17/12, so the row catches a conversion
        // that an early hour could hide in the date.
        QTest::newRow("no zone, late in the store's day") << "2026-12-16T23:30:00" << "23:30" << "16/12 23:30"
                                                          << "23:30:00 16/12/2026";
        // Missing seconds count as 00, which shows in the detail text.
        QTest::newRow("no seconds") << "2026-12-16T08:00Z" << "15:00" << "16/12 15:00" << "15:00:00 16/12/2026";
        // Adding 7 hours reaches midnight exactly, so day, month and year all have to roll over
        // together.
        QTest::newRow("end of a year") << "2026-12-31T17:00:00Z" << "00:00" << "01/01 00:00" << "00:00:00 01/01/2027";
        QTest::newRow("leap day") << "2028-02-29T12:00:00Z" << "19:00" << "29/02 19:00" << "19:00:00 29/02/2028";
        // An impossible date must be refused and not carried over into March, and the refusal
        // shows as the dash in the three texts alike.
        QTest::newRow("no such day") << "2026-02-30T12:00:00Z" << none << none << none;
        QTest::newRow("hour 25") << "2026-12-16T25:00:00Z" << none << none << none;
        QTest::newRow("letters") << "2026-1a-16T02:05:09Z" << none << none << none;
        QTest::newRow("lower-case z is UTC too") << "2026-12-16T02:05:09z" << "09:05" << "16/12 09:05"
                                                 << "09:05:09 16/12/2026";
        // A decimal point needs at least one digit after it; otherwise the whole stamp is refused.
        QTest::newRow("dot without digits") << "2026-12-16T02:05:09.Z" << none << none << none;
        QTest::newRow("garbage") << "soon" << none << none << none;
        QTest::newRow("empty") << "" << none << none << none;
    }
    void timeForms()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, clock);
        QFETCH(QString, dayClock);
        QFETCH(QString, detail);
        // One set of expected texts serves both PC zones. A conversion that went through the PC's
        // local time could suit at most one of them.
        for (const char *pcZone : {"UTC", "America/New_York"}) {
            const test::LocalZone zone(pcZone);
            QCOMPARE(activityTimeText(createdAt, false), clock);
            QCOMPARE(activityTimeText(createdAt, true), dayClock);
            QCOMPARE(activityDetailTimeText(createdAt), detail);
        }
    }

    // Quantity and unit are two metadata entries but come out as one detail, "2 kg". The PC is set
    // to UTC, so the 08:00 can only come from the store's zone, 01:00 plus 7 hours.
    void lineCarriesDetails()
    {
        const test::LocalZone zone("UTC");
        StaffActivity activity = loggedActivity(QStringLiteral("IMPORT_STOCK"), QStringLiteral("INVENTORY_ITEM"),
                                                QString::fromUtf8("Sữa đặc"), QStringLiteral("Thu"));
        activity.createdAt = QStringLiteral("2026-12-16T01:00:00.250Z");  // 08:00 in the store
        activity.metadata = {{QStringLiteral("quantity"), 2}, {QStringLiteral("unit"), QStringLiteral("kg")}};
        QCOMPARE(activityLineText(activity, QStringLiteral("en"), false),
                 QString::fromUtf8("08:00 · Thu imported stock Sữa đặc · Quantity: 2 kg"));
    }

    // The sample log's rows: what the sentence says is not said again.
    void lineSaysNothingTwice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        // Kept as raw JSON bytes because a QJsonObject sorts its keys and would lose the written
        // order.
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        // The entry has no resource name, so the title fills that place and is then left out of
        // the details. A false flag is still shown, as "Không".
        QTest::newRow("task title is the resource")
            << "TASK_DONE" << "TASK" << "" << QByteArray(R"({"title":"Lau bàn khu ngoài","has_note":false})") << "vi"
            << QString::fromUtf8("08:00 · Thu hoàn thành việc Lau bàn khu ngoài · Có ghi chú: Không");
        QTest::newRow("table name is the resource")
            << "TABLE_UPDATED" << "TABLE" << "" << QByteArray(R"({"table_name":"Bàn 5","status":"AVAILABLE"})")
            << "en" << QString::fromUtf8("08:00 · Thu updated table Bàn 5 · Status: AVAILABLE");
        // The action already says the order was returned, so the true flag is dropped while the
        // reason stays.
        QTest::newRow("returned flag said by the action")
            << "DELIVERY_RETURN" << "ORDER" << "#1042"
            << QByteArray(R"({"reason":"Không liên lạc được khách","returned":true})") << "vi"
            << QString::fromUtf8("08:00 · Thu trả lại đơn giao #1042 · Lý do: Không liên lạc được khách");
        // The number 1042 in the metadata counts as the same as "#1042" in the name, despite the
        // hash and the different type.
        QTest::newRow("order number of the name")
            << "CANCEL_ORDER" << "ORDER" << "#1042" << QByteArray(R"({"reason":"Khách đổi ý","order_number":1042})")
            << "en" << QString::fromUtf8("08:00 · Thu cancelled order #1042 · Reason: Khách đổi ý");
        // Both values are 2, yet only the table number is a repeat of "Bàn 2". The key has to be
        // looked at along with the value, or the line count would vanish too.
        QTest::newRow("table number of the name, other numbers kept")
            << "CLOSE_SESSION" << "SESSION" << "Bàn 2" << QByteArray(R"({"table_number":2,"lines":2})") << "en"
            << QString::fromUtf8("08:00 · Thu closed a table Bàn 2 · Line items: 2");
        QTest::newRow("dish name not repeated, price kept")
            << "UPDATE_MENU_ITEM" << "MENU_ITEM" << "Cà phê sữa đá"
            << QByteArray(R"({"price":35000,"name":"Cà phê sữa đá"})") << "vi"
            << QString::fromUtf8("08:00 · Thu cập nhật món Cà phê sữa đá · Giá: 35.000đ");
        // The new name begins with the old one but is not equal to it, so it carries news and
        // stays.
        QTest::newRow("a rename keeps the new name")
            << "UPDATE_MENU_CATEGORY" << "MENU_CATEGORY" << "Trà" << QByteArray(R"({"name":"Trà trái cây"})") << "vi"
            << QString::fromUtf8("08:00 · Thu cập nhật danh mục Trà · Tên: Trà trái cây");
    }
    void lineSaysNothingTwice()
    {
        QFETCH(QString, action);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, metadata);
        QFETCH(QString, language);
        QFETCH(QString, line);
        const test::LocalZone zone("UTC");
        // Read as the server writes it, so the details keep their order.
        const QByteArray body = "{\"activities\":[{\"metadata\":" + metadata + "}]}";
        // The parser gets the parsed object and the raw bytes, since key order survives only in
        // the bytes. value(0) gives a default entry if nothing was parsed, so a failure shows as a
        // wrong line and not as a crash.
        StaffActivity activity =
            staffActivityLogFromReply(QJsonDocument::fromJson(body).object(), body).activities.value(0);
        // The reply holds nothing but metadata, so the other fields are set afterwards; setting
        // them earlier would lose them to the parsed entry.
        activity.action = action;
        activity.resourceType = type;
        activity.resourceName = name;
        activity.staffName = QStringLiteral("Thu");
        activity.createdAt = QStringLiteral("2026-12-16T01:00:00Z");  // 08:00 in the store
        QCOMPARE(activityLineText(activity, language, false), line);
    }

    // The expected ids refer to the four entries built in filters(), numbered a1 to a4 in log
    // order.
    void filters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("kind");  // -1 for all kinds
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing set") << "" << "" << -1 << QStringList{"a1", "a2", "a3", "a4"};
        QTest::newRow("hash and digits") << "#1042" << "" << -1 << QStringList{"a1"};
        QTest::newRow("digits alone") << "1042" << "" << -1 << QStringList{"a1"};
        // Accents and letter case are ignored in a search. The letter đ has no Unicode
        // decomposition, so stripping combining marks alone would not turn "Đặc" into "dac".
        QTest::newRow("folded accents") << "sua dac" << "" << -1 << QStringList{"a2"};
        // Matches the label "huỷ đơn" and not the stored code CANCEL_ORDER; the test passes "vi",
        // so searching goes by Vietnamese labels.
        QTest::newRow("action label") << "huy don" << "" << -1 << QStringList{"a1"};
        QTest::newRow("type label") << "nguyen lieu" << "" << -1 << QStringList{"a2"};
        QTest::newRow("staff name") << "tran" << "" << -1 << QStringList{"a2", "a4"};
        QTest::newRow("staff filter exact") << "" << QString::fromUtf8("Trần Bảo") << -1 << QStringList{"a2", "a4"};
        // Unlike the search text, the staff filter is compared as written, so the unaccented name
        // finds nobody.
        QTest::newRow("staff filter not folded") << "" << "tran bao" << -1 << QStringList{};
        QTest::newRow("kind") << "" << "" << int(ActCat::menu) << QStringList{"a3"};
        // The conditions are joined with "and": "bao" and the staff name both leave a2 and a4,
        // then the kind removes a4, which is a task.
        QTest::newRow("all three") << "bao" << QString::fromUtf8("Trần Bảo") << int(ActCat::inventory) << QStringList{"a2"};
    }
    void filters()
    {
        QFETCH(QString, search);
        QFETCH(QString, staff);
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        // The third entry has no staff name on purpose: it must add no blank choice to the staff
        // list checked at the end.
        QList<StaffActivity> log{
            loggedActivity(QStringLiteral("CANCEL_ORDER"), QStringLiteral("ORDER"), QStringLiteral("#1042"),
                           QString::fromUtf8("Nguyễn Thu")),
            loggedActivity(QStringLiteral("IMPORT_STOCK"), QStringLiteral("INVENTORY_ITEM"), QString::fromUtf8("Sữa Đặc"),
                           QString::fromUtf8("Trần Bảo")),
            loggedActivity(QStringLiteral("UPDATE_MENU_ITEM"), QStringLiteral("MENU_ITEM"), QStringLiteral("Latte")),
            loggedActivity(QStringLiteral("TASK_DONE"), QStringLiteral("TASK"), {}, QString::fromUtf8("Trần Bảo")),
        };
        for (int i = 0; i < log.size(); ++i)
            log[i].resourceId = QStringLiteral("a%1").arg(i + 1);
        ActivityLogFilter filter;
        filter.search = search;
        filter.staffName = staff;
        // -1 is no ActCat value, so it must not be cast; the filter's kind then stays unset and
        // lets the four entries through.
        if (kind >= 0)
            filter.kind = ActCat(kind);
        QStringList ids;
        for (const StaffActivity &activity : filterActivities(log, filter, QStringLiteral("vi")))
            ids.append(activity.resourceId);
        // Comparing lists also fixes the order: the filter keeps the log's own order.
        QCOMPARE(ids, shown);
        // Taken from the whole log, so the choices are the same whatever the row filters. Trần Bảo
        // has two entries but is offered once.
        QCOMPARE(activityStaffChoices(log), (QStringList{QString::fromUtf8("Nguyễn Thu"), QString::fromUtf8("Trần Bảo")}));
    }
};

// The moc include after this line has to stay: a Q_OBJECT class declared in a .cpp gets its
// meta-object code through it, and without that the class doesn't link.
QUOVEN_TEST(ActivityLogRulesTest)
#include "ActivityLogRulesTest.moc"
