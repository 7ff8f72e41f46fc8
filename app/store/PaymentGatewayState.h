#pragma once

#include "core/enums/StoreEnums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// The store's payment gateway as the server describes it. The keys
// themselves never come back: only the last four characters of the Client ID.
// The empty state (no store chosen) is the defaults below.
struct PaymentGatewayState
{
    bool configured = false;            // "da_cau_hinh": the three keys are stored
    bool enabled = false;               // "bat": payments are taken
    bool secureStorageReady = true;     // "may_chu_san_sang"
    QString clientIdLast4;              // "client_id_duoi4"
    QString updatedByName;              // "cap_nhat_boi_ten"
    std::optional<QDateTime> updatedAt; // "cap_nhat_luc"
    QString webhookUrl;                 // "webhook_url": "" without a public address
    std::optional<QDateTime> webhookLastAt;         // "webhook_lan_cuoi"
    std::optional<QString> webhookLastResult;       // "webhook_lan_cuoi_ket_qua"

    // A missing or null key gets its default, an unparsable time none; a
    // value of another JSON type fails with RecordParseFailure.
    static PaymentGatewayState fromJson(const QJsonObject &json);
    bool operator==(const PaymentGatewayState &) const = default;
};

// What the connection test found out with the stored keys.
struct PaymentGatewayTestResult
{
    bool ok = false;                 // "ok"
    bool testLinkCancelled = false;  // "da_huy_link_thu": the 2,000đ test link was cancelled again
    QString reason;                  // "ly_do": "REJECTED" when the gateway refused the keys
    QString accountName;             // "ten_tai_khoan"
    QString accountNumber;           // "so_tai_khoan"

    // Same reading rules as PaymentGatewayState.
    static PaymentGatewayTestResult fromJson(const QJsonObject &json);
    bool operator==(const PaymentGatewayTestResult &) const = default;
};

// The card's face: storage off first, then no keys, then on or off.
PaymentGatewayView paymentGatewayViewOf(const PaymentGatewayState &state);
// What stands in the way of registering the webhook, in that order: no
// public address, no keys, gateway off.
WebhookChan webhookChanOf(const PaymentGatewayState &state);

}  // namespace quoven
