#pragma once

#include <QLoggingCategory>

// "[support]" and "[thong-bao-he-thong]" lines of the support contacts and the system status.
Q_DECLARE_LOGGING_CATEGORY(lcSupport)
