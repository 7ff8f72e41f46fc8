#pragma once

#include "core/platform/ScreenInfo.h"

namespace quoven::test {

// One 1920 x 1080 primary screen at scale 1 unless a test says otherwise.
class FakeScreenInfo final : public ScreenInfo
{
public:
    QList<ScreenDescription> screens() const override { return list; }

    QList<ScreenDescription> list{
        {QStringLiteral("fake-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1.0, true}};
};

}  // namespace quoven::test
