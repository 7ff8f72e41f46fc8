/*
 * Defines the logging category that the shell's log statements write to.
 */
#include "shell/home/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "quoven.shell")
