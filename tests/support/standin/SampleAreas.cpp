#include "SampleAreas.h"

namespace quoven::standin {

void installSampleAreas(SampleStore &store)
{
    installSupportArea(store);
}

}  // namespace quoven::standin
