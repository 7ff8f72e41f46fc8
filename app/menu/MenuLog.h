#pragma once

#include <QLoggingCategory>

// "[menu]" lines of the menu lists and their writes.
Q_DECLARE_LOGGING_CATEGORY(lcMenu)
