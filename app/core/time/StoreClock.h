#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QTimeZone>

namespace quoven {

// The store's wall clock: UTC+7 all year round (no daylight saving). Every
// moment of the store's life (an order, a clock-in, a shift, a report's
// hour) is shown on it, whatever zone the PC is set to, so that a day
// heading (the store's day) and the times under it always agree.
QTimeZone storeTimeZone();

// The moment expressed in store time, so that its date and time fields read
// as the store's wall clock. The same instant; an invalid moment stays
// invalid.
QDateTime toStoreTime(const QDateTime &moment);

// The moment at `time` on `day` of the store's calendar.
QDateTime storeMoment(const QDate &day, const QTime &time);

// The store's calendar date now (from the app clock), whatever zone the PC
// is set to. Every day sent to the server (today, a week, a month, a range,
// the shared date-range controls' presets) counts from it: the server counts
// days in the store's zone.
QDate storeToday();

// The moment on the store's clock written with a QDateTime pattern
// ("HH:mm dd/MM"); empty for an invalid moment.
QString formatStoreTime(const QDateTime &moment, QStringView pattern);

}  // namespace quoven
