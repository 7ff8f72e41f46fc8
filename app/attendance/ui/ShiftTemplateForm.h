#pragma once

#include "attendance/ShiftWrites.h"

#include "core/texts/AppTexts.h"

#include <memory>
#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;

// The add/edit form of a shift template: name, start and end, break, late
// grace, and the six colour circles (`input->paletteIndex` selected). Its
// "Lưu" closes the route with true, the fields left in `input`; "Huỷ"
// dismisses it.
QWidget *shiftTemplateFormCard(DialogRoute &route, const AppLocalizations &t,
                               const std::optional<ShiftTemplate> &edited, std::shared_ptr<ShiftTemplateFormInput> input);

// The fields of a form opened on `edited` (none: adding, break "0").
ShiftTemplateFormInput shiftTemplateFormStart(const std::optional<ShiftTemplate> &edited, int paletteIndex);

}  // namespace quoven
