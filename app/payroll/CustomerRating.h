#pragma once

#include "core/state/Providers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// One customer's rating of the staff and service. Missing or null fields
// read as their defaults (score 0, texts "", no tags, no time); an empty or
// unreadable time reads as none. A value of the wrong JSON type fails the
// read with RecordParseFailure.
struct CustomerRating
{
    QString staffName;
    qint64 score = 0;
    QString comment;
    QStringList tags;  // empty codes left out, the rest in the order sent
    std::optional<QDateTime> createdAt;
    QString scope;  // "WHOLE", "SERVICE", or whatever the server names it

    static CustomerRating fromJson(const QJsonObject &json);
    bool operator==(const CustomerRating &) const = default;
};

// The store's customer ratings: GET "/performance/ratings" under the HR
// base, in the order received, with no date range. Stays loading while no
// store is chosen; on the app-wide reset list.
extern const AsyncProvider<QList<CustomerRating>> customerRatingsProvider;

}  // namespace quoven
