/*
 * Answers with the forced scale if one is set, otherwise with the installed source's current
 * value, or 1.0 without a source.
 */
#include "ui/theme/TextScale.h"

namespace quoven {

namespace {
std::function<double()> &textScaleSource()
{
    static std::function<double()> source;
    return source;
}
std::optional<double> &forcedScale()
{
    static std::optional<double> forced;
    return forced;
}
}  // namespace

double textScale()
{
    if (forcedScale())
        return *forcedScale();
    const auto &source = textScaleSource();
    const double scale = source ? source() : 1.0;
    // Zero, negative and NaN values from the source all fail this comparison and become 1.0.
    return scale > 0 ? scale : 1.0;
}

void setTextScaleSource(std::function<double()> source)
{
    textScaleSource() = std::move(source);
}

void overrideTextScale(std::optional<double> scale)
{
    forcedScale() = scale;
}

}  // namespace quoven
