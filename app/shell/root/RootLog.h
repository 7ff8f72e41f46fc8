#pragma once

#include <QLoggingCategory>

// "[root]" lines of the app root and its gates.
Q_DECLARE_LOGGING_CATEGORY(lcRoot)
