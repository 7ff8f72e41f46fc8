#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The records of the dashboard reply. Every reader throws RecordParseFailure
// for a value of the wrong JSON type; an absent or null key takes the default
// written beside its field.

struct DayTotals
{
    qint64 revenue = 0;
    qint64 orders = 0;
    qint64 guests = 0;
    qint64 avg = 0;
    bool operator==(const DayTotals &) const = default;
};

// One day of the dashboard's series, in the reply's order ("label" is read
// for its type, not kept).
struct SeriesPoint
{
    qint64 revenue = 0;
    qint64 orders = 0;
    qint64 guests = 0;
    bool operator==(const SeriesPoint &) const = default;
};

struct NextShift
{
    QString name;
    QString startTime;  // as the server writes it
    bool isTomorrow = false;
    qint64 assignedCount = 0;
    bool operator==(const NextShift &) const = default;
};

struct OnShiftStaff
{
    QString name;
    QString position;
    QDateTime clockInAt;  // on the store's clock; the time of reading when absent or unreadable
    bool operator==(const OnShiftStaff &) const = default;
};

struct RecentOrder
{
    qint64 number = 0;
    qint64 total = 0;  // đồng
    QString summary;
    QString tableNumber;
    bool isRemote = false;
    QString status;         // "PENDING", "PREPARING", "READY", "COMPLETED" …
    QString paymentStatus;  // "PAID" when paid
    bool operator==(const RecentOrder &) const = default;
};

struct DashboardSummary
{
    DayTotals today;
    DayTotals yesterday;
    QList<SeriesPoint> series;
    QList<OnShiftStaff> onShift;
    QList<RecentOrder> recentOrders;
    QString currentShiftName;
    std::optional<NextShift> nextShift;  // none also for a value that is not an object
    bool operator==(const DashboardSummary &) const = default;
};

DayTotals parseDayTotals(const QJsonObject &json);
SeriesPoint parseSeriesPoint(const QJsonObject &json);
NextShift parseNextShift(const QJsonObject &json);
OnShiftStaff parseOnShiftStaff(const QJsonObject &json);
RecentOrder parseRecentOrder(const QJsonObject &json);
DashboardSummary parseDashboardSummary(const QJsonObject &json);

}  // namespace quoven
