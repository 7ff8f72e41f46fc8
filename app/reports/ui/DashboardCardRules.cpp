#include "reports/ui/DashboardCardRules.h"

namespace quoven {

QString recentOrderStatusLabel(const AppLocalizations &texts, const QString &status)
{
    if (status == u"PENDING")
        return pickText(texts, QStringLiteral("Chờ nhận"), QStringLiteral("Pending"));
    if (status == u"PREPARING")
        return pickText(texts, QStringLiteral("Đang làm"), QStringLiteral("Preparing"));
    if (status == u"READY")
        return pickText(texts, QStringLiteral("Sẵn sàng"), QStringLiteral("Ready"));
    if (status == u"COMPLETED")
        return pickText(texts, QStringLiteral("Hoàn thành"), QStringLiteral("Completed"));
    return status;
}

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
    if (order.isRemote)
        return pickText(texts, QStringLiteral("Giao hàng"), QStringLiteral("Delivery"));
    if (!order.tableNumber.isEmpty())
        return pickText(texts, QStringLiteral("Bàn "), QStringLiteral("Table ")) + order.tableNumber;
    return QStringLiteral("–");
}

QString timeOnShiftText(const AppLocalizations &texts, const QDateTime &clockInAt, const QDateTime &now)
{
    const qint64 seconds = std::max<qint64>(0, clockInAt.secsTo(now));
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    return QString::number(hours) + pickText(texts, QStringLiteral("g"), QStringLiteral("h"))
           + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace quoven
