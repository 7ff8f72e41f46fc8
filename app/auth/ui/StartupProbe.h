#pragma once

namespace quoven {

// For the start-up benchmark only: with QUOVEN_STARTUP_PROBE=1 in the
// environment, the first painted frame of the sign-in page (the page the
// router shows at "/login") prints one line,
// "QUOVEN_FIRST_PAINT peak_rss_kb=<n>", to standard output and ends the
// application. It arms itself when the application object is created and
// does nothing without the variable.
void installStartupProbe();

}  // namespace quoven
