/*
 * Defines the "quoven.store" category; a filter rule covers "quoven.store.live" too only with a
 * wildcard.
 */
#include "store/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "quoven.store")
