/*
 * Gives the codes of an order their display names and chip tones. Each function compares its code
 * with a fixed set and then falls back, the label functions mostly to the code itself, so a code
 * the app has not met still shows. Labels and tones are chosen by separate functions, so a new
 * status has to be added to both. How strictly codes are matched differs: status codes must match
 * exactly, cancel reasons may be in any case, and payment methods may also have spaces around
 * them.
 */
#include "reports/OrderLabels.h"

#include <QRegularExpression>

namespace quoven {

QString orderStatusLabel(const AppLocalizations &texts, const QString &status)
{
    if (status == u"PENDING")
        return pickText(texts, QStringLiteral("Chờ nhận"), QStringLiteral("Pending"));
    if (status == u"PREPARING")
        return pickText(texts, QStringLiteral("Đang làm"), QStringLiteral("Preparing"));
    if (status == u"READY")
        return pickText(texts, QStringLiteral("Sẵn sàng"), QStringLiteral("Ready"));
    if (status == u"COMPLETED")
        return pickText(texts, QStringLiteral("Hoàn thành"), QStringLiteral("Completed"));
    if (status == u"CANCELLED")
        return pickText(texts, QStringLiteral("Đã huỷ"), QStringLiteral("Cancelled"));
    return status;
}

// PENDING has no branch of its own: it shares the warning tone with any status not named here.
// READY counts as success along with COMPLETED.
ChipTone orderStatusTone(const QString &status)
{
    if (status == u"COMPLETED" || status == u"READY")
        return ChipTone::success;
    if (status == u"CANCELLED")
        return ChipTone::destructive;
    if (status == u"PREPARING")
        return ChipTone::info;
    return ChipTone::warning;
}

QString paymentStatusLabel(const AppLocalizations &texts, const QString &paymentStatus)
{
    if (paymentStatus == u"PENDING")
        return pickText(texts, QStringLiteral("Chưa thu"), QStringLiteral("Unpaid"));
    if (paymentStatus == u"PAID")
        return pickText(texts, QStringLiteral("Đã thu"), QStringLiteral("Paid"));
    if (paymentStatus == u"REFUNDED")
        return pickText(texts, QStringLiteral("Đã hoàn tiền"), QStringLiteral("Refunded"));
    if (paymentStatus == u"FAILED")
        return pickText(texts, QStringLiteral("Thất bại"), QStringLiteral("Failed"));
    if (paymentStatus == u"CANCELLED")
        return QStringLiteral("–");
    return paymentStatus;
}

// REFUNDED, CANCELLED and unknown codes all end in the neutral tone, whereas orderStatusTone gives
// an unknown code the warning tone.
ChipTone paymentStatusTone(const QString &paymentStatus)
{
    if (paymentStatus == u"PAID")
        return ChipTone::success;
    if (paymentStatus == u"PENDING")
        return ChipTone::warning;
    if (paymentStatus == u"FAILED")
        return ChipTone::destructive;
    return ChipTone::neutral;
}

QString cancelReasonLabel(const AppLocalizations &texts, const QString &code)
{
    // The upper-case copy serves the comparisons only. "out_of_stock" finds its label, while an
    // unknown code is returned in the case it came in.
    const QString upper = code.toUpper();
    if (upper == u"OUT_OF_STOCK")
        return pickText(texts, QStringLiteral("Hết hàng"), QStringLiteral("Out of stock"));
    if (upper == u"CUSTOMER_REQUEST")
        return pickText(texts, QStringLiteral("Khách yêu cầu huỷ"), QStringLiteral("Customer request"));
    if (upper == u"WRONG_ORDER")
        return pickText(texts, QStringLiteral("Đặt nhầm"), QStringLiteral("Wrong order"));
    if (upper == u"STORE_CLOSED")
        return pickText(texts, QStringLiteral("Quán đã đóng cửa"), QStringLiteral("Store closed"));
    if (upper == u"OTHER")
        return pickText(texts, QStringLiteral("Lý do khác"), QStringLiteral("Other"));
    return code;
}

QString cancelReasonNote(const QString &reason, const QString &code)
{
    // Matches lower-case words or digits joined by at least one underscore, over the whole text.
    // "out_of_stock" is dropped, but "late" and "too late" are kept as something a person may have
    // typed. The pattern is static so that it is built once and not on each call.
    static const QRegularExpression machineToken(QStringLiteral("^[a-z0-9]+(?:_[a-z0-9]+)+$"));
    if (machineToken.match(reason).hasMatch())
        return {};
    const QString trimmedCode = code.trimmed();
    // Catches a reason that repeats the code in another form: code "OTHER" with reason " other "
    // gives an empty note. The trimming is for the comparison alone, and a reason that is kept
    // comes back with its spaces.
    if (!trimmedCode.isEmpty() && trimmedCode.compare(reason.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    return reason;
}

QString orderPlaceLabel(const AppLocalizations &texts, bool isRemote, const QString &tableNumber)
{
    // Delivery is tested first, so a remote order reads as such even if it carries a table number.
    if (isRemote)
        return pickText(texts, QStringLiteral("Giao hàng"), QStringLiteral("Delivery"));
    if (tableNumber.isEmpty())
        return QStringLiteral("–");
    return pickText(texts, QStringLiteral("Bàn "), QStringLiteral("Table ")) + tableNumber;
}

std::optional<QString> knownPaymentMethodLabel(const AppLocalizations &texts, const QString &method)
{
    // The codes the server and its payment gateway write; the order detail,
    // the payment shares and the activity log name them alike.
    const QString code = method.trimmed().toUpper();
    if (code == u"CASH")
        return pickText(texts, QStringLiteral("Tiền mặt"), QStringLiteral("Cash"));
    if (code == u"BANK" || code == u"TRANSFER" || code == u"BANK_TRANSFER")
        return pickText(texts, QStringLiteral("Chuyển khoản"), QStringLiteral("Bank transfer"));
    if (code == u"CARD")
        return pickText(texts, QStringLiteral("Thẻ"), QStringLiteral("Card"));
    if (code == u"ZALOPAY")
        return QStringLiteral("ZaloPay");
    if (code == u"MOMO")
        return QStringLiteral("MoMo");
    if (code == u"VNPAY")
        return QStringLiteral("VNPay");
    // UNKNOWN is itself a recognised code with a label, which differs from the none returned below
    // for a code outside the set. Callers use that none to apply their own fallback.
    if (code == u"UNKNOWN")
        return pickText(texts, QStringLiteral("Không rõ"), QStringLiteral("Unknown"));
    return std::nullopt;
}

QString paymentMethodLabel(const AppLocalizations &texts, const QString &method)
{
    if (method.isEmpty())
        return QStringLiteral("–");
    return knownPaymentMethodLabel(texts, method).value_or(method);
}

}  // namespace quoven
