#pragma once

#include <QLoggingCategory>

// "[staff]" lines of the employee screens and their writes.
Q_DECLARE_LOGGING_CATEGORY(lcStaff)
