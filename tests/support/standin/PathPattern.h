#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven::standin {

// A route path: literal segments, "{name}" segments that take any one
// non-empty segment, and an optional last "*" that takes the rest of the path
// (zero or more segments). "/ws/desk/" and "/ws/desk" are different paths.
class PathPattern {
public:
    explicit PathPattern(const QString &pattern);

    const QString &text() const { return m_text; }
    // Higher for patterns with more literal segments, so "/stores/current"
    // wins over "/stores/{id}".
    int specificity() const { return m_specificity; }

    // The decoded values of the {name} segments when the (percent-encoded)
    // path matches; none otherwise.
    std::optional<QHash<QString, QString>> match(const QString &encodedPath) const;

    static QStringList segmentsOf(const QString &path);

private:
    struct Segment {
        QString text;
        bool parameter = false;
    };
    QString m_text;
    QList<Segment> m_segments;
    bool m_rest = false;
    int m_specificity = 0;
};

}  // namespace quoven::standin
