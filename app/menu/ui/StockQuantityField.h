#pragma once

#include "ui/InputFormatters.h"

#include <QString>
#include <functional>

namespace quoven {

class AppTextField;
class ProviderContainer;

// Lets only the digits 0 to 9 and "." through; anything else typed is
// dropped (a comma among them: "1,5" becomes "15").
class StockQuantityInputFormatter final : public TextInputFormatter
{
public:
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;
};

// A one-line quantity box with the decimal number keyboard and the filter
// above.
AppTextField *stockQuantityField(ProviderContainer &container, const QString &text, const QString &label = {},
                                 std::function<void(const QString &)> onChanged = {});

}  // namespace quoven
