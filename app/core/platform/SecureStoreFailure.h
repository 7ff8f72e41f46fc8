#pragma once

#include "core/platform/PlatformFailure.h"

namespace quoven {

// The secure store could not read, write or remove a key.
class SecureStoreFailure : public PlatformFailure
{
public:
    using PlatformFailure::PlatformFailure;
};

}  // namespace quoven
