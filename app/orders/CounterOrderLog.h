#pragma once

#include <QLoggingCategory>

// "[counter]": counter orders put together and sent from the create-order page.
Q_DECLARE_LOGGING_CATEGORY(lcCounterOrder)
