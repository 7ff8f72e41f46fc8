#pragma once

#include <QLoggingCategory>

// "[startup]" lines of the start-up sequence.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
