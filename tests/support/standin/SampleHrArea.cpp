#include "SampleAreas.h"
#include "SampleStore.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// The HR lists the dashboard counts, made relative to today and kept with
// the sample store so that decisions take clock-ins off the list.
class SampleHrHolder final : public QObject
{
public:
    explicit SampleHrHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("sampleHrHolder"));
        const QDate today = QDate::currentDate();
        const QDate monthStart(today.year(), today.month(), 1);
        const auto leave = [](const char *id, const char *name, QDate from, QDate to, const char *status) {
            return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                               {QStringLiteral("employee_name"), QString::fromUtf8(name)},
                               {QStringLiteral("type_name"), QStringLiteral("Nghỉ phép năm")},
                               {QStringLiteral("from_date"), from.toString(Qt::ISODate)},
                               {QStringLiteral("to_date"), to.toString(Qt::ISODate)},
                               {QStringLiteral("status"), QString::fromLatin1(status)}};
        };
        leaveRequests = {leave("lv-1", "Trần Thu Hà", today.addDays(3), today.addDays(4), "PENDING"),
                         leave("lv-2", "Lê Minh Khoa", today.addDays(7), today.addDays(7), "PENDING"),
                         leave("lv-3", "Phạm Gia Bảo", today.addDays(-10), today.addDays(-9), "APPROVED")};
        const QTimeZone storeZone(7 * 3600);
        const auto flagged = [&](const char *id, const char *name, int daysBack, std::optional<int> distance,
                                 const char *ip, bool closed) {
            QDate day = today.addDays(-daysBack);
            if (day < monthStart)
                day = monthStart;
            QJsonObject row{{QStringLiteral("id"), QString::fromLatin1(id)},
                            {QStringLiteral("staff_name"), QString::fromUtf8(name)},
                            {QStringLiteral("work_date"), day.toString(Qt::ISODate)},
                            {QStringLiteral("clock_in_at"),
                             QDateTime(day, QTime(8, 1), storeZone).toString(Qt::ISODate)},
                            {QStringLiteral("clock_in_ip"), QString::fromLatin1(ip)},
                            {QStringLiteral("store_has_location"), true},
                            {QStringLiteral("radius_m"), 150}};
            if (distance)
                row.insert(QStringLiteral("distance_m"), *distance);
            if (closed)
                row.insert(QStringLiteral("clock_out_at"),
                           QDateTime(day, QTime(17, 5), storeZone).toString(Qt::ISODate));
            return row;
        };
        flaggedClockIns = {flagged("att-1", "Nguyễn Văn An", 0, 320, "", false),
                           flagged("att-2", "Trần Thu Hà", 2, std::nullopt, "", true),
                           flagged("att-3", "Lê Minh Khoa", 5, 40, "198.51.100.7", true)};
        expiring = {QJsonObject{{QStringLiteral("kind"), QStringLiteral("CONTRACT")},
                                {QStringLiteral("employee_name"), QStringLiteral("Phạm Gia Bảo")},
                                {QStringLiteral("expires_on"), today.addDays(12).toString(Qt::ISODate)}},
                    QJsonObject{{QStringLiteral("kind"), QStringLiteral("ID_CARD")},
                                {QStringLiteral("employee_name"), QStringLiteral("Nguyễn Văn An")},
                                {QStringLiteral("expires_on"), today.addDays(25).toString(Qt::ISODate)}}};
        const auto period = [](QDate month, const char *status) {
            return QJsonObject{{QStringLiteral("id"), QStringLiteral("pp-") + month.toString(QStringLiteral("yyyy-MM"))},
                               {QStringLiteral("period_start"), month.toString(Qt::ISODate)},
                               {QStringLiteral("period_end"), month.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                               {QStringLiteral("month"), month.month()},
                               {QStringLiteral("year"), month.year()},
                               {QStringLiteral("status"), QString::fromLatin1(status)}};
        };
        payrollPeriods = {period(monthStart.addMonths(-2), "PAID"), period(monthStart.addMonths(-1), "LOCKED"),
                          period(monthStart, "DRAFT")};
    }
    QJsonArray leaveRequests;
    QJsonArray flaggedClockIns;
    QJsonArray expiring;
    QJsonArray payrollPeriods;
};

SampleHrHolder &sampleHrOf(SampleStore &store)
{
    auto *holder = store.findChild<SampleHrHolder *>(QStringLiteral("sampleHrHolder"), Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new SampleHrHolder(&store);
}

// The owner may do everything; a manager needs the permission the route
// asks for.
std::optional<Reply> refuseHrAccess(const SampleStore &store, const RecordedRequest &request, const QString &need)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const bool allowed = account->role == u"OWNER" || account->permissions.contains(need);
    if (request.param(QStringLiteral("id")) != account->storeId || !allowed)
        return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
    return std::nullopt;
}

Reply decideFlagged(SampleStore &store, const RecordedRequest &request, bool needsReason)
{
    if (const std::optional<Reply> refused = refuseHrAccess(store, request, QStringLiteral("hr.operate")))
        return *refused;
    const QString reason = request.jsonObject().value(QStringLiteral("reason")).toString().trimmed();
    if (needsReason && reason.isEmpty())
        return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("A reason is required"));
    QJsonArray &list = sampleHrOf(store).flaggedClockIns;
    const QString id = request.param(QStringLiteral("recordId"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
            list.removeAt(i);
            return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
        }
    }
    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such clock-in"));
}

}  // namespace

// Leave requests, flagged clock-ins with their decisions, expiring papers
// and pay periods under the store's HR path.
void installHrArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString readRight = QStringLiteral("hr.read");
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/leave-requests"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 const QString status = request.queryValue(QStringLiteral("status"));
                 QJsonArray list;
                 for (const QJsonValue &row : sampleHrOf(*self).leaveRequests) {
                     if (status.isEmpty() || row.toObject().value(QStringLiteral("status")).toString() == status)
                         list.append(row);
                 }
                 return Reply::json(list);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/attendance/flagged"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 const QString from = request.queryValue(QStringLiteral("from"));
                 const QString to = request.queryValue(QStringLiteral("to"));
                 QJsonArray list;
                 for (const QJsonValue &row : sampleHrOf(*self).flaggedClockIns) {
                     const QString day = row.toObject().value(QStringLiteral("work_date")).toString();
                     if ((from.isEmpty() || day >= from) && (to.isEmpty() || day <= to))
                         list.append(row);
                 }
                 return Reply::json(list);
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/resolve"),
             [self](const RecordedRequest &request) { return decideFlagged(*self, request, false); });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/attendance/{recordId}/reject"),
             [self](const RecordedRequest &request) { return decideFlagged(*self, request, true); });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/expiring"),
             [self, readRight](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                     return *refused;
                 return Reply::json(sampleHrOf(*self).expiring);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/payroll/periods"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
                     return *refused;
                 return Reply::json(sampleHrOf(*self).payrollPeriods);
             });
}

}  // namespace quoven::standin
