#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace quoven {

// One message of the desk channel: {"title": …, "body": …, "data": {…}}.
struct DeskMessage
{
    QString title;
    QString body;
    QMap<QString, QString> data;

    bool operator==(const DeskMessage &) const = default;
};

// A text frame of the desk socket; none when it is not a JSON object.
// Mistyped titles and bodies read as ""; data values keep their text form
// (numbers as digits, booleans as "true"/"false"), null values are left out.
std::optional<DeskMessage> decodeDeskMessage(const QString &frame);

}  // namespace quoven
