#pragma once

#include "core/texts/AppTexts.h"
#include "reports/SalesReport.h"

#include <optional>

class QWidget;

namespace quoven {

// The revenue charts, as plain widgets. Their code and Qt Charts (with its
// OpenGL libraries) are the largest part of what the sign-in page does not
// need: where the program keeps them in a module of their own, the module
// is loaded with the first chart. Wherever the charts' code is linked in,
// it provides the makers when it loads.
QWidget *makeRevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent = nullptr);
QWidget *makeRevenueWeekChart(const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                              const AppLocalizations &texts, QWidget *parent = nullptr);

using RevenueBarChartMaker = QWidget *(*)(const SalesSeries &, const AppLocalizations &, QWidget *);
using RevenueWeekChartMaker = QWidget *(*)(const SalesSeries &, bool, bool, std::optional<double>,
                                           const AppLocalizations &, QWidget *);
void provideRevenueBarChart(RevenueBarChartMaker maker);
void provideRevenueWeekChart(RevenueWeekChartMaker maker);

}  // namespace quoven
