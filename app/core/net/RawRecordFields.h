#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The raw text of chosen top-level fields of every object in one list of a
// reply ({"<list>": [ {...}, {...} ]}), read in one forward pass over the
// reply bytes without making a string: a list of thousands of records then
// reads its plain fields straight from the bytes instead of looking each one
// up in the parsed object.
//
// `fields` are plain ASCII names. For element i, field f: values[i * fields
// + f] is the value as written (a string with its quotes and escapes, a
// number, a literal, or a whole container), empty when absent or under a key
// written with escapes (the caller then asks the parsed object; without an
// escaped key in the element, empty means absent). A repeated
// field or list keeps the last one, as the parser does. An element that is
// not an object has every field empty.
struct RawRecordFields
{
    qsizetype fieldCount = 0;
    qsizetype elementCount = 0;
    QList<QByteArrayView> values;
    QList<bool> escapedKeys;  // per element: whether any of its keys has escapes
    bool allObjects = true;   // whether every element is an object

    QByteArrayView at(qsizetype element, qsizetype field) const { return values.at(element * fieldCount + field); }
};

// Nothing when the bytes are not one JSON value whose root is an object
// (the parsed object is then all there is). The views point into `body`.
std::optional<RawRecordFields> scanRawRecordFields(QByteArrayView body, QLatin1StringView listKey,
                                                   const QList<QLatin1StringView> &fields);

// A raw value read as the record field readers read the parsed one, when it
// is written plainly: a string without escapes, a whole number of at most 15
// digits, true or false. Nothing for anything else (absent, null, escaped,
// another type): the caller asks the parsed object, which gives the default
// or the error.
std::optional<QString> plainRawText(QByteArrayView raw);
// The same test, answering the text's UTF-8 bytes between its quotes.
std::optional<QByteArrayView> plainRawTextBytes(QByteArrayView raw);
std::optional<qint64> plainRawInteger(QByteArrayView raw);
std::optional<bool> plainRawFlag(QByteArrayView raw);

}  // namespace quoven
