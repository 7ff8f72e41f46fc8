#pragma once

#include <QLoggingCategory>

// "[goi-nv]": the open staff calls of the store and their alerts.
Q_DECLARE_LOGGING_CATEGORY(lcStaffCalls)
