#include "host/HeapWarmUp.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace quoven {

namespace {

#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
constexpr std::size_t warmBytes = std::size_t(8) << 20;
constexpr std::uintptr_t pageMask = 4095;
#endif

}  // namespace

HeapWarmUp::HeapWarmUp()
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    // A block above the allocator's mapping threshold gets a mapping of its
    // own, and freeing it raises the threshold to its size (glibc's rule for
    // programs that free large blocks). The warm block after it, and the
    // large images of the first frame, then come from the heap. Volatile, so
    // that the compiler does not drop the unused block.
    void *volatile raise = std::malloc(warmBytes + (std::size_t(1) << 20));
    std::free(raise);
    void *block = std::malloc(warmBytes);
    if (!block)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (address + pageMask) & ~pageMask;
    const std::uintptr_t last = (address + warmBytes) & ~pageMask;
    std::free(block);
    // Mapping pages changes nothing in them, so the allocator may hand them
    // out meanwhile; a range it has given back by then is simply refused.
    m_worker = std::thread([first, last] {
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
    });
#endif
}

HeapWarmUp::~HeapWarmUp()
{
    if (m_worker.joinable())
        m_worker.join();
}

}  // namespace quoven
