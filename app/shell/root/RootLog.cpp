/*
 * Defines the category named "quoven.root", the name that logging rules match.
 */
#include "shell/root/RootLog.h"

Q_LOGGING_CATEGORY(lcRoot, "quoven.root")
