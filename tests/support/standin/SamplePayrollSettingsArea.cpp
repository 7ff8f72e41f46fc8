/*
 * Keeps a store's payroll rules in one object parented to the store and serves them for reading
 * and partial update. The object is created with its defaults on first use, by a route or by
 * either of the two getters that hand single rules to other code. Because they all reach the same
 * object, a value saved by PUT is what the getters return from then on.
 */
#include "SampleAreas.h"
#include "SamplePayslips.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "SampleTimePay.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>

namespace quoven::standin {

namespace {

// The store's payroll rules as the server keeps them: 26 work days, paid
// leave counted as absence, late arrivals charged since the first of last
// month with 10 minutes' grace.
class SamplePayrollSettings final : public QObject
{
public:
    explicit SamplePayrollSettings(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("samplePayrollSettings"));
        const QDate today = storeToday();
        // Going to the first of the month before stepping back keeps the result on a first: 31
        // March gives 1 March and then 1 February. In January the step crosses the year, so 15
        // January 2024 gives 1 December 2023.
        latePenaltyFrom = QDate(today.year(), today.month(), 1).addMonths(-1).toString(Qt::ISODate);
    }

    // The day at UTC+7, whatever zone the machine is set to: at 18:00 UTC on 31 May it is already
    // 1 June here.
    static QDate storeToday() { return QDateTime::currentDateTimeUtc().toOffsetFromUtc(7 * 3600).date(); }

    QJsonObject json() const
    {
        QJsonObject body{{QStringLiteral("late_grace_minutes"), lateGraceMinutes},
                         {QStringLiteral("deduct_absent_excludes_paid_leave"), excludesPaidLeave},
                         {QStringLiteral("standard_work_days"), standardWorkDays}};
        // Null tells the client that late penalties are off; there is no separate flag in the
        // answer.
        body.insert(QStringLiteral("late_penalty_from"),
                    latePenaltyFrom.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(latePenaltyFrom));
        return body;
    }

    int standardWorkDays = 26;
    bool excludesPaidLeave = false;
    // An ISO day, or empty when late penalties are off, so this one field holds both the switch
    // and the start.
    QString latePenaltyFrom;
    int lateGraceMinutes = 10;
};

// The lookup depends on the object name set in the constructor, as the class has no Q_OBJECT of
// its own to be recognised by. The store owns the new object and destroys it.
SamplePayrollSettings &payrollSettingsOf(SampleStore &store)
{
    auto *held = store.findChild<SamplePayrollSettings *>(QStringLiteral("samplePayrollSettings"),
                                                          Qt::FindDirectChildrenOnly);
    return held ? *held : *new SamplePayrollSettings(&store);
}

}  // namespace

int sampleStandardWorkDays(SampleStore &store)
{
    return payrollSettingsOf(store).standardWorkDays;
}

bool sampleAbsenceExcludesPaidLeave(SampleStore &store)
{
    return payrollSettingsOf(store).excludesPaidLeave;
}

// GET and PUT "/payroll-settings" ("hr.write"). A PUT carries one group of
// keys; turning late penalties on starts them today, off clears the day.
void installPayrollSettingsArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString path = QStringLiteral("/stores/{id}/hr/payroll-settings");
    store.on(QStringLiteral("GET"), path, [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
            return *refused;
        return Reply::json(payrollSettingsOf(*self).json());
    });
    store.on(QStringLiteral("PUT"), path, [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
            return *refused;
        SamplePayrollSettings &settings = payrollSettingsOf(*self);
        const QJsonObject body = request.jsonObject();
        // Each key is applied only if it was sent, so saving one group leaves the other rules
        // untouched.
        if (body.contains(QStringLiteral("standard_work_days")))
            settings.standardWorkDays = body.value(QStringLiteral("standard_work_days")).toInt();
        if (body.contains(QStringLiteral("deduct_absent_excludes_paid_leave")))
            settings.excludesPaidLeave = body.value(QStringLiteral("deduct_absent_excludes_paid_leave")).toBool();
        if (body.contains(QStringLiteral("late_penalty_enabled"))) {
            const bool on = body.value(QStringLiteral("late_penalty_enabled")).toBool();
            // Switching on while already on keeps the earlier start day: with 1 April stored, a
            // repeated "on" in May leaves 1 April. Only off followed by on moves the start to
            // today.
            if (!on)
                settings.latePenaltyFrom.clear();
            else if (settings.latePenaltyFrom.isEmpty())
                settings.latePenaltyFrom = SamplePayrollSettings::storeToday().toString(Qt::ISODate);
        }
        if (body.contains(QStringLiteral("late_grace_minutes")))
            settings.lateGraceMinutes = body.value(QStringLiteral("late_grace_minutes")).toInt(15);
        // Answers with the whole set of rules, including those the request did not mention.
        return Reply::json(settings.json());
    });
}

}  // namespace quoven::standin
