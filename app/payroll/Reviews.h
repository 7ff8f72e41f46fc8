#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// The review lists load and reload but nothing shows them yet, so their
// records keep (almost) nothing; the readers still check the kind of every
// key the server sends, and a value of the wrong JSON type fails the read
// with RecordParseFailure.

// One criterion's score inside a review: "criteria_id", "criteria_name"
// (texts), "weight", "score" (numbers).
struct ReviewScore
{
    static ReviewScore fromJson(const QJsonObject &json);
    bool operator==(const ReviewScore &) const = default;
};

// One review: "id", "cycle_id", "employee_id", "employee_name",
// "reviewer_name", "status", "comment" (texts), "overall" (a number) and
// "scores" (a list of ReviewScore objects).
struct Review
{
    static Review fromJson(const QJsonObject &json);
    bool operator==(const Review &) const = default;
};

// A criterion reviews are scored on; "id" is only checked.
struct ReviewCriterion
{
    QString name;
    qint64 weight = 1;  // 1 when missing, not 0
    qint64 sortOrder = 0;
    bool isActive = true;

    static ReviewCriterion fromJson(const QJsonObject &json);
    // name, weight, sort_order, is_active, in that order (no id).
    QByteArray toJsonText() const;
    bool operator==(const ReviewCriterion &) const = default;
};

// A review cycle: "id", "name", "status" (texts), "review_count" (a number).
struct ReviewCycle
{
    static ReviewCycle fromJson(const QJsonObject &json);
    bool operator==(const ReviewCycle &) const = default;
};

// GET "/reviews?cycle_id=", "/review-criteria" and "/review-cycles" under
// the store's HR base.
QCoro::Task<QList<Review>> fetchReviews(std::shared_ptr<HrRepository> repository, QString storeId, QString cycleId);
QCoro::Task<QList<ReviewCriterion>> fetchReviewCriteria(std::shared_ptr<HrRepository> repository, QString storeId);
QCoro::Task<QList<ReviewCycle>> fetchReviewCycles(std::shared_ptr<HrRepository> repository, QString storeId);

// The reviews of a cycle keyed by its id ("" is an empty list, nothing
// sent), the criteria and the cycles. Each stays loading while no store is
// chosen; on the app-wide reset list.
extern const AsyncFamily<QList<Review>> reviewsProvider;
extern const AsyncProvider<QList<ReviewCriterion>> reviewCriteriaProvider;
extern const AsyncProvider<QList<ReviewCycle>> reviewCyclesProvider;

}  // namespace quoven
