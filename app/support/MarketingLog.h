#pragma once

#include <QLoggingCategory>

// The promotions pages and their requests ("[marketing]").
Q_DECLARE_LOGGING_CATEGORY(lcMarketing)
