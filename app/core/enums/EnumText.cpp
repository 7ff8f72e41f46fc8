/*
 * Turns an enumeration's stringified value list into names, in declaration order, so that "auto_,
 * loi" gives "auto" and "loi".
 */
#include "core/enums/EnumText.h"

namespace quoven::detail {

QStringList splitEnumValueNames(const char *valueList)
{
    QStringList names;
    const QString all = QString::fromLatin1(valueList);
    for (const QString &part : all.split(u',', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        if (name.endsWith(u'_'))
            name.chop(1);
        names.append(name);
    }
    return names;
}

}  // namespace quoven::detail
