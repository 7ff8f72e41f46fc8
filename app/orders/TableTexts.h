#pragma once

#include "orders/DiningTable.h"

#include <QDateTime>
#include <QString>

namespace quoven {

class AppLocalizations;

// The time since a session opened: "59 min" / "59 phút" below an hour (never
// below 0), else hours, "h" / "g" and two-digit minutes ("1h05", "2g30").
QString elapsedSessionText(const QDateTime &startedAt, const QDateTime &now, const AppLocalizations &texts);

// The rate with "/giờ" / "/hr" when hourly pricing is active, else "".
QString hourlySuffix(const DiningTable &table, const AppLocalizations &texts);

enum class TableState { inactive, inUse, free };
TableState tableStateOf(const DiningTable &table);
// "Ngừng hoạt động" / "Inactive", "Đang dùng" / "In use", "Trống" / "Free".
QString tableStateLabel(TableState state, const AppLocalizations &texts);

// "Đã thu" / "Paid" for a settled session, else "Chưa thu" / "Unpaid".
QString tablePaymentLabel(const DiningTable &table, const AppLocalizations &texts);

// The compact tile's status line, with the hourly suffix where it applies.
QString compactTableStatusLine(const DiningTable &table, const QDateTime &now, const AppLocalizations &texts);
// The wide card's subtitle: total and elapsed time in use, "Ready for
// guests" when free, "" when inactive.
QString wideTableSubtitle(const DiningTable &table, const QDateTime &now, const AppLocalizations &texts);

// "table-" + number + "-qr.png".
QString tableQrFileName(const QString &tableNumber);

}  // namespace quoven
