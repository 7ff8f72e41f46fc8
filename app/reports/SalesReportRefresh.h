#pragma once

#include <QString>

namespace quoven {

class ProviderContainer;

// The sales report's refresh: its four figures of the range `rangeKey`
// ("{from}|{to}"), then every dish-ratings report, whatever its range or
// sort. Returns at once; the watched ones reload by themselves.
void refreshSalesReport(ProviderContainer &container, const QString &rangeKey);

}  // namespace quoven
