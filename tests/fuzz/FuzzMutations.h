#pragma once

#include "FuzzTargets.h"

#include <QByteArray>
#include <QList>

namespace quoven::fuzz {

// `count` variants of `seed`, the same on every run and machine for the same
// arguments: each stacks one to three changes of the kinds hostile input
// takes. On JSON: a value swapped for another type, null, a key or element
// removed, a huge, negative or fractional number, deep nesting, a key of the
// readers' dictionary added with any type, a duplicated key. On any bytes:
// truncation, a deleted range, invalid UTF-8, flipped or inserted bytes.
QList<QByteArray> fuzzMutations(const QByteArray &seed, FuzzInput input, quint32 randomSeed, int count);

}  // namespace quoven::fuzz
