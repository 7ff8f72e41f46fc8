/*
 * Cuts a multipart/form-data body into parts. boundaryOf() takes the boundary from the
 * Content-Type, and parse() walks the body from delimiter to delimiter with it, passing each
 * Content-Disposition value to readDisposition() for the field and file names. Both header readers
 * share splitParameters() and unquote(), so quoted values may hold semicolons.
 */
#include "MultipartParser.h"

namespace quoven::standin {

namespace {

// Splits "a; b=\"x;y\"; c" at the semicolons that are not inside quotes.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> fields;
    QByteArray current;
    bool quoted = false;
    for (const char c : value) {
        // The quotes stay in the field, for unquote() to strip later.
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            fields.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    fields.append(current.trimmed());
    return fields;
}

QByteArray unquote(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

QByteArray MultipartParser::boundaryOf(const QByteArray &contentType)
{
    const QList<QByteArray> fields = splitParameters(contentType);
    // The type and parameter names are compared in lower case, while the boundary keeps its own,
    // as it must match the body byte for byte.
    if (fields.isEmpty() || fields.first().toLower() != QByteArrayLiteral("multipart/form-data"))
        return {};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype eq = fields.at(i).indexOf('=');
        if (eq > 0 && fields.at(i).left(eq).trimmed().toLower() == QByteArrayLiteral("boundary"))
            return unquote(fields.at(i).mid(eq + 1));
    }
    return {};
}

void MultipartParser::readDisposition(const QByteArray &value, MultipartPart &part)
{
    const QList<QByteArray> fields = splitParameters(value);
    for (const QByteArray &field : fields) {
        const qsizetype eq = field.indexOf('=');
        // Skips the leading "form-data", which has no equals sign, and a field with an empty name.
        if (eq <= 0)
            continue;
        const QByteArray key = field.left(eq).trimmed().toLower();
        const QString text = QString::fromUtf8(unquote(field.mid(eq + 1)));
        if (key == "name")
            part.name = text;
        else if (key == "filename")
            part.fileName = text;
    }
}

QList<MultipartPart> MultipartParser::parse(const QByteArray &body, const QByteArray &boundary)
{
    QList<MultipartPart> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;

    // Text before the first delimiter is skipped.
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break;  // closing delimiter
        if (body.mid(at, 2) != "\r\n")
            break;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            break;
        MultipartPart part;
        const QList<QByteArray> lines = body.mid(at, headersEnd - at).split('\n');
        for (QByteArray line : lines) {
            line = line.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            part.headers.append({name, value});
            if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0)
                readDisposition(value, part);
            else if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                part.contentType = value;
        }
        const qsizetype dataStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, not the data, so a file's
        // own final line break survives. Data cut off before the next delimiter drops that part
        // and ends the walk.
        const qsizetype dataEnd = body.indexOf(nextDelimiter, dataStart);
        if (dataEnd < 0)
            break;
        part.data = body.mid(dataStart, dataEnd - dataStart);
        parts.append(part);
        at = dataEnd + 2;  // onto the delimiter itself
    }
    return parts;
}

}  // namespace quoven::standin
