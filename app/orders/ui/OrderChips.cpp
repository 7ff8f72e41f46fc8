/*
 * Turns raw order fields into coloured StatusChip widgets. The builders pick a label and a tone,
 * either through the helpers of reports/OrderLabels.h or from a pair of Vietnamese and English
 * texts, and hand both to namedOrderChip, which makes the chip and sets its object name. Nothing
 * is kept between calls, and the chips come back without a parent, so the caller has to put them
 * in a layout or delete them.
 */
#include "orders/ui/OrderChips.h"

#include "reports/OrderLabels.h"
#include "ui/StatusChip.h"

namespace quoven {

namespace {

QWidget *namedOrderChip(const QString &name, const QString &text, ChipTone tone, bool dense,
                        std::optional<AppIcon> icon = std::nullopt)
{
    auto *chip = new StatusChip(text, tone, icon, dense);
    chip->setObjectName(name);
    return chip;
}

}  // namespace

QWidget *orderStatusChip(const AppLocalizations &texts, const QString &status, bool dense)
{
    // The raw code goes into the name and the translated label into the text, so a lookup by
    // "status:READY" works in both languages.
    return namedOrderChip(QStringLiteral("status:") + status, orderStatusLabel(texts, status),
                          orderStatusTone(status), dense);
}

QWidget *orderPaymentChip(const AppLocalizations &texts, const QString &paymentStatus, bool dense)
{
    return namedOrderChip(QStringLiteral("pay:") + paymentStatus, paymentStatusLabel(texts, paymentStatus),
                          paymentStatusTone(paymentStatus), dense);
}

QList<QWidget *> offlineOrderChips(const AppLocalizations &texts, const QString &source, bool priceMismatch,
                                   std::optional<bool> stockDeducted, bool compact)
{
    QList<QWidget *> chips;
    // An exact, case-sensitive match: an empty source or one in another case gives an empty list.
    if (source != u"OFFLINE")
        return chips;
    chips.append(namedOrderChip(QStringLiteral("offline"), pickText(texts, QStringLiteral("Ngoại tuyến"),
                                                                    QStringLiteral("Offline")),
                                ChipTone::info, compact, AppIcon::sync));
    if (priceMismatch)
        chips.append(namedOrderChip(QStringLiteral("offline-price"),
                                    pickText(texts, QStringLiteral("Lệch giá"), QStringLiteral("Price differs")),
                                    ChipTone::warning, compact));
    // An empty optional is not equal to false, so "unknown" and true both skip this chip. Writing
    // !stockDeducted instead would show it for unknown.
    if (stockDeducted == false)
        chips.append(namedOrderChip(QStringLiteral("offline-stock"),
                                    pickText(texts, QStringLiteral("Chưa trừ kho"), QStringLiteral("Stock not deducted")),
                                    ChipTone::warning, compact));
    return chips;
}

QWidget *orderCancelChip(const AppLocalizations &texts, const QString &code, const QString &reason, bool dense)
{
    const QString note = cancelReasonNote(reason, code);
    if (code.isEmpty() && note.isEmpty())
        return nullptr;
    // With a code the chip shows the code's label and a note goes to a second tooltip line;
    // without one the note itself is the chip's text.
    const QString shown = code.isEmpty() ? note : cancelReasonLabel(texts, code);
    QWidget *chip = namedOrderChip(QStringLiteral("cancel"), shown, ChipTone::destructive, dense);
    QString tip = pickText(texts, QStringLiteral("Lý do huỷ"), QStringLiteral("Cancellation reason"))
        + QStringLiteral(": ") + shown;
    if (!code.isEmpty() && !note.isEmpty())
        tip += u'\n' + pickText(texts, QStringLiteral("Ghi chú"), QStringLiteral("Note")) + QStringLiteral(": ") + note;
    chip->setToolTip(tip);
    return chip;
}

QWidget *orderDeliveryChip(const AppLocalizations &texts, const std::optional<QDateTime> &deliveredAt,
                           const QString &staffName, bool dense)
{
    // The delivery time is tested first, so a delivered order no longer shows the staff name.
    if (deliveredAt)
        return namedOrderChip(QStringLiteral("delivery"), pickText(texts, QStringLiteral("Đã giao"), QStringLiteral("Delivered")),
                              ChipTone::success, dense);
    if (!staffName.isEmpty())
        return namedOrderChip(QStringLiteral("delivery"),
                              pickText(texts, QStringLiteral("Đang giao · "), QStringLiteral("Delivering · ")) + staffName,
                              ChipTone::info, dense);
    return nullptr;
}

}  // namespace quoven
