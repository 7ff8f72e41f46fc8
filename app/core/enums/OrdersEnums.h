#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Result of saving a QR image: saved to photos, downloaded, downloaded on a
// phone, share sheet opened, cancelled, permission refused, error.
QUOVEN_ENUM(KetQuaLuuAnh, daLuuVaoAnh, daTaiXuong, daTaiXuongIos, daMoKhayChiaSe, nguoiDungHuy, tuChoiQuyen, loi)

}  // namespace quoven
