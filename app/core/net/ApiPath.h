#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <stdexcept>

namespace quoven {

// A path segment that cannot be sent: empty, "." or "..". Ids never look like
// that; one that does came from somewhere it should not have.
class InvalidPathSegment : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// One path segment, percent-encoded: "/", "?", "#", "%" and everything
// outside the unreserved characters are escaped, so an id can never change
// the shape of the path it is put into.
QString encodePathSegment(QStringView segment);

// The one way repositories build request paths:
//   apiPath({u"stores", storeId, u"orders", orderId}) -> "/stores/s%2F1/orders/42"
// Every part is one segment, encoded with encodePathSegment.
QString apiPath(std::initializer_list<QStringView> segments);
QString apiPath(const QStringList &segments);

}  // namespace quoven
