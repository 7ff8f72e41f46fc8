#pragma once

#include "reports/DashboardSummary.h"
#include "ui/ChipTone.h"
#include "core/texts/AppTexts.h"

#include <QDateTime>
#include <QString>

namespace quoven {

// The order status text of a recent-order row: "Chờ nhận"/"Pending" …; an
// unknown code as it is.
QString recentOrderStatusLabel(const AppLocalizations &texts, const QString &status);
// The chip of a recent order: "Đã thu"/"Paid" (success) for a paid order
// whatever its status, else the status text in its tone.
struct RecentOrderChip
{
    QString text;
    ChipTone tone = ChipTone::neutral;
    bool operator==(const RecentOrderChip &) const = default;
};
RecentOrderChip recentOrderChip(const AppLocalizations &texts, const RecentOrder &order);
// "Giao hàng"/"Delivery" for a remote order, "Bàn 5"/"Table 5", or "–"
// without a table number.
QString recentOrderPlace(const AppLocalizations &texts, const RecentOrder &order);

// Time on shift since `clockInAt` as hours, "g"/"h" and two-digit minutes
// (2g05 / 2h05). A clock-in stamped ahead of this PC's clock reads 0g00
// rather than a negative time.
QString timeOnShiftText(const AppLocalizations &texts, const QDateTime &clockInAt, const QDateTime &now);

}  // namespace quoven
