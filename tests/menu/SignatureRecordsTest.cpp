/*
 * Feeds small JSON literals and hand-built maps to the signature readers and line builders, then
 * compares the records, settings, save body and display text that come back. Table-driven cases
 * come in pairs: Qt Test runs the slot ending in _data first, then calls the slot of the same name
 * once per row, and QFETCH picks up that row's columns by name. The cases share no fields, so each
 * can run alone. One case depends on the date and sets its own time zone and clock before asking
 * for the store's day.
 */
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "menu/SignaturePanelLines.h"
#include "menu/SignatureRecords.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/dates/LocalZone.h"
#include "ui/dates/StoreTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// QByteArray keeps the literal's bytes, so non-ASCII names such as "Sữa" reach the parser as
// UTF-8. A literal that is not valid JSON yields an empty object rather than an error, so a typo
// here shows up as default values in the record.
QJsonObject signatureJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

}  // namespace

// The signature documents' readers, the limit snapping, the current picks by
// the store's date, the save body and the lines of what customers see.
class SignatureRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyReportReadsAsDefaults()
    {
        const SignatureReport r = parseSignatureReport(QJsonObject{});
        QCOMPARE(r.windowDays, 0);
        QVERIFY(r.displayIds.isEmpty() && r.autoPicks.isEmpty() && r.pins.isEmpty() && r.clearStock.isEmpty());
    }

    void recordDefaults()
    {
        // The pin has only an id: a missing menu_active reads as not on sale, and a missing name
        // stays an empty optional instead of turning into an empty string.
        const SignaturePin pin = parseSignaturePin(signatureJson(R"({"menu_item_id":"m1"})"));
        QCOMPARE(pin.onSale, false);
        QVERIFY(!pin.name.has_value());
        // An explicit null for components is accepted like an absent one. Counts and penetration
        // fall back to 0, while rating, repeat share and trend stay unset, which keeps "no data"
        // apart from a real 0.
        const SignatureCandidate c = parseSignatureCandidate(signatureJson(R"({"menu_item_id":"m1","components":null})"));
        QCOMPARE(c.components.daysSold, 0);
        QCOMPARE(c.components.penetration, 0.0);
        QVERIFY(!c.components.rating && !c.components.repeatShare && !c.components.trend);
        // The price loses its fraction instead of being rounded: 45000.9 becomes 45000, not 45001.
        // An ingredient without an excess quantity still counts as an entry, with quantity 0.
        const ClearanceItem item = parseClearanceItem(signatureJson(R"({"price":45000.9,"ingredients":[{"name":"Sữa"}]})"));
        QCOMPARE(item.price, 45000);
        QCOMPARE(item.ingredients.size(), 1);
        QCOMPARE(item.ingredients[0].excessQuantity, 0.0);
        // The two raw strings are joined into one JSON text. The record's names differ from the
        // keys: rating_bayes lands in rating and trend_pct in trend, sign included.
        const SignatureReport r = parseSignatureReport(signatureJson(
            R"({"window_days":28,"display_ids":["a","b"],"computed_at":"2026-12-15T03:00:00Z","limit":6,)"
            R"("rating_data":true,"auto":[{"menu_item_id":"a","score":71.5,"components":{"rating_bayes":4.6,"trend_pct":-4.2}}]})"));
        QCOMPARE(r.windowDays, 28);
        QCOMPARE(r.displayIds, (QStringList{"a", "b"}));
        QCOMPARE(r.autoPicks[0].components.rating, std::optional<double>(4.6));
        QCOMPARE(r.autoPicks[0].components.trend, std::optional<double>(-4.2));
    }

    // Each row spoils one value and leaves the other keys out. Absent keys are allowed, so the
    // exception can only come from the wrong type. The nested rows show that one bad element deep
    // in a list fails the whole report instead of being skipped.
    void wrongTypesFailTheReport_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("display id a number") << R"({"display_ids":["a",3]})";
        QTest::newRow("window days a text") << R"({"window_days":"28"})";
        QTest::newRow("flag a text") << R"({"rating_data":"yes"})";
        QTest::newRow("computed at a number") << R"({"computed_at":5})";
        QTest::newRow("limit a text") << R"({"limit":"6"})";
        QTest::newRow("auto not a list") << R"({"auto":{}})";
        QTest::newRow("auto element not an object") << R"({"auto":[1]})";
        QTest::newRow("candidate name a number") << R"({"auto":[{"name":1}]})";
        QTest::newRow("candidate pinned a text") << R"({"auto":[{"pinned":"no"}]})";
        QTest::newRow("components a list") << R"({"auto":[{"components":[]}]})";
        QTest::newRow("score part a text") << R"({"auto":[{"components":{"days_sold":"3"}}]})";
        // A number does not pass for a boolean: 1 is refused here, just as the text "no" is for
        // pinned.
        QTest::newRow("pin on sale a number") << R"({"pins":[{"menu_active":1}]})";
        QTest::newRow("pin until a number") << R"({"pins":[{"until":20261215}]})";
        QTest::newRow("pin name a number") << R"({"pins":[{"name":7}]})";
        QTest::newRow("clearance price a text") << R"({"clear_stock":[{"price":"1"}]})";
        QTest::newRow("ingredient days left a text") << R"({"clear_stock":[{"ingredients":[{"days_left":"4"}]}]})";
        QTest::newRow("ingredient id a number") << R"({"clear_stock":[{"ingredients":[{"inventory_item_id":4}]}]})";
    }
    void wrongTypesFailTheReport()
    {
        QFETCH(QString, json);
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, parseSignatureReport(o));
    }

    // Limits go down to the nearest even number and are held between 2 and 10: 5 gives 4 and 9
    // gives 8, while -3 and 1 are raised to 2, and 11 and 1000 drop to 10.
    void limitSnaps_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<int>("limit");
        // The first element must spell out std::pair, because the list's element type is deduced
        // from it; the bare braces after it then convert to that type.
        for (auto [n, l] : {std::pair{-3, 2}, {1, 2}, {2, 2}, {3, 2}, {5, 4}, {6, 6}, {7, 6}, {9, 8}, {10, 10},
                            {11, 10}, {12, 10}, {1000, 10}})
            QTest::addRow("%d", n) << qint64(n) << l;
    }
    void limitSnaps()
    {
        QFETCH(qint64, sent);
        QFETCH(int, limit);
        QCOMPARE(snapSignatureLimit(sent), limit);
    }

    void settingsReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("pinned");
        // With no limit, or a null one, the editor starts at 6.
        QTest::newRow("empty") << "{}" << 6 << QStringList{} << QStringList{};
        QTest::newRow("limit null") << R"({"limit":null})" << 6 << QStringList{} << QStringList{};
        // The fraction never rounds up: 7.9 ends at 6, not 8, and the picks keep their order.
        QTest::newRow("limit 7.9") << R"({"limit":7.9,"item_ids":["a","b"]})" << 6 << QStringList{"a", "b"}
                                   << QStringList{};
        // Unusable end dates are dropped one by one without failing the read: the empty text, the
        // number and the null go, and only "c" stays. The limit 3 also passes through the snapping
        // and comes out as 2.
        QTest::newRow("pins filtered") << R"({"limit":3,"pin_until":{"a":"","b":5,"c":"2026-12-20","d":null}})" << 2
                                       << QStringList{} << QStringList{"c"};
    }
    void settingsReading()
    {
        QFETCH(QString, json);
        QFETCH(int, limit);
        QFETCH(QStringList, picks);
        QFETCH(QStringList, pinned);
        const SignatureEditorValues v = readSignatureSettings(QJsonDocument::fromJson(json.toUtf8()).object());
        QCOMPARE(v.limit, limit);
        QCOMPARE(v.picks, picks);
        // QMap returns its keys in ascending order, so a row that expects several pins must list
        // them sorted.
        QCOMPARE(v.pinUntil.keys(), pinned);
    }

    // Settings are strict about containers, the limit and the picked ids, unlike the single values
    // inside pin_until, where a number is merely ignored.
    void settingsOfTheWrongShapeFail_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("limit a text") << R"({"limit":"6"})";
        QTest::newRow("ids not a list") << R"({"item_ids":"a"})";
        QTest::newRow("id a number") << R"({"item_ids":["a",1]})";
        QTest::newRow("pins a list") << R"({"pin_until":[]})";
    }
    void settingsOfTheWrongShapeFail()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure,
                                 readSignatureSettings(QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    // 23:30 UTC is already the next day in the store, and still the same
    // day (afternoon) on a PC in Los Angeles.
    void currentAndExpiredByTheStoreDate()
    {
        LocalZone zone("America/Los_Angeles");
        VirtualClock clock(QDateTime(QDate(2026, 12, 15), QTime(23, 30), Qt::UTC));
        // The clock has to be in place before storeToday is called, or the result would depend on
        // the real date of the run.
        clock.install();
        const QDate today = storeToday();
        QCOMPARE(today, QDate(2026, 12, 16));
        const QMap<QString, QString> pins{{"yesterday", "2026-12-15"}, {"today", "2026-12-16"}, {"later", "2026-12-30"}};
        const QStringList picks{"none", "yesterday", "today", "later"};
        // An end date is inclusive: with today at 2026-12-16, the pick ending that day stays and
        // the one ending on the 15th goes. A pick without an entry in the map does not expire. The
        // order of the picks is kept.
        QCOMPARE(currentSignaturePicks(picks, pins, today), (QStringList{"none", "today", "later"}));
        QVERIFY(isSignaturePickExpired("yesterday", pins, today));
        QVERIFY(!isSignaturePickExpired("none", pins, today));
    }

    void saveBody()
    {
        // Without pin dates the key is left out of the body altogether, rather than sent as an
        // empty object.
        const QJsonObject without = signatureSaveBody({"a", "b"}, 4, std::nullopt);
        QCOMPARE(without.value("limit").toInt(), 4);
        QCOMPARE(without.value("ranking").toString(), QStringLiteral("MANUAL"));
        QCOMPARE(without.value("item_ids").toArray(), (QJsonArray{"a", "b"}));
        QVERIFY(!without.contains("pin_until"));
        // Dates are sent only for ids that are among the picks, so the leftover "gone" entry is
        // removed and "a" alone remains.
        const QJsonObject with = signatureSaveBody({"a"}, 6, QMap<QString, QString>{{"a", "2026-12-20"}, {"gone", "2026-12-21"}});
        QCOMPARE(with.value("pin_until").toObject(), (QJsonObject{{"a", "2026-12-20"}}));
    }

    // Numbers show at most one decimal, with the locale's separator: 42.26 becomes 42,3 in
    // Vietnamese and 42.3 in English, while 35 stays 35. Missing rating and repeat share drop
    // their parts of the line, but missing penetration and day counts print as 0.
    void figuresLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("line");
        const char *all = R"({"penetration":42.26,"days_sold":20,"open_days":26,"rating_bayes":4.6,"rating_count":12,)"
                          R"("repeat_share":35,"trend_pct":12.5})";
        QTest::newRow("vi all") << "vi" << all
                                << "Có trong 42,3% đơn · bán 20/26 ngày · 4,6★ từ 12 phiếu · 35% khách quay lại gọi · "
                                   "+12,5% so với 28 ngày trước";
        QTest::newRow("en all") << "en" << all
                                << "In 42.3% of orders · sold 20/26 days · 4.6★ from 12 ratings · 35% repeat customers · "
                                   "+12.5% vs the previous 28 days";
        QTest::newRow("en one day, falling") << "en" << R"({"penetration":5,"days_sold":1,"open_days":1,"trend_pct":-4.2})"
                                             << "In 5% of orders · sold 1/1 day · -4.2% vs the previous 28 days";
        // The plus sign is added only above zero; a negative trend brings its own minus. A trend
        // of 0 is still a known value, so its part is shown.
        QTest::newRow("flat trend has no plus") << "en" << R"({"trend_pct":0})"
                                                << "In 0% of orders · sold 0/0 days · 0% vs the previous 28 days";
    }
    void figuresLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, json);
        QFETCH(QString, line);
        // Both branches are converted to AppLocalizations to give the conditional a single type.
        // Any locale text other than "vi" gets English.
        const AppLocalizations t = locale == u"vi" ? AppLocalizations(AppLocalizationsVi()) : AppLocalizations(AppLocalizationsEn());
        QCOMPARE(signatureFiguresLine(t, parseSignatureScore(QJsonDocument::fromJson(json.toUtf8()).object())), line);
    }

    void titlesAndFullNote()
    {
        const AppLocalizations en = AppLocalizationsEn();
        const AppLocalizations vi = AppLocalizationsVi();
        // The English singular drops the number entirely, "last day" instead of "last 1 day", so
        // the count cannot simply be put into one pattern.
        QCOMPARE(signatureAutoTitle(en, 1), QStringLiteral("Auto picks · last day"));
        QCOMPARE(signatureAutoTitle(en, 28), QStringLiteral("Auto picks · last 28 days"));
        QCOMPARE(signatureAutoTitle(vi, 28), QStringLiteral("Gợi ý tự động · 28 ngày qua"));
        QCOMPARE(signatureFullNote(en, 6), QStringLiteral("Already 6 dishes — unpin one first."));
        QCOMPARE(signatureFullNote(en, 1), QStringLiteral("Already 1 dish — unpin one first."));
        QCOMPARE(signatureFullNote(vi, 6), QStringLiteral("Đã đủ 6 món — bỏ bớt một món ghim trước."));
    }

    void namesAndHiddenPins()
    {
        const SignatureReport r = parseSignatureReport(signatureJson(
            R"({"auto":[{"menu_item_id":"a","name":"Auto A"}],"clear_stock":[{"menu_item_id":"c","name":"Clear C"}],)"
            R"("pins":[{"menu_item_id":"p1","menu_active":true},{"menu_item_id":"p2","menu_active":false},)"
            R"({"menu_item_id":"p3","menu_active":true},{"menu_item_id":"other","menu_active":false}]})"));
        // Names in the report win over the menu's: "a" is in both and shows "Auto A". Clearance
        // items add names the menu lacks, and "m", known only to the menu, keeps its own.
        const QHash<QString, QString> names = signatureShownNames({{"a", "Menu A"}, {"m", "Menu M"}}, r);
        QCOMPARE(names.value("a"), QStringLiteral("Auto A"));
        QCOMPARE(names.value("c"), QStringLiteral("Clear C"));
        QCOMPARE(names.value("m"), QStringLiteral("Menu M"));
        // p1 shown; p2 off sale; p3 expired (not current); "other" not picked.
        QStringList hidden;
        // The second argument holds all picks and the third only those still current. A pin is
        // returned when it is picked but either off sale or no longer current.
        for (const SignaturePin &pin : signatureHiddenPins(r, {"p1", "p2", "p3"}, {"p1", "p2"}))
            hidden << pin.menuItemId;
        QCOMPARE(hidden, (QStringList{"p2", "p3"}));
    }
};

// Q_OBJECT is used inside a .cpp, so the .moc include has to follow the class definition; it
// supplies the meta-object through which Qt Test finds the private slots.
QUOVEN_TEST(SignatureRecordsTest)
#include "SignatureRecordsTest.moc"
