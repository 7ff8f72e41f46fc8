/*
 * Feeds JSON literals and hand-filled structs to the payment gateway's parsers, state classifiers
 * and message builders, and compares the outcome with exact values and sentences. Parsing comes
 * first: defaults, a full record, nulls and wrong types are checked before the functions that take
 * a parsed record. Tests with a companion ending in _data are table-driven: Qt Test calls the
 * companion to build the rows, then runs the test once per row, where QFETCH picks up columns by
 * name. The tests share no state, since each builds its own records and failures, so their order
 * does not matter.
 */
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "store/PaymentGatewayMessages.h"
#include "store/PaymentGatewayState.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// Text that is not valid JSON gives a null document, and its object() is empty rather than an
// error. A typo in a literal would therefore look like an empty reply from the server, so keep the
// literals well formed.
QJsonObject objectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Builds the failure without throwing it, because webhookErrorMessage and friendlyError take an
// exception_ptr. The body is stored both raw and parsed so that the two fields agree, as they
// describe one reply. A body that is not a JSON object leaves json empty.
std::exception_ptr httpFailureWith(int status, const QByteArray &body)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.body = body;
    failure.json = QJsonDocument::fromJson(body).object();
    return std::make_exception_ptr(failure);
}

}  // namespace

// The gateway's records as the server sends them, the card's face and the
// webhook blocker derived from them, and the sentences of the test and of a
// refused webhook registration.
class PaymentGatewayRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The comparison with a default-constructed state would still hold if a default changed on
    // both sides, so the flags and optionals are also pinned one by one. Note that
    // secureStorageReady starts as true, unlike configured and enabled.
    void emptyObjectGivesTheDefaults()
    {
        const PaymentGatewayState state = PaymentGatewayState::fromJson({});
        QCOMPARE(state, PaymentGatewayState{});
        QVERIFY(!state.configured);
        QVERIFY(!state.enabled);
        QVERIFY(state.secureStorageReady);
        QVERIFY(!state.updatedAt);
        QVERIFY(!state.webhookLastResult);
        QCOMPARE(PaymentGatewayTestResult::fromJson({}), PaymentGatewayTestResult{});
    }

    void fullStateIsRead()
    {
        // The three flags are all set to the opposite of their defaults, so a key that was not
        // read would show up as a failure in the next check.
        const PaymentGatewayState state = PaymentGatewayState::fromJson(objectOf("{ \"da_cau_hinh\": true, \"bat\": true, \"may_chu_san_sang\": false, \"client_id_duoi4\": \"48d2\", \"cap_nhat_boi_ten\": \"Chủ Quán\", \"cap_nhat_luc\": \"2026-12-13T09:30:00+07:00\", \"webhook_url\": \"https://api.example/payos/webhook/s1\", \"webhook_lan_cuoi\": \"2026-12-16T02:15:00Z\", \"webhook_lan_cuoi_ket_qua\": \"OK\"}"));
        QVERIFY(state.configured && state.enabled && !state.secureStorageReady);
        QCOMPARE(state.clientIdLast4, QStringLiteral("48d2"));
        QCOMPARE(state.updatedByName, QStringLiteral("Chủ Quán"));
        // The text carries a +07:00 offset, so 09:30 local time becomes 02:30 UTC on the same day.
        // An offset that was dropped during parsing would fail here.
        QCOMPARE(state.updatedAt->toUTC(), QDateTime(QDate(2026, 12, 13), QTime(2, 30), Qt::UTC));
        QCOMPARE(state.webhookUrl, QStringLiteral("https://api.example/payos/webhook/s1"));
        QCOMPARE(state.webhookLastAt->toUTC(), QDateTime(QDate(2026, 12, 16), QTime(2, 15), Qt::UTC));
        // The expected text is wrapped in std::optional so that both sides of QCOMPARE have the
        // same type, and a missing result would differ from a present one.
        QCOMPARE(state.webhookLastResult, std::optional<QString>(QStringLiteral("OK")));
    }

    // Null counts as absent, so may_chu_san_sang: null yields true, its default, and not false. A
    // time that is text but cannot be parsed, such as "hôm qua", is dropped quietly as well; a
    // time of another JSON type is an error, as wrongTypeFailsTheRead shows.
    void nullsAndUnparsableTimesGiveDefaults()
    {
        const PaymentGatewayState state = PaymentGatewayState::fromJson(objectOf("{ \"da_cau_hinh\": null, \"may_chu_san_sang\": null, \"client_id_duoi4\": null, \"cap_nhat_luc\": \"hôm qua\", \"webhook_lan_cuoi\": \"\", \"webhook_lan_cuoi_ket_qua\": null}"));
        QCOMPARE(state, PaymentGatewayState{});
    }

    void wrongTypeFailsTheRead_data()
    {
        // Row values must match the declared column type exactly. A bare char literal streamed
        // into a row becomes a QString, which is why the JSON is wrapped in QByteArray here.
        QTest::addColumn<QByteArray>("json");
        // Selects the parser for the row: true reads a PaymentGatewayTestResult, false a
        // PaymentGatewayState.
        QTest::addColumn<bool>("testResult");
        QTest::newRow("configured as text") << QByteArray("{\"da_cau_hinh\": \"true\"}") << false;
        QTest::newRow("enabled as a number") << QByteArray("{\"bat\": 1}") << false;
        QTest::newRow("last four as a number") << QByteArray("{\"client_id_duoi4\": 4812}") << false;
        QTest::newRow("time as a number") << QByteArray("{\"webhook_lan_cuoi\": 1765851300}") << false;
        QTest::newRow("result as an object") << QByteArray("{\"webhook_lan_cuoi_ket_qua\": {}}") << false;
        QTest::newRow("test ok as text") << QByteArray("{\"ok\": \"yes\"}") << true;
        // The ok flag is valid in this row, so the exception can come from nothing but the numeric
        // account. Account numbers have to arrive as text, which also keeps leading zeros such as
        // those in "0071".
        QTest::newRow("test account as a number") << QByteArray("{\"ok\": true, \"so_tai_khoan\": 123}") << true;
    }
    void wrongTypeFailsTheRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, testResult);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        if (testResult)
            QVERIFY_THROWS_EXCEPTION(RecordParseFailure, PaymentGatewayTestResult::fromJson(object));
        else
            QVERIFY_THROWS_EXCEPTION(RecordParseFailure, PaymentGatewayState::fromJson(object));
    }

    // Rows give the storage, configured and enabled flags, then the address, then the two expected
    // answers. The view tests storage first, then configured, then enabled. The blocker has its
    // own order: missing address, then missing keys, then gateway turned off.
    void viewAndBlockerFollowTheFlags_data()
    {
        QTest::addColumn<bool>("storageReady");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("url");
        QTest::addColumn<PaymentGatewayView>("view");
        QTest::addColumn<WebhookChan>("blocker");
        const QString url = QStringLiteral("https://api.example/hook");
        // Storage being off decides the view even with both other flags set, yet it does not block
        // the webhook: the blocker is still khong.
        QTest::newRow("storage off wins") << false << true << true << url << PaymentGatewayView::mayChuChuaSanSang
                                          << WebhookChan::khong;
        QTest::newRow("no keys") << true << false << false << url << PaymentGatewayView::chuaCauHinhXong
                                 << WebhookChan::chuaLuuKhoa;
        // An enabled flag without saved keys must not count as on. Both answers match the previous
        // row, where the flag is false.
        QTest::newRow("no keys, enabled flag ignored") << true << false << true << url
                                                       << PaymentGatewayView::chuaCauHinhXong << WebhookChan::chuaLuuKhoa;
        QTest::newRow("on") << true << true << true << url << PaymentGatewayView::dangBat << WebhookChan::khong;
        QTest::newRow("off") << true << true << false << url << PaymentGatewayView::dangTat << WebhookChan::congDangTat;
        // Three blockers' worth of conditions meet here: no address, no keys and not enabled. The
        // address is reported, so it has to be tested before the other two.
        QTest::newRow("no address wins") << true << false << false << QString() << PaymentGatewayView::chuaCauHinhXong
                                         << WebhookChan::mayChuChuaCoGoc;
        // The view does not depend on the address: the gateway shows as dangBat while the webhook
        // is still blocked.
        QTest::newRow("no address, all set") << true << true << true << QString() << PaymentGatewayView::dangBat
                                             << WebhookChan::mayChuChuaCoGoc;
    }
    void viewAndBlockerFollowTheFlags()
    {
        QFETCH(bool, storageReady);
        QFETCH(bool, configured);
        QFETCH(bool, enabled);
        QFETCH(QString, url);
        QFETCH(PaymentGatewayView, view);
        QFETCH(WebhookChan, blocker);
        // Fields are set directly instead of going through fromJson, so a parser error cannot
        // disturb these results.
        PaymentGatewayState state;
        state.secureStorageReady = storageReady;
        state.configured = configured;
        state.enabled = enabled;
        state.webhookUrl = url;
        QCOMPARE(paymentGatewayViewOf(state), view);
        QCOMPARE(webhookChanOf(state), blocker);
    }

    // Covers both outcomes in two languages. A success names the account and adds a second line
    // unless the reply confirms that the trial link was cancelled. A failure has one sentence for
    // REJECTED and another for the rest.
    void testSentences_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok, link cancelled")
            << QByteArray("{\"ok\": true, \"da_huy_link_thu\": true, \"ten_tai_khoan\": \"QUAN MAU\", \"so_tai_khoan\": \"0071\"}")
            << false << true << QStringLiteral("Đã kết nối: QUAN MAU · 0071");
        // A missing da_huy_link_thu is treated like false, so the warning appears after a line
        // break. Staying silent here would hide a link that may still be payable.
        QTest::newRow("ok, link flag missing")
            << QByteArray("{\"ok\": true, \"ten_tai_khoan\": \"QUAN MAU\", \"so_tai_khoan\": \"0071\"}") << false << true
            << QStringLiteral("Đã kết nối: QUAN MAU · 0071\nLink thử 2.000đ chưa huỷ được — đừng quét mã thử.");
        QTest::newRow("ok, english")
            << QByteArray("{\"ok\": true, \"da_huy_link_thu\": false, \"ten_tai_khoan\": \"A\", \"so_tai_khoan\": \"1\"}") << true
            << true
            << QStringLiteral("Connected: A · 1\nThe 2,000đ test link could not be cancelled — do not scan the test code.");
        QTest::newRow("rejected") << QByteArray("{\"ok\": false, \"ly_do\": \"REJECTED\"}") << false << false
                                  << QStringLiteral("PayOS từ chối bộ khoá này. Hãy kiểm lại cả ba khoá có đúng của tài "
                                                    "khoản quán không.");
        QTest::newRow("rejected, english") << QByteArray("{\"ok\": false, \"ly_do\": \"REJECTED\"}") << true << false
                                           << QStringLiteral("PayOS rejected these keys. Check that all three belong to "
                                                             "this store's account.");
        QTest::newRow("other reason") << QByteArray("{\"ok\": false, \"ly_do\": \"TIMEOUT\"}") << false << false
                                      << QStringLiteral("Chưa kết nối được tới PayOS. Khoá có thể vẫn đúng — hãy thử lại "
                                                        "sau ít phút.");
        // An empty reply parses to the default result, which counts as a failure with no reason
        // and so takes the same general sentence as TIMEOUT.
        QTest::newRow("empty reply") << QByteArray("{}") << true << false
                                     << QStringLiteral("Could not reach PayOS. The keys may still be correct — try again "
                                                       "in a few minutes.");
    }
    void testSentences()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, english);
        QFETCH(bool, success);
        QFETCH(QString, text);
        // Both arms are spelled as AppLocalizations so that the conditional expression has a
        // single type.
        const AppLocalizations texts = english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
        const PaymentGatewayTestMessage message =
            paymentGatewayTestMessage(PaymentGatewayTestResult::fromJson(QJsonDocument::fromJson(json).object()), texts);
        QCOMPARE(message.success, success);
        QCOMPARE(message.text, text);
    }

    void webhookErrorCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        // The bare literals in these rows are stored as QString, matching the three columns
        // declared above.
        QTest::newRow("no public address")
            << "WEBHOOK_BASE_NOT_CONFIGURED"
            << "Máy chủ chưa cấu hình địa chỉ công khai cho webhook — vui lòng báo bộ phận kỹ thuật (Yelmar)."
            << "The server has no public address configured for webhooks — please contact technical support (Yelmar).";
        QTest::newRow("refused")
            << "PAYOS_WEBHOOK_REJECTED"
            << "payOS từ chối đăng ký. Bấm “Kiểm tra kết nối” để soát lại ba khoá, và xem kênh trên my.payos.vn có đang "
               "hoạt động không."
            << "payOS refused the registration. Press “Test connection” to re-check the three keys, and check on "
               "my.payos.vn that the channel is active.";
        QTest::newRow("unreachable") << "PAYOS_UNREACHABLE" << "Chưa kết nối được tới payOS. Vui lòng thử lại sau ít phút."
                                     << "Could not reach payOS. Please try again in a few minutes.";
        QTest::newRow("off") << "PAYMENT_GATEWAY_DISABLED" << "Cổng thanh toán đang tắt — bật lại rồi mới đăng ký webhook."
                             << "The payment gateway is turned off — turn it on, then register the webhook.";
        QTest::newRow("no keys") << "PAYMENT_GATEWAY_NOT_CONFIGURED" << "Lưu khoá payOS trước rồi mới đăng ký webhook."
                                 << "Save your payOS keys first, then register the webhook.";
    }
    void webhookErrorCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // Nests the code where the lookup expects it; the last row gives {"error": {"code":
        // "PAYMENT_GATEWAY_NOT_CONFIGURED"}}. The status is 409 in every row, so the code alone
        // has to select the sentence. Latin-1 loses nothing because the codes are plain ASCII.
        const std::exception_ptr failure =
            httpFailureWith(409, QByteArray("{\"error\": {\"code\": \"") + code.toLatin1() + QByteArray("\"}}"));
        QCOMPARE(webhookErrorMessage(failure, AppLocalizationsVi()), vi);
        QCOMPARE(webhookErrorMessage(failure, AppLocalizationsEn()), en);
    }

    // Covers a code without a sentence of its own and a body with no code at all.
    void otherWebhookErrorsTakeTheGeneralSentence_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("another code") << 403 << QByteArray("{\"error\": {\"code\": \"FORBIDDEN\"}}");
        QTest::newRow("no code") << 500 << QByteArray("{}");
    }
    void otherWebhookErrorsTakeTheGeneralSentence()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const std::exception_ptr failure = httpFailureWith(status, body);
        // Compares with friendlyError's own output instead of fixed text, so the general wording
        // can change without touching this test.
        QCOMPARE(webhookErrorMessage(failure, AppLocalizationsEn()), friendlyError(failure, AppLocalizationsEn()));
        // An exception that is not an HttpFailure has no body to look a code up in, and it must
        // reach the general sentence too. This part does not use the row's data.
        const std::exception_ptr other = std::make_exception_ptr(RecordParseFailure("bad"));
        QCOMPARE(webhookErrorMessage(other, AppLocalizationsVi()), friendlyError(other, AppLocalizationsVi()));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the full class definition, or its meta-object code would be missing.
QUOVEN_TEST(PaymentGatewayRecordsTest)
#include "PaymentGatewayRecordsTest.moc"
