#pragma once

#include <QLoggingCategory>

// "[zns]" lines of the Zalo customer messages: their settings, usage, wallet
// and top-ups.
Q_DECLARE_LOGGING_CATEGORY(lcZns)
