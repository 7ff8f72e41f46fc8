/*
 * Matches request paths against route patterns, segment by segment. The constructor splits the
 * pattern into literal and {name} segments; match() splits the path with the same segmentsOf(),
 * then returns the captured values, or nullopt when the path does not fit.
 */
#include "PathPattern.h"

#include <QUrl>

namespace quoven::standin {

PathPattern::PathPattern(const QString &pattern) : m_text(pattern)
{
    QStringList names = segmentsOf(pattern);
    if (!names.isEmpty() && names.last() == QLatin1String("*")) {
        m_rest = true;
        names.removeLast();
    }
    for (const QString &name : names) {
        Segment segment;
        if (name.size() > 2 && name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}'))) {
            segment.parameter = true;
            segment.text = name.mid(1, name.size() - 2);
            m_specificity += 2;
        } else {
            segment.text = name;
            m_specificity += 4;
        }
        m_segments.append(segment);
    }
    if (!m_rest)
        m_specificity += 1;
}

QStringList PathPattern::segmentsOf(const QString &path)
{
    QString trimmed = path;
    const qsizetype queryAt = trimmed.indexOf(QLatin1Char('?'));
    if (queryAt >= 0)
        trimmed.truncate(queryAt);
    if (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    // Empty parts count, so "/a/" has two segments and does not match "/a", and "/" has one empty
    // segment.
    return trimmed.split(QLatin1Char('/'), Qt::KeepEmptyParts);
}

std::optional<QHash<QString, QString>> PathPattern::match(const QString &encodedPath) const
{
    const QStringList names = segmentsOf(encodedPath);
    if (m_rest ? names.size() < m_segments.size() : names.size() != m_segments.size())
        return std::nullopt;
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        // Decoding after the split keeps "%2F" inside its segment: "/a/x%2Fy" fits "/a/{id}" with
        // id "x/y".
        const QString decoded = QUrl::fromPercentEncoding(names.at(i).toUtf8());
        const Segment &segment = m_segments.at(i);
        if (segment.parameter) {
            if (decoded.isEmpty())
                return std::nullopt;
            values.insert(segment.text, decoded);
        } else if (decoded != segment.text) {
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace quoven::standin
