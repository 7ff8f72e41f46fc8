#pragma once

class QNetworkAccessManager;

namespace quoven {

// The process's network managers. Each lives as long as the application
// object: replies being awaited never outlive their manager.

// Keeps connections alive between requests: reads and images.
QNetworkAccessManager &networkManager();

// For requests that must reach the server at most once (writes, and reads
// the caller may not repeat). Every request it makes goes over HTTP/1.1 with
// "Connection: close", so no connection ever lies idle in it: each request
// opens a connection of its own, which the server cannot have closed while
// it waited for reuse.
QNetworkAccessManager &freshConnectionManager();

// Closes the connections both managers keep for reuse. Their clean-up is
// queued: called before the application object goes, with the event loop
// turned after it, so nothing of them is left when the process ends.
void dropIdleConnections();

}  // namespace quoven
