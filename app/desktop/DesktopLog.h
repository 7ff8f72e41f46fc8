#pragma once

#include <QLoggingCategory>

// "[desktop]", "[desk]", "[fcm]" and "[notif]" lines of the tray, the desk channel, push messages and toasts.
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
