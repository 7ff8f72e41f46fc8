#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

namespace quoven::fuzz {

// One harness: takes any bytes and hands them to one family of readers of
// outside data. A reader may answer its documented failure (an exception
// derived from std::exception, a none, a record with defaults); a crash, a
// hang, a leak or undefined behaviour is a finding.
using FuzzEntry = void (*)(QByteArrayView bytes);

// How the deterministic sweep mutates a target's seeds.
enum class FuzzInput { json, text };

struct FuzzTarget
{
    const char *name;  // also the folder of its corpus: tests/fuzz/corpus/<name>
    FuzzEntry run;
    FuzzInput input;
};

// Every harness. Adding a family is one line in FuzzTargets.cpp; adding a
// reader to a family is one line in its harness's table.
const QList<FuzzTarget> &fuzzTargets();
const FuzzTarget *fuzzTargetNamed(QStringView name);

// Readers throw their failures; the harnesses let exactly those pass.
template<class Read>
void expectDocumentedResult(Read &&read)
{
    try {
        read();
    } catch (const std::exception &) {
        // A documented failure of the reader.
    }
}

}  // namespace quoven::fuzz
