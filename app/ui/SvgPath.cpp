/*
 * Turns SVG path text into drawing calls on a QPainterPath. parseSvgPath() first cuts the text
 * into command letters and numbers, then walks these tokens with one current command that repeats
 * while numbers follow, so "H 5 8" draws two lines. H and V take their missing coordinate from
 * current. An unsupported letter or a missing number throws SvgPathFormatError and the partly
 * built path is lost; empty text gives an empty path.
 */
#include "ui/SvgPath.h"

#include <QRegularExpression>

namespace quoven {

// what() carries both parts in UTF-8 as "message (source)", while message() and source() return
// them apart.
SvgPathFormatError::SvgPathFormatError(const QString &message, const QString &source)
    : std::runtime_error((message + QStringLiteral(" (") + source + u')').toStdString())
    , m_message(message)
    , m_source(source)
{
}

QPainterPath parseSvgPath(const QString &data)
{
    // Spaces and commas match nothing and drop out. A minus sign or a second point starts a new
    // number: "10-5" gives 10 and -5, "1.5.5" gives 1.5 and .5.
    static const QRegularExpression tokenPattern(
        QStringLiteral(R"([A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QStringList tokens;
    for (auto it = tokenPattern.globalMatch(data); it.hasNext();)
        tokens << it.next().captured();

    auto isCommand = [](const QString &token) { return token.size() == 1 && token[0].isLetter() && token[0].unicode() < 128; };

    QPainterPath path;
    QChar command;  // null: none
    QPointF current(0, 0);
    qsizetype pos = 0;

    auto takeNumber = [&]() -> double {
        if (pos >= tokens.size() || isCommand(tokens.at(pos)))
            throw SvgPathFormatError(QStringLiteral("path thiếu số sau lệnh ") + command, data);
        return tokens.at(pos++).toDouble();
    };

    // Each pass takes at least one token or throws, so the loop ends.
    while (pos < tokens.size()) {
        if (isCommand(tokens.at(pos)))
            command = tokens.at(pos++).at(0);
        switch (command.unicode()) {
        case u'M': {
            // Coordinates go into locals one by one because C++ leaves the evaluation order of
            // call arguments open; takeNumber() calls written inside moveTo() could swap x and y.
            const double x = takeNumber();
            const double y = takeNumber();
            path.moveTo(x, y);
            current = QPointF(x, y);
            command = u'L';  // further pairs draw lines
            break;
        }
        case u'L': {
            const double x = takeNumber();
            const double y = takeNumber();
            path.lineTo(x, y);
            current = QPointF(x, y);
            break;
        }
        case u'H': {
            const double x = takeNumber();
            path.lineTo(x, current.y());
            current.setX(x);
            break;
        }
        case u'V': {
            const double y = takeNumber();
            path.lineTo(current.x(), y);
            current.setY(y);
            break;
        }
        case u'C': {
            const double x1 = takeNumber();
            const double y1 = takeNumber();
            const double x2 = takeNumber();
            const double y2 = takeNumber();
            const double x = takeNumber();
            const double y = takeNumber();
            path.cubicTo(x1, y1, x2, y2, x, y);
            current = QPointF(x, y);
            break;
        }
        case u'Z':
            path.closeSubpath();
            command = QChar();  // the current point stays where it was
            break;
        default:
            // A null command means that a number came before the first letter or straight after Z.
            throw SvgPathFormatError(QStringLiteral("lệnh path không hỗ trợ: ")
                                         + (command.isNull() ? QStringLiteral("null") : QString(command)),
                                     data);
        }
    }
    return path;
}

}  // namespace quoven
