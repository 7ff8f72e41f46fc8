#include "SampleAreas.h"

namespace quoven::standin {

void installSampleAreas(SampleStore &store)
{
    installSupportArea(store);
    installUploadArea(store);
    installSystemArea(store);
    installAuthArea(store);
    installMenuArea(store);
    installOfflineOrdersArea(store);
    installTablesArea(store);
    installStoreArea(store);
    installLiveArea(store);
    installDeskArea(store);
    installAccountArea(store);
    installAttendanceArea(store);
    installSignUpArea(store);
    installZnsArea(store);
}

}  // namespace quoven::standin
