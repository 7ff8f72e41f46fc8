/*
 * Fits out one sample store by passing the same reference to each area's installer in turn. The
 * attendance and auth installers leave route handlers behind that hold a raw pointer to the store,
 * so the store must stay at its address for as long as those handlers can run. An area whose
 * installer is not called here gets nothing from this function.
 */
#include "SampleAreas.h"

namespace quoven::standin {

// Calls run strictly in the order written. The attendance and auth installers look up their state
// by name before creating it, so another call on the same store would reuse that state.
void installSampleAreas(SampleStore &store)
{
    installSupportArea(store);
    installSupportChatArea(store);
    installUploadArea(store);
    installSystemArea(store);
    installAuthArea(store);
    installMenuArea(store);
    installInventoryArea(store);
    installOfflineOrdersArea(store);
    installTablesArea(store);
    installStoreArea(store);
    installLiveArea(store);
    installDeskArea(store);
    installAccountArea(store);
    installAttendanceArea(store);
    installSignUpArea(store);
    installPositionsArea(store);
    installEmployeesArea(store);
    installEmployeeFileArea(store);
    installMarketingArea(store);
    installReportsArea(store);
    installDishRatingsArea(store);
    installSignatureArea(store);
    installStockRunwayArea(store);
    installAnalyticsArea(store);
    installPaymentGatewayArea(store);
    installStoreDeletionArea(store);
    installZnsArea(store);
    installHrArea(store);
    installStaffActivityArea(store);
    installCustomerRatingsArea(store);
    installRosterArea(store);
    installRosterWritesArea(store);
    installPayrollArea(store);
    installPayPeriodsArea(store);
    installPayrollSettingsArea(store);
    installRewardsArea(store);
    installStaffRequestsArea(store);
    installOrganisationArea(store);
    installTasksArea(store);
    installInvitesArea(store);
    installClaimsArea(store);
    installLeaveArea(store);
}

}  // namespace quoven::standin
