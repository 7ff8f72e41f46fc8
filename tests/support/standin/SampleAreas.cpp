#include "SampleAreas.h"

namespace quoven::standin {

void installSampleAreas(SampleStore &store)
{
    installSupportArea(store);
    installUploadArea(store);
}

}  // namespace quoven::standin
