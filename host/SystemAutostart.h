#pragma once

#include <memory>

namespace quoven {

class Autostart;

// The platform's start-with-the-OS service: the current user's Run key on
// Windows, the freedesktop autostart folder on Linux.
std::unique_ptr<Autostart> makeSystemAutostart();

}  // namespace quoven
