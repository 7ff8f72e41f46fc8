// libFuzzer's entry for one harness, picked by name at build time.

#include "FuzzTargets.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const quoven::fuzz::FuzzTarget *g_target = nullptr;

// Refusals are logged by the readers; at many thousand inputs a second that
// would be all the run does.
void quietFuzzMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quietFuzzMessages);
    g_target = quoven::fuzz::fuzzTargetNamed(QStringLiteral(QUOVEN_FUZZ_TARGET));
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target %s\n", QUOVEN_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    g_target->run(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
