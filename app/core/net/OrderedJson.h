#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace quoven {

// A JSON object text with its keys in the order given: QJsonObject sorts its
// keys, and some bodies are compared or signed as sent. Values are written
// compactly.
QByteArray orderedJsonObjectText(const QList<QPair<QString, QJsonValue>> &members);

// The same from member values already written as JSON text (a nested ordered
// object, a real written by jsonRealText).
QByteArray orderedJsonObjectFromTexts(const QList<QPair<QString, QByteArray>> &members);

// A real as JSON text that keeps the point of a whole value ("12.0"), which
// QJsonDocument drops ("12"), so the server reads it as a decimal field.
// Non-finite values, which JSON cannot carry, are written as null.
QByteArray jsonRealText(double value);

}  // namespace quoven
