#pragma once

#include "orders/DiningTable.h"
#include "reports/UnpaidOrders.h"
#include "staff/StaffAccount.h"
#include "staff/requests/StaffRequestRepository.h"
#include "attendance/ClockOutClaims.h"
#include "store/AttendanceNetworks.h"
#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuItemsNotifier.h"
#include "orders/TablesRepository.h"
#include "payroll/PayrollPeriod.h"
#include "reports/ReportProviders.h"
#include "reports/UnpaidOrdersProvider.h"
#include "staff/HrRepository.h"
#include "staff/StaffRepository.h"
#include "store/StoreProfileProvider.h"
#include "support/SupportSummaryProvider.h"
#include "core/state/Providers.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace quoven {

// The data lists of other subsystems that the shell reads (attention, header
// texts, quick search, store set-up). Each subsystem fills its own by
// overriding the build at start-up; until then a pending-work list is empty
// (no dot, no item, no error) and the store's own records are not loaded.

// Raised by a source whose subsystem has not supplied it yet.
class SourceNotProvided : public std::runtime_error
{
public:
    explicit SourceNotProvided(const char *name)
        : std::runtime_error(std::string("source not provided: ") + name)
    {
    }
};

// Orders and tables: diningTablesProvider (orders/TablesRepository.h).
// Menu and inventory: menuItemsNotifierProvider (menu/MenuItemsNotifier.h)
// and inventoryItemsProvider (menu/InventoryProviders.h).
// Reports and dashboard: dashboardSummaryProvider (reports/ReportProviders.h).
// The unpaid-orders report behind the attention bell's orders item.
inline const AsyncProvider<UnpaidOrdersSummary> &unpaidOrdersSummaryProvider = unpaidOrdersProvider;
// Staff and organisation: staffTicketsProvider and deletionRequestsProvider,
// keyed by a status ("PENDING"; staff/requests/StaffRequestRepository.h);
// expiringDocsCountProvider: staff/HrRepository.h; staffAccountsProvider:
// staff/StaffRepository.h.
// Attendance and scheduling; the clock lists are keyed "yyyy-MM-dd|yyyy-MM-dd".
// attendanceNetworksProvider: store/AttendanceNetworks.h;
// flaggedClockInsProvider: attendance/FlaggedClockIns.h; leaveRequestsProvider:
// attendance/LeaveRequests.h; clockOutClaimsProvider: attendance/ClockOutClaims.h.
// Payroll and performance: payrollPeriodsProvider (payroll/PayrollPeriod.h).
// Store settings: storeProfileProvider (store/StoreProfileProvider.h).
// Support and marketing: supportSummaryProvider (support/SupportSummaryProvider.h).

// The process-wide desktop object of the store settings subsystem, as far as
// the account menu needs it; none when the desktop set-up did not happen.
struct DesktopShellHandle
{
    std::function<bool()> isFullScreen;
    std::function<void()> toggleFullScreen;
};
extern const StateProvider<std::shared_ptr<DesktopShellHandle>> desktopShellProvider;

// Whether this device offers biometric sign-in (never on the desktop).
bool biometricSupported(ProviderContainer &container);

}  // namespace quoven
