/*
 * A screen list taken from Qt, with nothing cached between calls.
 */
#pragma once

#include "core/platform/ScreenInfo.h"

namespace quoven {

class QtScreenInfo final : public ScreenInfo
{
public:
    QList<ScreenDescription> screens() const override;
};

}  // namespace quoven
