/*
 * Joins segments into a request path, each one encoded and led by its own slash.
 */
#include "core/net/ApiPath.h"

#include <QUrl>

namespace quoven {

QString encodePathSegment(QStringView segment)
{
    // Percent-encoding leaves dots as they are, so "." and ".." would act as path steps, and an
    // empty segment would give "//".
    if (segment.isEmpty() || segment == u"." || segment == u"..")
        throw InvalidPathSegment("path segment must not be empty, \".\" or \"..\"");
    return QString::fromLatin1(QUrl::toPercentEncoding(segment.toString()));
}

QString apiPath(std::initializer_list<QStringView> segments)
{
    QString path;
    for (QStringView segment : segments)
        path += u'/' + encodePathSegment(segment);
    return path;
}

QString apiPath(const QStringList &segments)
{
    QString path;
    for (const QString &segment : segments)
        path += u'/' + encodePathSegment(segment);
    return path;
}

}  // namespace quoven
