#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quoven {

// The store's wall clock: UTC+7 all year round (no daylight saving).
QTimeZone storeTimeZone();

// "yyyy-MM-dd" of the date's own fields, as REST queries and filter keys
// expect; no time-zone conversion. Empty for an invalid date.
QString formatQueryDate(const QDate &date);
// The date of a "yyyy-MM-dd" text; invalid when the text is not one.
QDate parseQueryDate(const QString &text);

// The moment expressed in store time, so that its date and time fields read
// as the store's wall clock.
QDateTime toStoreTime(const QDateTime &moment);

// The store's calendar date now (from the app clock), whatever zone the PC
// is set to. Every day sent to the server (today, a week, a month, a range,
// the shared date-range controls' presets) counts from it: the server counts
// days in the store's zone.
QDate storeToday();

// The PC's local calendar date now (from the app clock): for what is shown
// on the PC's own calendar only, never for a day sent to the server.
QDate deviceToday();
// Today's date on the PC's clock, "yyyy-MM-dd".
QString todayIsoDate();

}  // namespace quoven
