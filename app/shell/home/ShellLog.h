#pragma once

#include <QLoggingCategory>

// The navigation shell's log lines start with "[shell]".
Q_DECLARE_LOGGING_CATEGORY(lcShell)
