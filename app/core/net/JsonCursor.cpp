#include "core/net/JsonCursor.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quoven {

bool JsonCursor::decodeKey(QByteArrayView raw, QString *out)
{
    if (!raw.contains('\\')) {
        *out = QString::fromUtf8(bare(raw));
        return true;
    }
    // Let the JSON parser decode the escapes of this one key.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + raw.toByteArray() + "]");
    if (!doc.isArray())
        return false;
    *out = doc.array().at(0).toString();
    return true;
}

}  // namespace quoven
