#pragma once

#include <QString>
#include <QStringView>

namespace quoven {

// Vietnamese search folding: accents and tones dropped (composed or
// decomposed), "đ"/"Đ" to "d", then lower case, so "Cà Phê Sữa Đá" and
// "ca phe sua da" compare equal.
QString foldVietnamese(QStringView text);

}  // namespace quoven
