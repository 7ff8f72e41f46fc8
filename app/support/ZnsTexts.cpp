/*
 * Turns the codes of messages and wallet entries into display texts in the active language. Each
 * function compares the code exactly, case included, and ends in a fallback, so a code that is not
 * listed still gets a text. znsReasonCell builds on znsReasonText and adds the error code.
 */
#include "support/ZnsTexts.h"

#include "support/ZnsUsage.h"

namespace quoven {

QString znsMessageTypeText(const QString &type, const AppLocalizations &texts)
{
    if (type == u"DA_NHAN_DON")
        return pickText(texts, QStringLiteral("Xác nhận đơn"), QStringLiteral("Order confirmation"));
    if (type == u"MON_SAN_SANG")
        return pickText(texts, QStringLiteral("Món đã sẵn sàng"), QStringLiteral("Food ready"));
    // An unlisted type shows a dash, unlike the other functions, whose fallback is a worded text.
    return QStringLiteral("—");
}

QString znsStatusText(const QString &status, const AppLocalizations &texts)
{
    if (status == u"SENT")
        return pickText(texts, QStringLiteral("Đã gửi"), QStringLiteral("Sent"));
    if (status == u"PENDING")
        return pickText(texts, QStringLiteral("Đang chờ"), QStringLiteral("Pending"));
    if (status == u"FAILED")
        return pickText(texts, QStringLiteral("Thất bại"), QStringLiteral("Failed"));
    return pickText(texts, QStringLiteral("Bỏ qua"), QStringLiteral("Skipped"));
}

std::optional<QString> znsReasonText(const QString &reason, const AppLocalizations &texts)
{
    struct Reason
    {
        const char16_t *code;
        const char16_t *vi;
        const char16_t *en;
    };
    // A new reason code needs only a new row here; until it has one, it shows as "Other reason".
    static constexpr Reason reasons[] = {
        {u"GIO_CAM", u"Ngoài khung 7h–22h", u"Outside 7am to 10pm"},
        {u"QUA_HAN", u"Quá hạn gửi", u"Too late to send"},
        {u"DON_DA_HUY", u"Đơn đã huỷ", u"Order cancelled"},
        {u"DON_KHONG_CON", u"Đơn không còn", u"Order no longer exists"},
        {u"SDT_KHONG_HOP_LE", u"Số điện thoại không hợp lệ", u"Invalid phone number"},
        {u"NGUOI_NHAN", u"Zalo không gửi được tới số này", u"Zalo could not deliver to this number"},
        {u"HAN_MUC", u"Hết hạn mức gửi trong ngày", u"Daily sending limit reached"},
        {u"DU_LIEU", u"Lỗi dữ liệu tin", u"Message data error"},
        {u"HET_LAN_THU", u"Hết lượt thử lại", u"Out of retries"},
        {u"HET_TIEN", u"Ví tin Zalo đã hết", u"Zalo message wallet is empty"},
    };
    // Tested before the search, because "" matches no row and would otherwise come out as "Other
    // reason".
    if (reason.isEmpty())
        return std::nullopt;
    for (const Reason &r : reasons) {
        if (reason == QStringView(r.code))
            return pickText(texts, QString::fromUtf16(r.vi), QString::fromUtf16(r.en));
    }
    return pickText(texts, QStringLiteral("Lý do khác"), QStringLiteral("Other reason"));
}

QString znsReasonCell(const ZnsMessageRecord &message, const AppLocalizations &texts)
{
    const std::optional<QString> reason = znsReasonText(message.reason, texts);
    // Without a reason the error code is left out too, even when it is set.
    if (!reason)
        return QStringLiteral("—");
    // Tests whether a code is present, not its value, so a code of 0 is still shown.
    if (!message.errorCode)
        return *reason;
    // HAN_MUC with code 5 gives "Daily sending limit reached · code 5" in English. The arg call
    // applies only to the code part, so the reason text is never searched for placeholders.
    return *reason + QStringLiteral(" · ")
           + pickText(texts, QStringLiteral("mã %1"), QStringLiteral("code %1")).arg(*message.errorCode);
}

QString znsWalletEntryTypeText(const QString &type, const AppLocalizations &texts)
{
    if (type == u"NAP")
        return pickText(texts, QStringLiteral("Nạp ví"), QStringLiteral("Top-up"));
    if (type == u"TRU")
        return pickText(texts, QStringLiteral("Trừ phí tin"), QStringLiteral("Message fee"));
    if (type == u"HOAN")
        return pickText(texts, QStringLiteral("Hoàn phí tin"), QStringLiteral("Message refund"));
    return pickText(texts, QStringLiteral("Điều chỉnh"), QStringLiteral("Adjustment"));
}

}  // namespace quoven
