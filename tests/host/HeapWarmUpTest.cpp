#include "host/HeapWarmUp.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace quoven;

// The warm-up maps heap pages on a worker while the allocator may already
// be handing them out: what the program gets must be what it would have got
// without it (a zeroed block all zero, a written one keeping its bytes).
class HeapWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    void warmedHeapHandsOutMemoryAsBefore()
    {
        HeapWarmUp warmUp;
        constexpr std::size_t size = std::size_t(3) << 20;  // a window-sized image
        std::unique_ptr<unsigned char, decltype(&std::free)> zeroed(
            static_cast<unsigned char *>(std::calloc(size, 1)), &std::free);
        QVERIFY(zeroed);
        QVERIFY(std::all_of(zeroed.get(), zeroed.get() + size, [](unsigned char byte) { return byte == 0; }));
        std::unique_ptr<unsigned char, decltype(&std::free)> written(
            static_cast<unsigned char *>(std::malloc(size)), &std::free);
        QVERIFY(written);
        std::fill(written.get(), written.get() + size, 0xA5);
        QVERIFY(std::all_of(written.get(), written.get() + size, [](unsigned char byte) { return byte == 0xA5; }));
    }
};

QUOVEN_TEST(HeapWarmUpTest)
#include "HeapWarmUpTest.moc"
