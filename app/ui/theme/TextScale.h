#pragma once

#include <functional>
#include <optional>

namespace quoven {

// The user's text scale (1.0: normal size), asked by the rows that grow with
// larger text (textLinesHeight). The host's platform layer installs a reader
// of the system setting; without one the answer is 1.0.
double textScale();
void setTextScaleSource(std::function<double()> source);
// Forces the answer (tests); none goes back to asking the platform.
void overrideTextScale(std::optional<double> scale);

}  // namespace quoven
