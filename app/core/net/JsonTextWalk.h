#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace quoven {

// One step from a value to one of its children: a member key, or an element
// index (`index` >= 0) inside a list.
struct JsonPathPart
{
    QString key;
    qsizetype index = -1;

    bool isIndex() const { return index >= 0; }
    bool isKey(QStringView name) const { return index < 0 && key == name; }
};

enum class JsonTextKind { object, array, string, number, literal };

// What a parsed document forgets and the reply text still holds: the order
// in which the members of an object were written, and how a number was
// written ("18" or "18.0"; the parser keeps both as the whole number 18).
// `visit` runs for every value in the order of the text, a container when it
// opens (before its children), with the path from the root to the value and,
// for a scalar, its raw text (a string with its quotes and escapes). Answers
// false when the text is not one JSON value; what was visited up to the fault
// has been visited, so a caller that needs the whole walk drops its result.
using JsonTextVisitor = std::function<void(const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView raw)>;
bool walkJsonText(QByteArrayView text, const JsonTextVisitor &visit);

// Whether a number's raw text is written as a real: with a decimal point or
// an exponent ("18.0", "1e2"), rather than as a plain integer ("18").
bool jsonNumberWrittenAsReal(QByteArrayView raw);

}  // namespace quoven
