#pragma once

#include "reports/DishRatings.h"
#include "ui/ChipTone.h"
#include "core/texts/AppTexts.h"

#include <QString>

namespace quoven {

// The forms of the dish ratings board by the width it gets: a table with
// the distribution column from 760, without it from 520, cards below.
enum class DishTableLayout { day, vua, the };
DishTableLayout dishTableLayoutFor(int width);

// The row's menu item id, or "ten:" and the name for a dish no longer on
// the menu; keeps the keys of the row's controls apart.
QString dishRowKey(const DishRatingRow &row);

// The text and tone of a reason code; an unknown code is "Lý do khác".
QString dishReasonLabel(const AppLocalizations &texts, const QString &code);
ChipTone dishReasonTone(const QString &code);

// One decimal in the language's number format (4,5 / 4.5).
QString formatAverage(const AppLocalizations &texts, double average);
// The share of 1★ and 2★ as a whole percent (0.125 -> 13).
int lowSharePercent(double lowShare);

// "12 lượt" / "1 rating", "12 ratings".
QString dishRatingCountText(const AppLocalizations &texts, qint64 count);
// The board's summary: "12 lượt · TB 4,5★" / "12 ratings · avg 4.5★".
QString dishRatingsSummaryText(const AppLocalizations &texts, qint64 total, double average);

// "5★ 3 · 4★ 0 · … · 1★ 1", from five stars down to one.
QString dishDistributionText(const QList<qint64> &distribution);

// The dish-ratings key "{from}|{to}|{sort}".
QString dishRatingsKey(const QString &from, const QString &to, const QString &sort);

}  // namespace quoven
