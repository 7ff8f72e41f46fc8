#pragma once

#include <thread>

namespace quoven {

// The first frame's allocations served from memory that a worker thread has
// already mapped. The first touch of each page costs the process a page
// fault, and on a virtual machine with shadow page tables a fault costs ten
// times what it does on bare metal: before its first frame the GUI thread
// touched some 900 new pages of heap and large blocks. Made in main() once
// the QApplication exists and the instance is claimed (beside the
// platform's loading a worker slows that down by more than it saves), this
// grows the heap by a few megabytes and hands them straight back (they stay
// at the heap's top, where the next allocations come from); a worker maps
// them while the GUI thread builds the window and the first page. What start-up leaves unused goes back to the system with the
// first release of freed memory after sign-in. The destructor waits for
// the worker. Does nothing where the C library is not glibc.
class HeapWarmUp
{
public:
    HeapWarmUp();
    ~HeapWarmUp();
    HeapWarmUp(const HeapWarmUp &) = delete;
    HeapWarmUp &operator=(const HeapWarmUp &) = delete;

private:
    std::thread m_worker;
};

}  // namespace quoven
