#include "SampleAreas.h"
#include "SampleStore.h"

namespace quoven::standin {

void installSupportArea(SampleStore &store)
{
    Q_UNUSED(store);
}

}  // namespace quoven::standin
