/*
 * Answers the HR read requests of the sample store, each by turning the rows held in its
 * SampleTimePay into a JSON list. Every route is put in place through one helper, which checks the
 * right first and calls the route's own lister only when access is granted. Listers either hand
 * back a whole table or narrow it to the asked dates with sampleRowsInRange. The timesheet and the
 * roster statuses are worked out from such a narrowed list at each request, so they follow the
 * current data.
 */
#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// Each staff member's totals over the asked range of worked shifts.
QJsonArray sampleTimesheet(const QJsonArray &worked)
{
    // QHash has no fixed order, so this list keeps staff in the order they first appear and the
    // answer comes out the same each time.
    QList<QString> order;
    QHash<QString, QJsonObject> rows;
    for (const QJsonValue &value : worked) {
        const QJsonObject row = value.toObject();
        const QString staffId = row.value(QStringLiteral("staff_id")).toString();
        if (!rows.contains(staffId)) {
            order.append(staffId);
            // The name comes from the person's first row; later rows only add to the counts.
            rows.insert(staffId, QJsonObject{{QStringLiteral("staff_id"), staffId},
                                             {QStringLiteral("staff_name"), row.value(QStringLiteral("staff_name"))},
                                             {QStringLiteral("days"), 0},
                                             {QStringLiteral("minutes_worked"), 0},
                                             {QStringLiteral("open_records"), 0},
                                             {QStringLiteral("flagged_count"), 0}});
        }
        // The reference holds because nothing is inserted into rows before this pass ends.
        QJsonObject &total = rows[staffId];
        const auto add = [&total](const char *key, qint64 amount) {
            const QString k = QString::fromLatin1(key);
            total.insert(k, total.value(k).toInteger() + amount);
        };
        add("days", 1);
        add("minutes_worked", row.value(QStringLiteral("minutes_worked")).toInteger());
        // A record is open when the key is absent, not when its value is empty. Two shifts of 480
        // and 300 minutes, the second without the key, give days 2, minutes_worked 780 and
        // open_records 1.
        add("open_records", row.contains(QStringLiteral("clock_out_at")) ? 0 : 1);
        add("flagged_count", row.value(QStringLiteral("flagged")).toBool() ? 1 : 0);
    }
    QJsonArray list;
    for (const QString &staffId : order)
        list.append(rows.value(staffId));
    return list;
}

}  // namespace

// The roster, its shift templates and statuses, the worked shifts, the
// clock-out claims, the timesheet and the leave types under the store's HR
// path; every one needs "hr.read".
void installRosterArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString readRight = QStringLiteral("hr.read");
    using Lister = QJsonArray (*)(SampleStore &, const RecordedRequest &);
    // Lister is a plain function pointer, so the lambdas passed here cannot capture; they get the
    // store and the request as arguments.
    const auto list = [self, readRight, &store](const char *path, Lister lister) {
        store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr") + QString::fromLatin1(path),
                 [self, readRight, lister](const RecordedRequest &request) {
                     if (const std::optional<Reply> refused = refuseHrAccess(*self, request, readRight))
                         return *refused;
                     return Reply::json(lister(*self, request));
                 });
    };
    list("/shifts", [](SampleStore &s, const RecordedRequest &) { return sampleTimePayOf(s).shifts; });
    list("/assignments", [](SampleStore &s, const RecordedRequest &r) {
        return sampleRowsInRange(sampleTimePayOf(s).assignments, r);
    });
    list("/roster-status", [](SampleStore &s, const RecordedRequest &r) {
        const SampleTimePay &data = sampleTimePayOf(s);
        // Statuses are picked by the ids of the assignments in range, so an id outside the range
        // drops its status too.
        const QJsonArray inRange = sampleRowsInRange(data.assignments, r);
        QSet<QString> ids;
        for (const QJsonValue &a : inRange)
            ids.insert(a.toObject().value(QStringLiteral("id")).toString());
        QJsonArray statuses;
        for (const QJsonValue &status : data.rosterStatus)
            if (ids.contains(status.toObject().value(QStringLiteral("id")).toString()))
                statuses.append(status);
        return statuses;
    });
    list("/attendance/history", [](SampleStore &s, const RecordedRequest &r) {
        return sampleRowsInRange(sampleTimePayOf(s).history, r);
    });
    list("/attendance/clockout-claims", [](SampleStore &s, const RecordedRequest &r) {
        return sampleRowsInRange(sampleTimePayOf(s).clockOutClaims(), r);
    });
    // The range is applied before summing, so totals cover only the asked days.
    list("/timesheet", [](SampleStore &s, const RecordedRequest &r) {
        return sampleTimesheet(sampleRowsInRange(sampleTimePayOf(s).history, r));
    });
    list("/leave-types", [](SampleStore &s, const RecordedRequest &) { return sampleTimePayOf(s).leaveTypes; });
}

}  // namespace quoven::standin
