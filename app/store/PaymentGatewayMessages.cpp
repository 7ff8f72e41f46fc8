/*
 * Puts the outcomes of the payment gateway's set-up into sentences in the user's language: the
 * test of the keys, what stands in the way of registering the webhook, and why a registration
 * failed. No function here sends a request or keeps state. webhookErrorMessage draws on the two
 * functions above it, so an obstacle reads the same whether it was found beforehand or reported by
 * the server.
 */
#include "store/PaymentGatewayMessages.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/texts/AppTexts.h"

namespace quoven {

PaymentGatewayTestMessage paymentGatewayTestMessage(const PaymentGatewayTestResult &result,
                                                    const AppLocalizations &texts)
{
    if (!result.ok) {
        // Only "REJECTED" blames the keys. Any other reason, an empty one included, gets the
        // milder text below, so an outage does not make the owner replace keys that work.
        if (result.reason == u"REJECTED") {
            return {false, pickText(texts,
                                    QStringLiteral("PayOS từ chối bộ khoá này. Hãy kiểm lại cả ba khoá có đúng của "
                                                   "tài khoản quán không."),
                                    QStringLiteral("PayOS rejected these keys. Check that all three belong to this "
                                                   "store's account."))};
        }
        return {false, pickText(texts,
                                QStringLiteral("Chưa kết nối được tới PayOS. Khoá có thể vẫn đúng — hãy thử lại sau "
                                               "ít phút."),
                                QStringLiteral("Could not reach PayOS. The keys may still be correct — try again in a "
                                               "few minutes."))};
    }
    QString text = pickText(texts, QStringLiteral("Đã kết nối: "), QStringLiteral("Connected: ")) + result.accountName
                   + QStringLiteral(" · ") + result.accountNumber;
    // The test still counts as passed when its link could not be cancelled, because the keys did
    // work; the warning is added as a second line under the account's name and number.
    if (!result.testLinkCancelled) {
        text += u'\n'
                + pickText(texts, QStringLiteral("Link thử 2.000đ chưa huỷ được — đừng quét mã thử."),
                           QStringLiteral("The 2,000đ test link could not be cancelled — do not scan the test code."));
    }
    return {true, text};
}

QString webhookNoPublicAddressText(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Máy chủ chưa cấu hình địa chỉ công khai cho webhook — vui lòng báo bộ phận kỹ "
                                   "thuật (Yelmar)."),
                    QStringLiteral("The server has no public address configured for webhooks — please contact "
                                   "technical support (Yelmar)."));
}

// An empty result means there is no line to show for this value. The switch names each case
// without a default, so a compiler that checks enum switches can point out a value added later.
std::optional<QString> webhookBlockerLine(WebhookChan blocker, const AppLocalizations &texts)
{
    switch (blocker) {
    case WebhookChan::chuaLuuKhoa:
        return pickText(texts, QStringLiteral("Lưu khoá payOS trước rồi mới đăng ký webhook."),
                        QStringLiteral("Save your payOS keys first, then register the webhook."));
    case WebhookChan::congDangTat:
        return pickText(texts, QStringLiteral("Cổng thanh toán đang tắt — bật lại rồi mới đăng ký webhook."),
                        QStringLiteral("The payment gateway is turned off — turn it on, then register the webhook."));
    case WebhookChan::khong:
    case WebhookChan::mayChuChuaCoGoc:
        break;
    }
    return std::nullopt;
}

QString webhookErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts)
{
    // Stays empty when the error is not an HttpFailure. An empty optional equals none of the codes
    // below, so such an error runs through to the general text at the end.
    std::optional<QString> code;
    try {
        // std::rethrow_exception must not be given a null pointer, hence the check. Rethrowing is
        // the way to find out the type of the stored exception.
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        code = apiErrorCode(failure.json);
    } catch (...) {
    }
    const QString host = paymentGatewayDashboardHost;
    if (code == u"WEBHOOK_BASE_NOT_CONFIGURED")
        return webhookNoPublicAddressText(texts);
    if (code == u"PAYOS_WEBHOOK_REJECTED") {
        return pickText(texts,
                        QStringLiteral("payOS từ chối đăng ký. Bấm “Kiểm tra kết nối” để soát lại ba khoá, và xem kênh "
                                       "trên ")
                            + host + QStringLiteral(" có đang hoạt động không."),
                        QStringLiteral("payOS refused the registration. Press “Test connection” to re-check the three "
                                       "keys, and check on ")
                            + host + QStringLiteral(" that the channel is active."));
    }
    if (code == u"PAYOS_UNREACHABLE") {
        return pickText(texts, QStringLiteral("Chưa kết nối được tới payOS. Vui lòng thử lại sau ít phút."),
                        QStringLiteral("Could not reach payOS. Please try again in a few minutes."));
    }
    // The dereference here and in the next case relies on webhookBlockerLine having a text for
    // both values; moving either one to the cases that return nothing would break it.
    if (code == u"PAYMENT_GATEWAY_DISABLED")
        return *webhookBlockerLine(WebhookChan::congDangTat, texts);
    if (code == u"PAYMENT_GATEWAY_NOT_CONFIGURED")
        return *webhookBlockerLine(WebhookChan::chuaLuuKhoa, texts);
    // The whole error is passed on, not just its code, so failures without a code and codes not
    // listed above still get a sentence that fits their kind.
    return friendlyError(error, texts);
}

}  // namespace quoven
