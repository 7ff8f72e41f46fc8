#pragma once

class QObject;

namespace quoven {

class AppRouter;
class ProviderContainer;

// For the memory benchmark only: with QUOVEN_MEMORY_PROBE=1 in the
// environment, the app signs in with QUOVEN_MEMORY_PROBE_EMAIL and
// QUOVEN_MEMORY_PROBE_PASSWORD once the sign-in page shows, marks the welcome
// tour seen, opens the orders page and, once it has settled, prints
// "QUOVEN_MEMORY orders rss_kb=<n>"; then opens every page of the side rail
// once, goes back to orders and prints "QUOVEN_MEMORY every_page rss_kb=<n>",
// and ends the application. Does nothing without the variable.
void installMemoryProbe(ProviderContainer &container, AppRouter &router, QObject *parent);

}  // namespace quoven
