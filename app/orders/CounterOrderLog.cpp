/*
 * Defines the counter order logging category once, for the files that include its header.
 */
#include "orders/CounterOrderLog.h"

Q_LOGGING_CATEGORY(lcCounterOrder, "quoven.orders.counter")
