#pragma once

#include <QLoggingCategory>

// "[net]" and "[refresh]" lines of the HTTP client and the token refresh.
Q_DECLARE_LOGGING_CATEGORY(lcNet)

// The development log of every request and reply. Off unless switched on
// (QT_LOGGING_RULES="quoven.net.traffic.debug=true"); secrets are masked
// before anything is written to it.
Q_DECLARE_LOGGING_CATEGORY(lcNetTraffic)
