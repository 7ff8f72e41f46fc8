#pragma once

#include "core/session/SignedInUser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <string>

namespace quoven {

// The records of a list reply, in the reply's order, each read by
// Record::fromJson. An element that is not an object, or that its reader
// refuses, fails the whole list with RecordParseFailure: a screen shows its
// failure view rather than half a list.
template<class Record>
QList<Record> recordListOf(const QJsonArray &list, const char *what)
{
    QList<Record> records;
    records.reserve(list.size());
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw RecordParseFailure(std::string(what) + ": an element is not an object");
        records.append(Record::fromJson(element.toObject()));
    }
    return records;
}

}  // namespace quoven
