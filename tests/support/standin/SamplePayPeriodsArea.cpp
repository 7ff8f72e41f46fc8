/*
 * Serves the write routes of a store's pay periods from in-memory sample data and enforces the
 * order create, calculate, lock. Creation checks the days itself and inserts a draft; the other
 * three routes go through onDraftPeriod, which checks the caller, the period and its status before
 * handing the found index to the route's action. A period sits in payrollPeriods while its
 * payslips sit in a separate map under the period's id, so calculating, locking and deleting each
 * have to change both. JSON objects are read out as copies, so an edit counts only once it is
 * written back.
 */
#include "SampleAreas.h"
#include "SamplePayslips.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "SampleTimePay.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <memory>

namespace quoven::standin {

namespace {

Reply periodsError(int status, const char *code, const Wording &message)
{
    return Reply::refusal(status, QString::fromLatin1(code), message);
}

// Searches from the front and gives -1 when no period has the id, which onDraftPeriod turns into
// its 404. The index holds only until the array next gains or loses an entry.
qsizetype periodIndex(const SampleTimePay &pay, const QString &periodId)
{
    for (qsizetype i = 0; i < pay.payrollPeriods.size(); ++i) {
        if (pay.payrollPeriods.at(i).toObject().value(QStringLiteral("id")).toString() == periodId)
            return i;
    }
    return -1;
}

// Missing or unreadable text gives an invalid QDate rather than an error, so a caller that takes
// days from a request must test isValid().
QDate periodDay(const QJsonObject &period, const char *key)
{
    return QDate::fromString(period.value(QString::fromLatin1(key)).toString(), Qt::ISODate);
}

using DraftAction = std::function<Reply(SampleTimePay &pay, const QString &periodId, qsizetype at)>;

// A route that acts on one draft period: the caller's right is checked, the
// period looked up (404 when it is not there), and anything but a draft is
// refused with 409 and the route's own sentence.
void onDraftPeriod(SampleStore &store, const QString &method, const QString &path, const Wording &notDraft,
                   DraftAction action)
{
    SampleStore *self = &store;
    // The handler runs long after this call has returned, so the wording and the action are held
    // by value. The store is held by pointer and must still exist when a request arrives.
    store.on(method, path, [self, notDraft, action = std::move(action)](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
            return *refused;
        SampleTimePay &pay = sampleTimePayOf(*self);
        const QString periodId = request.param(QStringLiteral("periodId"));
        const qsizetype at = periodIndex(pay, periodId);
        if (at < 0)
            return periodsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có kỳ lương này."), QStringLiteral("No such pay period")});
        // A period without a status reads as empty text and is refused as well, so an action can
        // rely on having a draft.
        if (pay.payrollPeriods.at(at).toObject().value(QStringLiteral("status")).toString() != u"DRAFT")
            return periodsError(409, "CONFLICT", notDraft);
        return action(pay, periodId, at);
    });
}

}  // namespace

// The writes of the pay periods ("hr.write"): a new period (its days in
// order, overlapping none), calculating a draft's payslips (it stays a
// draft), locking a draft that has payslips, and deleting a draft (its
// payslips go, its recorded counts stay). Locked and paid periods refuse
// every draft action with 409.
void installPayPeriodsArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString base = QStringLiteral("/stores/{id}/hr/payroll/periods");
    // Held through a shared pointer so that the handler, whose captures are const, can still count
    // up and copies of it continue the same sequence.
    const std::shared_ptr<int> nextId = std::make_shared<int>(1);

    store.on(QStringLiteral("POST"), base, [self, nextId](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
            return *refused;
        const QJsonObject body = request.jsonObject();
        const QDate start = periodDay(body, "period_start");
        const QDate end = periodDay(body, "period_end");
        if (!start.isValid() || !end.isValid())
            return periodsError(400, "VALIDATION_ERROR",
                                {QStringLiteral("period_start và period_end phải là ngày dạng yyyy-MM-dd."),
                                 QStringLiteral("period_start and period_end must be yyyy-MM-dd days")});
        // Equal days pass, so a period may be a single day long.
        if (end < start)
            return periodsError(400, "VALIDATION_ERROR",
                                {QStringLiteral("Ngày kết thúc kỳ phải bằng hoặc sau ngày bắt đầu kỳ."),
                                 QStringLiteral("period_end must be on or after period_start")});
        SampleTimePay &pay = sampleTimePayOf(*self);
        for (const QJsonValue &value : std::as_const(pay.payrollPeriods)) {
            const QJsonObject other = value.toObject();
            // Both ends belong to a period. Against one from 1 to 31 May, a new one from 31 May to
            // 30 June meets both conditions and is refused, while one starting on 1 June fails the
            // first condition and is accepted.
            if (start <= periodDay(other, "period_end") && periodDay(other, "period_start") <= end)
                return periodsError(409, "CONFLICT",
                                    {QStringLiteral("Kỳ này trùng với một kỳ lương khác."),
                                     QStringLiteral("The period overlaps another pay period")});
        }
        // The number is taken after the checks, so a refused request uses none up, and deleting
        // pp-new-1 does not free its id: the next period is pp-new-2. Month and year follow the
        // first day, so 26 April to 25 May counts as month 4.
        const QJsonObject period{{QStringLiteral("id"), QStringLiteral("pp-new-%1").arg((*nextId)++)},
                                 {QStringLiteral("period_start"), start.toString(Qt::ISODate)},
                                 {QStringLiteral("period_end"), end.toString(Qt::ISODate)},
                                 {QStringLiteral("month"), start.month()},
                                 {QStringLiteral("year"), start.year()},
                                 {QStringLiteral("status"), QStringLiteral("DRAFT")},
                                 {QStringLiteral("payslip_count"), 0},
                                 {QStringLiteral("total_net"), 0}};
        // The list stays newest first, by the periods' first days.
        qsizetype at = 0;
        // With periods starting on 1 June and 1 April, a new one for 1 May passes the first, stops
        // at the second and goes in at index 1. The oldest start runs to the end and is appended.
        while (at < pay.payrollPeriods.size() && periodDay(pay.payrollPeriods.at(at).toObject(), "period_start") > start)
            ++at;
        pay.payrollPeriods.insert(at, period);
        return Reply::json(period, 201);
    });

    onDraftPeriod(store, QStringLiteral("POST"), base + QStringLiteral("/{periodId}/generate"),
                  {QStringLiteral("Chỉ tính được kỳ lương còn là bản nháp."),
                   QStringLiteral("Only a draft pay period can be calculated")},
                  [self](SampleTimePay &pay, const QString &periodId, qsizetype at) {
        QJsonObject period = pay.payrollPeriods.at(at).toObject();
        const QJsonArray slips = sampleCalculatedPayslips(*self, periodId, periodDay(period, "period_start"),
                                                          periodDay(period, "period_end"), false);
        // The total is summed afresh from the new slips, so calculating a draft again replaces the
        // earlier figures instead of adding to them.
        qint64 total = 0;
        for (const QJsonValue &slip : slips)
            total += slip.toObject().value(QStringLiteral("net")).toInteger();
        period.insert(QStringLiteral("payslip_count"), slips.size());
        period.insert(QStringLiteral("total_net"), total);
        pay.payrollPeriods.replace(at, period);
        pay.payslips.insert(periodId, slips);
        return Reply::json(slips);
    });

    onDraftPeriod(store, QStringLiteral("POST"), base + QStringLiteral("/{periodId}/lock"),
                  {QStringLiteral("Kỳ lương này đã được chốt."), QStringLiteral("The pay period is already locked")},
                  [](SampleTimePay &pay, const QString &periodId, qsizetype at) {
        QJsonObject period = pay.payrollPeriods.at(at).toObject();
        // The test reads the count that the calculation stored on the period, not the slip list
        // itself.
        if (period.value(QStringLiteral("payslip_count")).toInteger() <= 0)
            return periodsError(409, "CONFLICT",
                                {QStringLiteral("Hãy tính phiếu lương trước khi chốt kỳ lương."),
                                 QStringLiteral("Calculate the payslips before locking the period")});
        period.insert(QStringLiteral("status"), QStringLiteral("LOCKED"));
        pay.payrollPeriods.replace(at, period);
        // The slips carry their own lock flag, so the period's status alone is not enough: a copy
        // of the list is marked slip by slip and then stored back under the same id.
        QJsonArray slips = pay.payslips.value(periodId);
        for (qsizetype i = 0; i < slips.size(); ++i) {
            QJsonObject slip = slips.at(i).toObject();
            slip.insert(QStringLiteral("locked"), true);
            slips.replace(i, slip);
        }
        pay.payslips.insert(periodId, slips);
        return Reply::json(period);
    });

    onDraftPeriod(store, QStringLiteral("DELETE"), base + QStringLiteral("/{periodId}"),
                  {QStringLiteral("Không xoá được kỳ lương đã chốt."),
                   QStringLiteral("A locked pay period cannot be deleted")},
                  [](SampleTimePay &pay, const QString &periodId, qsizetype at) {
        pay.payrollPeriods.removeAt(at);
        // Without this the slips would stay in the map and still be served under the id of a
        // period that is gone.
        pay.payslips.remove(periodId);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace quoven::standin
