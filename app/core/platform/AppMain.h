#pragma once

#include <QStringList>

namespace quoven {

class PlatformServices;

// The app's entry, called by the host once the QApplication exists and every
// platform service is registered. args are the program's arguments without
// the program path. The main window comes from services.windowManager().
// Runs the event loop and answers the process exit code.
int appMain(const QStringList &args, PlatformServices &services);

}  // namespace quoven
