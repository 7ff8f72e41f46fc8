/*
 * Builds JSON object text by hand so that members keep the order of the list; values are first
 * turned into text, then joined.
 */
#include "core/net/OrderedJson.h"

#include "core/net/JsonBody.h"

#include <QLocale>
#include <cmath>

namespace quoven {

QByteArray orderedJsonObjectText(const QList<QPair<QString, QJsonValue>> &members)
{
    QList<QPair<QString, QByteArray>> texts;
    texts.reserve(members.size());
    for (const auto &member : members)
        texts.append({member.first, compactJsonText(member.second)});
    return orderedJsonObjectFromTexts(texts);
}

QByteArray orderedJsonObjectFromTexts(const QList<QPair<QString, QByteArray>> &members)
{
    QByteArray text("{");
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            text += ',';
        text += compactJsonText(QJsonValue(members.at(i).first));  // quoted and escaped
        text += ':';
        // Inserted as it stands, so it must already be valid JSON text.
        text += members.at(i).second;
    }
    text += '}';
    return text;
}

QByteArray jsonRealText(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    // Takes the fewest digits that read back as the same double: 0.1 stays "0.1", 12 gives "12"
    // and then "12.0", and 1e+30 is left alone.
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains('.') && !text.contains('e') && !text.contains('E'))
        text += ".0";
    return text;
}

}  // namespace quoven
