#pragma once

class QMainWindow;

namespace quoven {

class PlatformServices;

// Registers the real platform services: first the ten plugins in their fixed
// order (file selector, secure store, save image, location, print, screen
// information, share, tray, URL launcher, window manager), then the others.
// The window is the program's main window; it must outlive the services.
void registerPlugins(PlatformServices &services, QMainWindow &window);

}  // namespace quoven
