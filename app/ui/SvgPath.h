#pragma once

#include <QPainterPath>
#include <QString>
#include <stdexcept>

namespace quoven {

// SVG path data the parser cannot read: the message says why, the source is
// the whole path text.
class SvgPathFormatError : public std::runtime_error
{
public:
    SvgPathFormatError(const QString &message, const QString &source);
    const QString &message() const { return m_message; }
    const QString &source() const { return m_source; }

private:
    QString m_message;
    QString m_source;
};

// SVG path data with the absolute commands M, L, H, V, C and Z to a painter
// path. Relative (lower-case) and other commands fail with
// SvgPathFormatError.
QPainterPath parseSvgPath(const QString &data);

}  // namespace quoven
