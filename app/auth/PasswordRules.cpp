/*
 * Measures a password in code points for the minimum and in UTF-8 bytes for the maximum.
 */
#include "auth/PasswordRules.h"

#include <QList>

namespace quoven {

namespace {
constexpr qsizetype minPasswordCodePoints = 8;
constexpr qsizetype maxPasswordUtf8Bytes = 72;
}  // namespace

bool meetsMinPasswordLength(const QString &password)
{
    // An emoji stored as two UTF-16 units counts once here.
    return password.toUcs4().size() >= minPasswordCodePoints;
}

bool exceedsPasswordByteLimit(const QString &password)
{
    return password.toUtf8().size() > maxPasswordUtf8Bytes;
}

}  // namespace quoven
