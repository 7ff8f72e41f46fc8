/*
 * Declares the installers that give a sample store its areas, together with the one function that
 * runs them as a group. They share a signature and return nothing, so an installer's whole effect
 * is what it does to the store it is handed. Areas do not call each other through this header;
 * what they share is the store itself.
 */
#pragma once

namespace quoven::standin {

// A forward declaration is enough because the store is only taken by reference here. A source file
// that calls the store's methods has to include SampleStore.h itself.
class SampleStore;

// The sample store's areas beyond sign-in and orders. Each lives in its own
// Sample<Area>Area.cpp and registers its routes with SampleStore::on; one
// line here and one in installSampleAreas add an area.
void installSupportArea(SampleStore &store);
void installSupportChatArea(SampleStore &store);
void installUploadArea(SampleStore &store);
void installSystemArea(SampleStore &store);
void installAuthArea(SampleStore &store);
// installSampleAreas does not call this one, so running that function alone does not install it.
void installOrdersArea(SampleStore &store);
void installMenuArea(SampleStore &store);
void installInventoryArea(SampleStore &store);
void installOfflineOrdersArea(SampleStore &store);
void installTablesArea(SampleStore &store);
void installStoreArea(SampleStore &store);
void installLiveArea(SampleStore &store);
void installDeskArea(SampleStore &store);
void installAccountArea(SampleStore &store);
void installAttendanceArea(SampleStore &store);
void installSignUpArea(SampleStore &store);
void installPositionsArea(SampleStore &store);
void installEmployeesArea(SampleStore &store);
void installMarketingArea(SampleStore &store);
void installReportsArea(SampleStore &store);
void installDishRatingsArea(SampleStore &store);
void installSignatureArea(SampleStore &store);
void installStockRunwayArea(SampleStore &store);
void installAnalyticsArea(SampleStore &store);
void installPaymentGatewayArea(SampleStore &store);
void installStoreDeletionArea(SampleStore &store);
void installZnsArea(SampleStore &store);
void installHrArea(SampleStore &store);
void installStaffActivityArea(SampleStore &store);
void installCustomerRatingsArea(SampleStore &store);
void installRosterArea(SampleStore &store);
void installRosterWritesArea(SampleStore &store);
void installPayrollArea(SampleStore &store);
void installPayPeriodsArea(SampleStore &store);
void installPayrollSettingsArea(SampleStore &store);
void installRewardsArea(SampleStore &store);
void installStaffRequestsArea(SampleStore &store);
void installOrganisationArea(SampleStore &store);
void installEmployeeFileArea(SampleStore &store);
void installTasksArea(SampleStore &store);
void installInvitesArea(SampleStore &store);
void installClaimsArea(SampleStore &store);
void installLeaveArea(SampleStore &store);

// Pass a store that outlives its handlers: some installers capture its address in the routes they
// register.
void installSampleAreas(SampleStore &store);

}  // namespace quoven::standin
