#pragma once

#include <QDate>
#include <QString>

namespace quoven {

class AppLocalizations;

// The text of a date-range control: "dd/MM" for one day ("Today · dd/MM"
// when that day is `today`), else "dd/MM – dd/MM". `from` and `to` are
// "yyyy-MM-dd" texts.
QString dateRangeLabel(const QString &from, const QString &to, const QDate &today, const AppLocalizations &texts);

}  // namespace quoven
