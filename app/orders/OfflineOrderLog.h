#pragma once

#include <QLoggingCategory>

// "[ban-ngoai-tuyen]": the device queue of counter orders sold offline.
Q_DECLARE_LOGGING_CATEGORY(lcOfflineQueue)
