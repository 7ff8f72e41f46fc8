#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

namespace quoven {

// Initials of a person's name: the first characters of the second-to-last
// and last words ("Nguyễn Văn An" -> "VA"), one word gives its first
// character, no word "?".
QString initialsOf(QStringView name);

// The initials InitialsAvatar shows: last word, then first word
// ("Nguyễn Văn An" -> "AN"). It differs from initialsOf on purpose.
QString avatarInitials(QStringView name);

// The avatar colour of a name: one of eight, from a hash of the trimmed,
// lower-cased name, so "An" and "an " get the same colour.
QColor avatarColour(QStringView name);

}  // namespace quoven
