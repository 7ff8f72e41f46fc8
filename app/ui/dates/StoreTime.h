#pragma once

#include "core/time/StoreClock.h"

#include <QDate>
#include <QString>

namespace quoven {

// "yyyy-MM-dd" of the date's own fields, as REST queries and filter keys
// expect; no time-zone conversion. Empty for an invalid date.
QString formatQueryDate(const QDate &date);
// The date of a "yyyy-MM-dd" text; invalid when the text is not one.
QDate parseQueryDate(const QString &text);

// Today's date on the store's clock, "yyyy-MM-dd".
QString todayIsoDate();

}  // namespace quoven
