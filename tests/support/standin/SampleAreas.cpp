#include "SampleAreas.h"

namespace quoven::standin {

void installSampleAreas(SampleStore &store)
{
    installSupportArea(store);
    installUploadArea(store);
    installSystemArea(store);
    installAuthArea(store);
    installMenuArea(store);
}

}  // namespace quoven::standin
