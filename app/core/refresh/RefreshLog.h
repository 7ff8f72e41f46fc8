#pragma once

#include <QLoggingCategory>

// Data-list lifecycle: caching, app-wide reloads, refreshers.
Q_DECLARE_LOGGING_CATEGORY(lcRefresh)
