#pragma once

#include <memory>

namespace quoven {

class Toaster;
class TrayService;

// The platform's toasts: the Windows notification centre on Windows, the
// desktop's notification service over D-Bus elsewhere, with the tray's
// balloon message where neither answers.
std::unique_ptr<Toaster> makeSystemToaster(TrayService &tray);

}  // namespace quoven
