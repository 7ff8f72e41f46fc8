#pragma once

#include <QLoggingCategory>

// "[onboarding]" lines of the store set-up and the store settings.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
