#pragma once

#include "core/errors/AppFailure.h"
#include "core/errors/SignInFailures.h"

namespace quoven {

// The loopback listener of the browser sign-in could not be opened.
class LoopbackListenFailure : public AppFailure
{
public:
    explicit LoopbackListenFailure(QString reason)
        : AppFailure(withDetail("LoopbackListenFailure", reason))
    {
    }
};

}  // namespace quoven
