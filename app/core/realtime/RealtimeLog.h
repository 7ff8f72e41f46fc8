#pragma once

#include <QLoggingCategory>

// "[realtime]" lines of the websocket clients.
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)
