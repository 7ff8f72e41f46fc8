#pragma once

#include <QString>
#include <QStringView>

namespace quoven {

// One or two capital letters for a store's placeholder logo, skipping the
// generic words Vietnamese store names often begin with ("Cà Phê Sữa Đá" ->
// "SĐ"); "?" for an empty name.
QString storeMonogram(QStringView name);

}  // namespace quoven
