#include "host/HeapWarmUp.h"

namespace quoven {

// The system heap commits its pages in large steps of its own.
HeapWarmUp::HeapWarmUp() = default;

HeapWarmUp::~HeapWarmUp() = default;

}  // namespace quoven
