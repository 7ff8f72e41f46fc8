#pragma once

#include <QLoggingCategory>

// Image preparation and upload; lines start with "[upload]".
Q_DECLARE_LOGGING_CATEGORY(lcUpload)
