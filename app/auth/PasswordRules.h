#pragma once

#include <QString>

namespace quoven {

// The client's own password checks. Nothing is trimmed: a space is part of
// the password.
// At least 8 characters, counted as Unicode code points (an accented
// Vietnamese letter counts once).
bool meetsMinPasswordLength(const QString &password);
// More than 72 bytes in UTF-8: the server's hash reads no further, so the
// rest would silently not count.
bool exceedsPasswordByteLimit(const QString &password);

}  // namespace quoven
