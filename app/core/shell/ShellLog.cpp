/*
 * Defines the lcShell logging category, under the name quoven.shell.
 */
#include "core/shell/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "quoven.shell")
