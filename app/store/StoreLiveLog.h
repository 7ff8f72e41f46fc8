#pragma once

#include <QLoggingCategory>

// "[live]": the store's realtime socket and the live refresh it drives.
Q_DECLARE_LOGGING_CATEGORY(lcStoreLive)
