/*
 * Answers the payroll and review reads of a store's HR path and keeps its salary components
 * editable. The reads are registered through one local helper that puts the access check in front
 * of a small function picking its part of the shared SampleTimePay data. The component writes
 * check the right and the body, then change the same list that the read serves, so an edit shows
 * in the next read.
 */
#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace quoven::standin {

namespace {

// Gives the first match or -1, which the edit and delete routes answer with a 404. The index is
// valid until the list next changes.
qsizetype componentIndex(const QJsonArray &components, const QString &id)
{
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (components.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    }
    return -1;
}

// What the server refuses in a component's body: a blank name, a percent
// outside 0 to 100.
std::optional<Reply> refuseComponentBody(const QJsonObject &body)
{
    // A name that is missing or not text reads as empty and is refused like a blank one. Since
    // edits pass through here too, a PATCH has to carry the name even when it changes something
    // else.
    if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
    // A missing percent reads as 0 and passes, as a component with a fixed amount needs none. Both
    // limits are allowed: 0 and 100 pass, 100.5 does not.
    const double percent = body.value(QStringLiteral("percent")).toDouble(0);
    if (percent < 0 || percent > 100)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Phần trăm phải từ 0 đến 100."),
                               QStringLiteral("percent must be between 0 and 100")});
    return std::nullopt;
}

// The component as kept: the body's fields over the id.
QJsonObject keptComponent(const QString &id, const QJsonObject &body)
{
    QJsonObject kept{{QStringLiteral("id"), id}};
    // Only these fields are taken over, so an unknown key is dropped and an "id" in the body
    // cannot replace the given one. A field that is absent stays absent instead of getting a
    // default, and the edit route relies on that to see what was sent.
    for (const char *key : {"name", "kind", "calc", "amount", "percent", "is_active"}) {
        const QString name = QString::fromLatin1(key);
        if (body.contains(name))
            kept.insert(name, body.value(name));
    }
    return kept;
}

// Create, edit and delete of the salary components ("hr.write"), kept in
// memory so that a demo shows its edits.
void installSalaryComponentWrites(SampleStore &store)
{
    SampleStore *self = &store;
    const QString need = QStringLiteral("hr.write");
    const QString list = QStringLiteral("/stores/{id}/hr/salary-components");
    // Shared between copies of the handler and counted up only after the checks, so a refused
    // create uses no number and a deleted component's id is not handed out again.
    const std::shared_ptr<int> nextId = std::make_shared<int>(1);
    store.on(QStringLiteral("POST"), list, [self, need, nextId](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, need))
            return *refused;
        const QJsonObject body = request.jsonObject();
        if (const std::optional<Reply> refused = refuseComponentBody(body))
            return *refused;
        const QJsonObject kept = keptComponent(QStringLiteral("sc-new-%1").arg((*nextId)++), body);
        sampleTimePayOf(*self).salaryComponents.append(kept);
        return Reply::json(kept);
    });
    store.on(QStringLiteral("PATCH"), list + QStringLiteral("/{componentId}"), [self, need](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, need))
            return *refused;
        // A reference into the shared data, so the replacement below reaches the list that the
        // read route serves.
        QJsonArray &components = sampleTimePayOf(*self).salaryComponents;
        const QString id = request.param(QStringLiteral("componentId"));
        const qsizetype at = componentIndex(components, id);
        // The id is settled before the body is looked at, so an unknown component gets the 404
        // even with a bad body.
        if (at < 0)
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có khoản lương này."),
                                   QStringLiteral("No such salary component")});
        const QJsonObject body = request.jsonObject();
        if (const std::optional<Reply> refused = refuseComponentBody(body))
            return *refused;
        // Starts from the stored component and lays the sent fields over it. If amount is 500 and
        // the request sends only a name and is_active false, those two change and amount remains
        // 500; building from the body alone would lose it.
        QJsonObject kept = components.at(at).toObject();
        const QJsonObject changed = keptComponent(id, body);
        for (auto it = changed.begin(); it != changed.end(); ++it)
            kept.insert(it.key(), it.value());
        components.replace(at, kept);
        return Reply::json(kept);
    });
    store.on(QStringLiteral("DELETE"), list + QStringLiteral("/{componentId}"), [self, need](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, need))
            return *refused;
        QJsonArray &components = sampleTimePayOf(*self).salaryComponents;
        const qsizetype at = componentIndex(components, request.param(QStringLiteral("componentId")));
        if (at < 0)
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có khoản lương này."),
                                   QStringLiteral("No such salary component")});
        // Removing shifts the later components down by one, which is why each request looks its
        // index up again.
        components.removeAt(at);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace

// The payslips, salary components (with their writes), bonus tiers,
// violation rules and counts (pay: "hr.write") and the reviews ("hr.read")
// under the store's HR path.
void installPayrollArea(SampleStore &store)
{
    SampleStore *self = &store;
    using Answer = QJsonValue (*)(SampleStore &, const RecordedRequest &);
    // The handler copies the store pointer, the right and the answer function, because the helper
    // and its captured reference are gone once the install returns. The answer is a plain function
    // pointer, so the functions passed below can capture nothing and must take all they need from
    // the store and the request.
    const auto route = [self, &store](const char *path, const char *right, Answer answer) {
        const QString need = QString::fromLatin1(right);
        store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr") + QString::fromLatin1(path),
                 [self, need, answer](const RecordedRequest &request) {
                     if (const std::optional<Reply> refused = refuseHrAccess(*self, request, need))
                         return *refused;
                     return Reply::json(answer(*self, request));
                 });
    };
    // An unknown period, or a draft not yet calculated, has no entry in the map and reads as an
    // empty list, not as a 404.
    route("/payroll/periods/{periodId}/payslips", "hr.write", [](SampleStore &s, const RecordedRequest &r) {
        return QJsonValue(sampleTimePayOf(s).payslips.value(r.param(QStringLiteral("periodId"))));
    });
    route("/salary-components", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).salaryComponents);
    });
    route("/bonus-tiers", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(QJsonObject{{QStringLiteral("tiers"), sampleTimePayOf(s).bonusTiers}});
    });
    route("/violation-rules", "hr.write", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(QJsonObject{{QStringLiteral("rules"), sampleTimePayOf(s).violationRules}});
    });
    // The period comes from the query here, while the payslips route takes it from the path.
    route("/violation-counts", "hr.write", [](SampleStore &s, const RecordedRequest &r) {
        const QString periodId = r.queryValue(QStringLiteral("period_id"));
        return QJsonValue(QJsonObject{{QStringLiteral("counts"), sampleTimePayOf(s).violationCounts.value(periodId)}});
    });
    // Reviews are stored per cycle and picked by the cycle_id of the query. This and the two
    // routes after it ask for the read right, unlike the pay routes above.
    route("/reviews", "hr.read", [](SampleStore &s, const RecordedRequest &r) {
        return QJsonValue(sampleTimePayOf(s).reviews.value(r.queryValue(QStringLiteral("cycle_id"))));
    });
    route("/review-criteria", "hr.read", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).reviewCriteria);
    });
    route("/review-cycles", "hr.read", [](SampleStore &s, const RecordedRequest &) {
        return QJsonValue(sampleTimePayOf(s).reviewCycles);
    });
    installSalaryComponentWrites(store);
}

}  // namespace quoven::standin
