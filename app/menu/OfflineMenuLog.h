#pragma once

#include <QLoggingCategory>

// "[ban-ngoai-tuyen]" lines of the offline menu copy.
Q_DECLARE_LOGGING_CATEGORY(lcOfflineMenu)
