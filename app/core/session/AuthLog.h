#pragma once

#include <QLoggingCategory>

// "[auth]" lines of the token store and the session requests. They carry
// error type names, never a token or an account.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
