/*
 * Derives the short text and the colour that stand for a person from the name alone, so the same
 * name gives the same result in any run. Both initials rules share wordsOf, which drops
 * surrounding and repeated white space.
 */
#include "ui/Initials.h"

#include "ui/Format.h"

#include <QRegularExpression>

namespace quoven {

namespace {

QStringList wordsOf(QStringView name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return name.trimmed().toString().split(spaces, Qt::SkipEmptyParts);
}

}  // namespace

QString initialsOf(QStringView name)
{
    const QStringList words = wordsOf(name);
    if (words.isEmpty() || words.first().isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return firstCharacters(words.first(), 1).toUpper();
    return (firstCharacters(words.at(words.size() - 2), 1) + firstCharacters(words.last(), 1)).toUpper();
}

QString avatarInitials(QStringView name)
{
    const QStringList words = wordsOf(name);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return firstCharacters(words.first(), 1).toUpper();
    // The last word leads here: "An Bình" gives "BA", where initialsOf gives "AB".
    return (firstCharacters(words.last(), 1) + firstCharacters(words.first(), 1)).toUpper();
}

QColor avatarColour(QStringView name)
{
    static const QColor colours[] = {QColor(0x1F, 0x6F, 0x5C), QColor(0x2A, 0x5D, 0x9F), QColor(0x8A, 0x4B, 0x7A),
                                     QColor(0x9A, 0x5B, 0x22), QColor(0x3F, 0x6B, 0x23), QColor(0x7A, 0x3B, 0x3B),
                                     QColor(0x4A, 0x4E, 0x8F), QColor(0x19, 0x6B, 0x76)};
    const QString key = name.trimmed().toString().toLower();
    // The remainder keeps h below 2^31, so h * 31 plus a code unit can't overflow 64 bits. "an"
    // gives 97 * 31 + 110 = 3117, and 3117 % 8 = 5 picks the sixth colour.
    quint64 h = 0;
    for (QChar unit : key)
        h = (h * 31 + unit.unicode()) % (quint64(1) << 31);
    return colours[h % 8];
}

}  // namespace quoven
