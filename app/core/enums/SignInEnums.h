#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Answer of the app-lock check at start: no prompt needed, unlocked, refused,
// session dropped.
QUOVEN_ENUM(MoKhoa, khongCanHoi, daMo, tuChoi, boPhien)

// Result of a biometric prompt: success, cancelled, not available, error.
QUOVEN_ENUM(KetQuaSinhTrac, thanhCong, huy, khongKhaDung, loi)

// Result of turning biometric sign-in on: on, not verified, not available,
// write error.
QUOVEN_ENUM(KetQuaBatSinhTrac, daBat, chuaXacMinh, khongKhaDung, loiGhi)

// Result of issuing the biometric key (only `loi` happens on this platform).
QUOVEN_ENUM(KetQuaCapKhoa, loi)

// Why a desktop Google sign-in ended without a result: timed out, cancelled
// by the user, refused.
QUOVEN_ENUM(LyDoHuyGoogleDesktop, hetHan, nguoiDungHuy, tuChoi)

// Choice made in the blocking terms dialog.
QUOVEN_ENUM(TermsGateResult, accepted, logout, support)

}  // namespace quoven
