#pragma once

#include <QStringList>

namespace quoven {

// For the start-up benchmark and the start-up checks only: with
// QUOVEN_STARTUP_PROBE=1 in the environment, the first painted frame of the
// sign-in page (the page the router shows at "/login") prints one line to
// standard output as soon as that frame's painting is through (ahead of the
// work that waits for the first frame), and ends the application:
//
//   QUOVEN_FIRST_PAINT peak_rss_kb=<n> image_plugins=<names> [<mark>_ms=<t> ...]
//
// image_plugins lists the image-format plugins loaded into the process by
// then ("svg,jpeg"; "-" for none), from the loader's list of its objects
// (the libraries /proc/self/maps shows). Where the
// launcher put its clock reading of the launch in QUOVEN_STARTUP_PROBE_LAUNCH_MS
// (milliseconds since the epoch), the line also carries the milliseconds from
// the launch to each mark, read on the app's clock: main_ms (the program's
// main() begins), app_ms (the application object exists), page_ms (the first
// page is built and in the window), paint_ms (its first paint begins) and
// frame_ms (that frame is through). The probe arms itself when the
// application object is created and does nothing without the variable.
void installStartupProbe();

enum class StartupMark { main, application, firstPage };

// Notes when a step of the start was reached; nothing without the variable.
void markStartup(StartupMark mark);

// The image-format plugins the process has loaded, by the name of their
// format ("svg" for libqsvg.so), sorted; empty where the C library cannot
// list its loaded objects.
QStringList loadedImagePlugins();

}  // namespace quoven
