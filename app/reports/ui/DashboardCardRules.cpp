/*
 * Turns order and clock-in data into the short texts and chip colours of the dashboard's cards,
 * with no state of its own.
 */
#include "reports/ui/DashboardCardRules.h"

#include "reports/OrderLabels.h"

namespace quoven {

QString recentOrderStatusLabel(const AppLocalizations &texts, const QString &status)
{
    // The order list's names for the four live states; any other code (a
    // cancelled order among the recent ones) is shown as it is.
    static const QStringList named{QStringLiteral("PENDING"), QStringLiteral("PREPARING"), QStringLiteral("READY"),
                                   QStringLiteral("COMPLETED")};
    return named.contains(status) ? orderStatusLabel(texts, status) : status;
}

// Payment is tested first, so a paid order still being prepared reads as paid. For an unpaid order
// the status picks the tone, and COMPLETED or an unknown code stays neutral.
RecentOrderChip recentOrderChip(const AppLocalizations &texts, const RecentOrder &order)
{
    if (order.paymentStatus == u"PAID")
        return {pickText(texts, QStringLiteral("Đã thu"), QStringLiteral("Paid")), ChipTone::success};
    ChipTone tone = ChipTone::neutral;
    if (order.status == u"PENDING")
        tone = ChipTone::warning;
    else if (order.status == u"PREPARING")
        tone = ChipTone::info;
    else if (order.status == u"READY")
        tone = ChipTone::success;
    return {recentOrderStatusLabel(texts, order.status), tone};
}

QString recentOrderPlace(const AppLocalizations &texts, const RecentOrder &order)
{
    return orderPlaceLabel(texts, order.isRemote, order.tableNumber);
}

QString timeOnShiftText(const AppLocalizations &texts, const QDateTime &clockInAt, const QDateTime &now)
{
    // A future clock-in gives negative seconds, which are raised to 0. For 7500 seconds the hours
    // are 2 and the minutes 125 % 60 = 5, padded to "05".
    const qint64 seconds = std::max<qint64>(0, clockInAt.secsTo(now));
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    return QString::number(hours) + pickText(texts, QStringLiteral("g"), QStringLiteral("h"))
           + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace quoven
