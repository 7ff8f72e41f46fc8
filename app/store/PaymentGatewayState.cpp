/*
 * Translates the gateway's JSON into plain values and derives from the state what the card shows
 * and what blocks the webhook. The fromJson functions read field by field, with a fallback for
 * each flag. The two functions after them are pure decisions that return at the first obstacle, so
 * the order of their checks is their meaning.
 */
#include "store/PaymentGatewayState.h"

#include "core/net/RecordFields.h"

namespace quoven {

PaymentGatewayState PaymentGatewayState::fromJson(const QJsonObject &json)
{
    PaymentGatewayState state;
    state.configured = recordfields::flag(json, QLatin1String("da_cau_hinh"), false);
    state.enabled = recordfields::flag(json, QLatin1String("bat"), false);
    // Falls back to true, unlike the other flags: an empty reply {} then shows as chuaCauHinhXong,
    // not as mayChuChuaSanSang.
    state.secureStorageReady = recordfields::flag(json, QLatin1String("may_chu_san_sang"), true);
    state.clientIdLast4 = recordfields::text(json, QLatin1String("client_id_duoi4"));
    state.updatedByName = recordfields::text(json, QLatin1String("cap_nhat_boi_ten"));
    state.updatedAt = recordfields::optionalTime(json, QLatin1String("cap_nhat_luc"));
    state.webhookUrl = recordfields::text(json, QLatin1String("webhook_url"));
    state.webhookLastAt = recordfields::optionalTime(json, QLatin1String("webhook_lan_cuoi"));
    state.webhookLastResult = recordfields::optionalText(json, QLatin1String("webhook_lan_cuoi_ket_qua"));
    return state;
}

PaymentGatewayTestResult PaymentGatewayTestResult::fromJson(const QJsonObject &json)
{
    PaymentGatewayTestResult result;
    result.ok = recordfields::flag(json, QLatin1String("ok"), false);
    result.testLinkCancelled = recordfields::flag(json, QLatin1String("da_huy_link_thu"), false);
    result.reason = recordfields::text(json, QLatin1String("ly_do"));
    result.accountName = recordfields::text(json, QLatin1String("ten_tai_khoan"));
    result.accountNumber = recordfields::text(json, QLatin1String("so_tai_khoan"));
    return result;
}

PaymentGatewayView paymentGatewayViewOf(const PaymentGatewayState &state)
{
    if (!state.secureStorageReady)
        return PaymentGatewayView::mayChuChuaSanSang;
    // Tested before enabled, so a state with enabled true but configured false still gives
    // chuaCauHinhXong.
    if (!state.configured)
        return PaymentGatewayView::chuaCauHinhXong;
    return state.enabled ? PaymentGatewayView::dangBat : PaymentGatewayView::dangTat;
}

WebhookChan webhookChanOf(const PaymentGatewayState &state)
{
    // The default state has neither address nor keys and gives mayChuChuaCoGoc; chuaLuuKhoa can
    // appear only once an address is there.
    if (state.webhookUrl.isEmpty())
        return WebhookChan::mayChuChuaCoGoc;
    if (!state.configured)
        return WebhookChan::chuaLuuKhoa;
    if (!state.enabled)
        return WebhookChan::congDangTat;
    return WebhookChan::khong;
}

}  // namespace quoven
