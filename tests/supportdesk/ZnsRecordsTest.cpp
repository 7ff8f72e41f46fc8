/*
 * Feeds JSON literals to the wallet, usage, settings and top-up readers, and plain values to the
 * functions that derive texts, chip tones, countdowns and layouts. The wallet rows take the full
 * path, where replyOf builds an answer, znsfields::replyObject takes its object and fromJson fills
 * the record; the other readers get a parsed object directly. One split runs through the reading
 * tests: a single number, flag or time of the wrong type falls back to 0, false or none, while a
 * wrong-typed text or list raises RecordParseFailure and loses the whole record.
 */
#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "support/ZnsFields.h"
#include "support/ZnsSettings.h"
#include "support/ZnsTexts.h"
#include "support/ZnsUsage.h"
#include "support/ZnsWallet.h"
#include "support/ui/ZnsCardParts.h"
#include "support/ui/ZnsMessageLog.h"
#include "ui/Format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace quoven;

namespace {

// Text that does not parse gives an empty object and no failure, so a slip in a literal shows up
// as default values in the record.
QJsonObject parseObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Builds a successful answer by hand. The raw body is always kept, but json is set only when the
// body parses. An empty and an unreadable body therefore both leave json at its default and differ
// only in body, and the rows below expect different results for them.
ApiReply replyOf(const QByteArray &body)
{
    ApiReply reply;
    reply.status = 200;
    reply.body = body;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // An empty body is a parse error for QJsonDocument, so it leaves json unset as well.
    if (error.error == QJsonParseError::NoError)
        reply.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    return reply;
}

AppLocalizations vi()
{
    return AppLocalizationsVi();
}
AppLocalizations en()
{
    return AppLocalizationsEn();
}

}  // namespace

// The Zalo message records, their codes' texts and the small rules the
// cards use, without widgets.
class ZnsRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readersFollowTheirKindRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Where this is false the test stops after checking the refusal, and the remaining columns
        // are mere fillers.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("low");
        QTest::addColumn<QList<qint64>>("amounts");

        // The fraction is dropped, neither rounded nor floored: 1999.9 gives 1999, and -20.5 gives
        // -20 where flooring would give -21.
        QTest::newRow("numbers cut toward zero") << QByteArray(R"({"balance": 1999.9, "topup_amounts": [50000.7, -20.5]})")
                                                 << true << qint64(1999) << false << QList<qint64>{50000, -20};
        QTest::newRow("negative cut toward zero") << QByteArray(R"({"balance": -12.9})") << true << qint64(-12) << false
                                                  << QList<qint64>{};
        // Digits in a text are not converted. The balance falls back to 0 and the record stays
        // readable.
        QTest::newRow("a number as text reads 0") << QByteArray(R"({"balance": "12000"})") << true << qint64(0) << false
                                                  << QList<qint64>{};
        QTest::newRow("true is true") << QByteArray(R"({"low": true})") << true << qint64(0) << true << QList<qint64>{};
        QTest::newRow("text true is false") << QByteArray(R"({"low": "true"})") << true << qint64(0) << false
                                            << QList<qint64>{};
        // Only a JSON true sets the flag; neither the number 1 nor the text "true" does.
        QTest::newRow("1 is false") << QByteArray(R"({"low": 1})") << true << qint64(0) << false << QList<qint64>{};
        // A null list counts as an empty one, unlike a null inside the list, which fails two rows
        // further down.
        QTest::newRow("null amounts are none") << QByteArray(R"({"topup_amounts": null})") << true << qint64(0) << false
                                               << QList<qint64>{};
        // There is no fallback for list elements: one bad amount fails the record even though its
        // neighbour is good.
        QTest::newRow("an amount as text fails") << QByteArray(R"({"topup_amounts": [50000, "100000"]})") << false
                                                 << qint64(0) << false << QList<qint64>{};
        QTest::newRow("a null amount fails") << QByteArray(R"({"topup_amounts": [null]})") << false << qint64(0) << false
                                             << QList<qint64>{};
        QTest::newRow("amounts not a list fail") << QByteArray(R"({"topup_amounts": 50000})") << false << qint64(0)
                                                 << false << QList<qint64>{};
        QTest::newRow("recent not a list fails") << QByteArray(R"({"recent": {}})") << false << qint64(0) << false
                                                 << QList<qint64>{};
        QTest::newRow("an entry not an object fails") << QByteArray(R"({"recent": [1]})") << false << qint64(0) << false
                                                      << QList<qint64>{};
        // A wrong type deep inside one entry is enough to lose the whole wallet, not just that
        // entry.
        QTest::newRow("a wrong-typed entry text fails") << QByteArray(R"({"recent": [{"note": 5}]})") << false
                                                        << qint64(0) << false << QList<qint64>{};
        // An answer without a body is read like an empty object. A body that holds a list or plain
        // text is refused.
        QTest::newRow("no body gives defaults") << QByteArray() << true << qint64(0) << false << QList<qint64>{};
        QTest::newRow("a list body fails") << QByteArray("[]") << false << qint64(0) << false << QList<qint64>{};
        QTest::newRow("a text body fails") << QByteArray("not json") << false << qint64(0) << false << QList<qint64>{};
    }
    void readersFollowTheirKindRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(qint64, balance);
        QFETCH(bool, low);
        QFETCH(QList<qint64>, amounts);
        std::optional<ZnsWallet> wallet;
        try {
            // Both steps share one try, so a row need not care whether the body or one of its
            // fields was refused. Only RecordParseFailure counts as a refusal; other exceptions
            // are not caught here.
            wallet = ZnsWallet::fromJson(znsfields::replyObject(replyOf(json), "test"));
        } catch (const RecordParseFailure &) {
        }
        // The wallet stays unset when reading failed, which turns the exception into a value the
        // row can compare.
        QCOMPARE(wallet.has_value(), readable);
        if (!wallet)
            return;
        QCOMPARE(wallet->balance, balance);
        QCOMPARE(wallet->low, low);
        QCOMPARE(wallet->topupAmounts, amounts);
    }

    void usageAndSettingsReadTheirFields()
    {
        // Good and wrong-typed values are mixed in one answer, so the checks also show that a bad
        // number or flag leaves the fields around it alone.
        const ZnsUsageMonth usage = ZnsUsageMonth::fromJson(parseObject(R"({
            "month": "2025-03", "sent": 3.7, "skipped": 1, "failed": "2", "pending": true, "fee_total": 900,
            "recent": [{"type": "DA_NHAN_DON", "order_number": 1201.9, "status": "SENT", "reason": null,
                        "error_code": "12", "fee": 300, "created_at": "2025-03-04T09:05:00+07:00",
                        "sent_at": 17}]})"));
        // The same cut as in the wallet: 3.7 becomes 3. The text "2" and the value true are no
        // numbers and read as 0.
        QCOMPARE(usage.sent, qint64(3));
        QCOMPARE(usage.failed, qint64(0));
        QCOMPARE(usage.pending, qint64(0));
        QCOMPARE(usage.recent.size(), 1);
        const ZnsMessageRecord &m = usage.recent.first();
        // For an optional number the fallback is none and not 0, so a missing error code stays
        // distinct from a code of 0. A proper number is still cut: 1201.9 gives 1201.
        QCOMPARE(m.orderNumber, std::optional<qint64>(1201));
        QCOMPARE(m.errorCode, std::nullopt);  // a text is not an error number
        QCOMPARE(m.reason, QString());
        // 09:05 at +07:00 is 02:05 UTC. QDateTime compares moments, so the result does not depend
        // on the zone the record keeps.
        QCOMPARE(m.createdAt, std::optional<QDateTime>(QDateTime(QDate(2025, 3, 4), QTime(2, 5), Qt::UTC)));
        QCOMPARE(m.sentAt, std::nullopt);  // a number is not a time

        // Texts and lists have no fallback: a number for the month, a text for the list and a
        // number for a name each raise.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ZnsUsageMonth::fromJson(parseObject(R"({"month": 202503})")));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ZnsUsageMonth::fromJson(parseObject(R"({"recent": "none"})")));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ZnsSettings::fromJson(parseObject(R"({"updated_by_name": 1})")));

        // An empty object must give the same record as a default one, so a settings answer with no
        // fields is not an error.
        const ZnsSettings none = ZnsSettings::fromJson({});
        QCOMPARE(none, ZnsSettings{});
        // Neither "yes" nor 1 turns a flag on, 300.5 is cut to 300, and an unreadable time gives
        // none where other wrong texts would raise.
        const ZnsSettings s = ZnsSettings::fromJson(parseObject(
            R"({"order_received_enabled": true, "platform_ready": "yes", "pickup_at_counter": 1, "unit_fee": 300.5,
                "updated_at": "not a time"})"));
        QVERIFY(s.orderReceivedEnabled);
        QVERIFY(!s.platformReady);
        QVERIFY(!s.pickupAtCounter);
        QCOMPARE(s.unitFee, qint64(300));
        QCOMPARE(s.updatedAt, std::nullopt);

        const ZnsTopUp topUp = ZnsTopUp::fromJson(parseObject(R"({"id": "t-1", "amount": 50000, "status": "EXPIRED"})"));
        // An expired top-up is closed without having been paid, so code that sees isClosed must
        // still ask isPaid before treating the money as received.
        QVERIFY(topUp.isClosed());
        QVERIFY(!topUp.isPaid());
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, ZnsTopUp::fromJson(parseObject(R"({"qr_code": ["x"]})")));
    }

    void monthKeyAndNavigation_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("previous");
        QTest::addColumn<QDate>("next");
        // The neighbours are given as first days whatever day goes in: 17 March leads to 1
        // February and 1 April.
        QTest::newRow("March") << QDate(2025, 3, 17) << QStringLiteral("2025-03") << QDate(2025, 2, 1) << QDate(2025, 4, 1);
        QTest::newRow("January goes back a year") << QDate(2025, 1, 1) << QStringLiteral("2025-01") << QDate(2024, 12, 1)
                                                  << QDate(2025, 2, 1);
        // Starts from the 31st, a day November does not have. Because the result is a first day,
        // the missing date cannot shift it.
        QTest::newRow("December goes on a year") << QDate(2024, 12, 31) << QStringLiteral("2024-12") << QDate(2024, 11, 1)
                                                 << QDate(2025, 1, 1);
        // The year is padded to four digits, so 987 gives 0987-06 and keys keep one length.
        QTest::newRow("a short year") << QDate(987, 6, 1) << QStringLiteral("0987-06") << QDate(987, 5, 1)
                                      << QDate(987, 7, 1);
    }
    void monthKeyAndNavigation()
    {
        QFETCH(QDate, month);
        QFETCH(QString, key);
        QFETCH(QDate, previous);
        QFETCH(QDate, next);
        QCOMPARE(znsMonthKey(month), key);
        QCOMPARE(znsPreviousMonth(month), previous);
        QCOMPARE(znsNextMonth(month), next);
    }

    void codeTexts_data()
    {
        // Picks the function the row is about; the code is then tried in both languages.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("type confirmation") << "type" << "DA_NHAN_DON" << "Xác nhận đơn" << "Order confirmation";
        QTest::newRow("type ready") << "type" << "MON_SAN_SANG" << "Món đã sẵn sàng" << "Food ready";
        // Codes that are not known end differently by kind: a type becomes a dash, a status reads
        // as skipped, and a reason as other reason. A new code from the server therefore always
        // shows something, but not the same thing.
        QTest::newRow("type unknown") << "type" << "KHAC" << "—" << "—";
        QTest::newRow("status sent") << "status" << "SENT" << "Đã gửi" << "Sent";
        QTest::newRow("status pending") << "status" << "PENDING" << "Đang chờ" << "Pending";
        QTest::newRow("status failed") << "status" << "FAILED" << "Thất bại" << "Failed";
        QTest::newRow("status unknown skipped") << "status" << "QUEUED" << "Bỏ qua" << "Skipped";
        // An empty code means no reason was given, which is kept apart from a reason that is not
        // known.
        QTest::newRow("reason none") << "reason" << "" << "" << "";
        QTest::newRow("reason hours") << "reason" << "GIO_CAM" << "Ngoài khung 7h–22h" << "Outside 7am to 10pm";
        QTest::newRow("reason wallet") << "reason" << "HET_TIEN" << "Ví tin Zalo đã hết" << "Zalo message wallet is empty";
        QTest::newRow("reason phone") << "reason" << "SDT_KHONG_HOP_LE" << "Số điện thoại không hợp lệ"
                                      << "Invalid phone number";
        QTest::newRow("reason unknown") << "reason" << "MOI" << "Lý do khác" << "Other reason";
        QTest::newRow("entry top-up") << "entry" << "NAP" << "Nạp ví" << "Top-up";
        QTest::newRow("entry fee") << "entry" << "TRU" << "Trừ phí tin" << "Message fee";
        QTest::newRow("entry refund") << "entry" << "HOAN" << "Hoàn phí tin" << "Message refund";
        QTest::newRow("entry other") << "entry" << "DIEU_CHINH" << "Điều chỉnh" << "Adjustment";
    }
    void codeTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // The fetched columns vi and en hide the functions of the same names, so those need the
        // leading colons. Each pair joins one language's texts with the wording expected in it.
        for (const auto &[texts, expected] : {std::pair{::vi(), vi}, std::pair{::en(), en}}) {
            QString shown;
            if (kind == u"type")
                shown = znsMessageTypeText(code, texts);
            else if (kind == u"status")
                shown = znsStatusText(code, texts);
            else if (kind == u"reason")
                shown = znsReasonText(code, texts).value_or(QString());
            else
                shown = znsWalletEntryTypeText(code, texts);
            QCOMPARE(shown, expected);
        }
        // The loop turned a missing reason into empty text, so it cannot tell the two apart. Here
        // an empty code must give no value at all, and any other code in the table must give one.
        if (kind == u"reason")
            QCOMPARE(znsReasonText(code, ::vi()).has_value(), !code.isEmpty());
    }

    void reasonCellAndChipTone_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<qint64>("errorCode");  // 0: none
        QTest::addColumn<QString>("cell");
        QTest::addColumn<ChipTone>("tone");
        // The error code is shown only beside a reason: with none the cell is a bare dash,
        // although the record carries code 12.
        QTest::newRow("no reason, a code") << "FAILED" << "" << qint64(12) << "—" << ChipTone::destructive;
        QTest::newRow("reason with code") << "FAILED" << "GIO_CAM" << qint64(12)
                                          << "Ngoài khung 7h–22h · mã 12" << ChipTone::destructive;
        QTest::newRow("reason, no code") << "SKIPPED" << "QUA_HAN" << qint64(0) << "Quá hạn gửi"
                                         << ChipTone::neutral;
        // A negative code is still a code and keeps its sign. The tone follows the status alone,
        // so SENT stays a success even with a reason present.
        QTest::newRow("unknown reason") << "SENT" << "XYZ" << qint64(-3) << "Lý do khác · mã -3"
                                        << ChipTone::success;
        QTest::newRow("pending") << "PENDING" << "" << qint64(0) << "—" << ChipTone::info;
    }
    void reasonCellAndChipTone()
    {
        QFETCH(QString, status);
        QFETCH(QString, reason);
        QFETCH(qint64, errorCode);
        QFETCH(QString, cell);
        QFETCH(ChipTone, tone);
        ZnsMessageRecord m;
        m.status = status;
        m.reason = reason;
        // The column's 0 leaves the field unset, so these rows cannot stand for a record whose
        // code really is 0.
        if (errorCode != 0)
            m.errorCode = errorCode;
        QCOMPARE(znsReasonCell(m, vi()), cell);
        QCOMPARE(znsStatusTone(status), tone);
    }

    void countdown_data()
    {
        QTest::addColumn<bool>("hasExpiry");
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("text");
        // A top-up without an expiry shows a dash, so it cannot be mistaken for one that has run
        // out.
        QTest::newRow("no expiry") << false << qint64(0) << "—";
        // Time already past does not count below zero: 5 s after the expiry the text is still
        // 0:00.
        QTest::newRow("passed") << true << qint64(-5) << "0:00";
        QTest::newRow("now") << true << qint64(0) << "0:00";
        QTest::newRow("2:05") << true << qint64(125) << "2:05";
        QTest::newRow("seconds only") << true << qint64(9) << "0:09";
        QTest::newRow("fifteen minutes") << true << qint64(900) << "15:00";
        // There is no hour part, so the minutes simply run on: 3725 s is 62 * 60 + 5, shown as
        // 62:05. Seconds always take two digits, as in 0:09.
        QTest::newRow("minutes past an hour") << true << qint64(3725) << "62:05";
    }
    void countdown()
    {
        QFETCH(bool, hasExpiry);
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
        ZnsTopUp topUp;
        if (hasExpiry)
            topUp.expiresAt = now.addSecs(secondsLeft);
        QCOMPARE(znsTopUpCountdown(topUp, now), text);
        // Going back 400 ms leaves 125.4 s in the 2:05 row and 0.4 s in the row that expires now.
        // Rounding up would show 2:06 and 0:01.
        QCOMPARE(znsTopUpCountdown(topUp, now.addMSecs(-400)), text);  // part seconds do not count
    }

    void httpsUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("https");
        QTest::newRow("https with host") << "https://pay.quoven.example/checkout/1" << true;
        // The scheme is compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://pay.quoven.example" << true;
        QTest::newRow("http") << "http://pay.quoven.example" << false;
        // The right scheme is not enough: three slashes leave the host empty, and the address is
        // refused.
        QTest::newRow("https without host") << "https:///checkout" << false;
        QTest::newRow("https only") << "https:" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // A space cannot stand in a host name, so the address is invalid despite its scheme.
        QTest::newRow("not an address") << "https://bad host/" << false;
    }
    void httpsUrl()
    {
        QFETCH(QString, address);
        QFETCH(bool, https);
        QCOMPARE(isHttpsUrl(address), https);
    }

    void signedMoney_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        // The expected texts come from formatMoney, so these rows fix only the sign and stay true
        // if the money format changes. Zero gets no sign.
        QTest::newRow("zero without sign") << qint64(0) << formatMoney(qint64(0));
        QTest::newRow("one gets plus") << qint64(1) << QStringLiteral("+") + formatMoney(qint64(1));
        QTest::newRow("credit") << qint64(20000) << QStringLiteral("+") + formatMoney(qint64(20000));
        // The minus is already part of what formatMoney returns, so nothing may be put in front of
        // it.
        QTest::newRow("debit keeps minus") << qint64(-500) << formatMoney(qint64(-500));
    }
    void signedMoney()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(formatSignedMoney(amount), text);
    }

    void switchRules_data()
    {
        QTest::addColumn<bool>("pickupAtCounter");
        QTest::addColumn<bool>("onSiteOn");
        QTest::addColumn<int>("pending");  // 0 none, 1 remote to on, 2 on-site to off
        QTest::addColumn<bool>("remoteValue");
        QTest::addColumn<bool>("remoteEnabled");
        QTest::addColumn<bool>("onSiteValue");
        QTest::addColumn<bool>("onSiteEnabled");
        // With pickup at the counter both switches can be used.
        QTest::newRow("counter, nothing pending") << true << false << 0 << false << true << false << true;
        // With table service the on-site switch can be turned off while it is on, as in the next
        // row, but not on again. Going off is a one-way step there.
        QTest::newRow("table service, off: locked") << false << false << 0 << false << true << false << false;
        QTest::newRow("table service, on: can go off") << false << true << 0 << false << true << true << true;
        // A pending change shows the value asked for before it is saved: the stored remote setting
        // is off, yet the switch reads on. Both switches are locked meanwhile, so a second change
        // cannot start while the first is under way.
        QTest::newRow("remote pending") << true << false << 1 << true << false
                                        << false << false;
        // The same in the other direction: the stored on-site setting is on and the switch already
        // reads off.
        QTest::newRow("on-site pending") << true << true << 2 << false
                                         << false << false << false;
    }
    void switchRules()
    {
        QFETCH(bool, pickupAtCounter);
        QFETCH(bool, onSiteOn);
        QFETCH(int, pending);
        QFETCH(bool, remoteValue);
        QFETCH(bool, remoteEnabled);
        QFETCH(bool, onSiteValue);
        QFETCH(bool, onSiteEnabled);
        // The setting behind the remote switch keeps its default, which is why rows without a
        // remote change expect that switch to read off.
        ZnsSettings s;
        s.pickupAtCounter = pickupAtCounter;
        s.onSiteReadyEnabled = onSiteOn;
        // Stays empty when the row has nothing pending, and the switches then show the stored
        // settings.
        std::optional<ZnsPendingChange> change;
        if (pending == 1)
            change = ZnsPendingChange{true, ZnsSwitch::remote};
        else if (pending == 2)
            change = ZnsPendingChange{false, ZnsSwitch::onSite};
        QCOMPARE(znsSwitchValue(s, ZnsSwitch::remote, change), remoteValue);
        QCOMPARE(znsSwitchEnabled(s, ZnsSwitch::remote, change), remoteEnabled);
        QCOMPARE(znsSwitchValue(s, ZnsSwitch::onSite, change), onSiteValue);
        QCOMPARE(znsSwitchEnabled(s, ZnsSwitch::onSite, change), onSiteEnabled);
    }

    void logLayoutBreakpoints_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<ZnsLogLayout>("layout");
        QTest::addColumn<int>("tiles");
        // A breakpoint belongs to the wider layout: 760 and 520 still get it, a tenth less does
        // not. Widths are compared with their fraction, so 759.9 is not rounded up to 760.
        QTest::newRow("760 full") << 760.0 << ZnsLogLayout::day << 5;
        QTest::newRow("759.9 compact") << 759.9 << ZnsLogLayout::vua << 3;
        QTest::newRow("520 compact") << 520.0 << ZnsLogLayout::vua << 3;
        QTest::newRow("519.9 cards") << 519.9 << ZnsLogLayout::the << 2;
        // A width of zero gets the narrowest layout, so there is always one to draw with.
        QTest::newRow("0 cards") << 0.0 << ZnsLogLayout::the << 2;
    }
    void logLayoutBreakpoints()
    {
        QFETCH(double, width);
        QFETCH(ZnsLogLayout, layout);
        QFETCH(int, tiles);
        QCOMPARE(znsLogLayoutFor(width), layout);
        // The tile count is asked of the layout and not of the width, so the two cannot disagree
        // near a breakpoint.
        QCOMPARE(znsTilesPerLine(layout), tiles);
    }
};

QUOVEN_TEST(ZnsRecordsTest)
#include "ZnsRecordsTest.moc"
