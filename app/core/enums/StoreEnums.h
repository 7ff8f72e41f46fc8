#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// What the desk socket does after it closes: refresh the token and
// reconnect, stop, reconnect after the back-off.
QUOVEN_ENUM(ViecSauKhiDong, lamMoiToken, dungHan, noiLai)

// Tray menu items: open the window, quit.
QUOVEN_ENUM(MucKhay, mo, thoat)

// Why reading the store's location failed.
QUOVEN_ENUM(StoreLocationError, serviceOff, denied, failed)

// State shown for the payment gateway: on, off, set-up unfinished, server not
// ready.
QUOVEN_ENUM(PaymentGatewayView, dangBat, dangTat, chuaCauHinhXong, mayChuChuaSanSang)

// What blocks the payment webhook: nothing, keys not saved, gateway off,
// server without a public address.
QUOVEN_ENUM(WebhookChan, khong, chuaLuuKhoa, congDangTat, mayChuChuaCoGoc)

// Why scheduling the store's deletion failed.
QUOVEN_ENUM(StoreDeleteFailure, wrongPassword, tokenInvalid, tokenStale, identityMismatch, accountDisabled,
            appleNoEmail, appleHiddenEmail, emailRecentlyChanged, methodUnsupported, providerDisabled, rateLimited,
            otpNotRequested, otpExpired, otpInvalid, otpTooManyAttempts, otpUndeliverable, otpCooldown, otpSendFailed,
            evidenceMissing, evidenceAmbiguous, sessionExpired, nameMismatch, alreadyDeleting, notFound, network,
            unknown)

// Panes of the store settings page.
QUOVEN_ENUM_NAMED(SettingsPane, "_SettingsPane", store, payment, shipping, attendance, positions)

// State of the notification opt-in: not on, on, blocked, not supported, error.
QUOVEN_ENUM(TrangThaiWebPush, chuaBat, daBat, biChan, khongHoTro, loi)

// Store set-up steps still missing.
QUOVEN_ENUM(OnboardingStep, wifi, location, network)

// Which live lists a store event touches.
QUOVEN_ENUM(RealtimeEvent, orders, tables)

}  // namespace quoven
