// Every record reader of a server reply, walked over one JSON document: the
// document itself and each value one or two levels inside it, so that a list
// reply also reaches the readers of its rows.

#include "FuzzTargets.h"

#include "attendance/AttendanceHistory.h"
#include "attendance/ClockOutClaims.h"
#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "attendance/LeaveTypes.h"
#include "attendance/RosterStatus.h"
#include "attendance/ShiftAssignments.h"
#include "attendance/ShiftTemplates.h"
#include "attendance/ShiftWrites.h"
#include "attendance/Timesheet.h"
#include "auth/AccountDeletion.h"
#include "auth/SessionRecords.h"
#include "auth/SignUpRecords.h"
#include "core/time/WaitTime.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/JsonBody.h"
#include "core/net/RecordFields.h"
#include "core/session/SignedInUser.h"
#include "menu/InventoryItem.h"
#include "menu/MenuRecords.h"
#include "menu/MenuRepository.h"
#include "menu/SignatureRecords.h"
#include "menu/StockRunway.h"
#include "orders/DiningTable.h"
#include "orders/OrderRecords.h"
#include "orders/OrderSubmission.h"
#include "orders/RemoteQr.h"
#include "orders/StaffCalls.h"
#include "payroll/BonusRules.h"
#include "payroll/CustomerRating.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/PerformanceSummary.h"
#include "payroll/StaffTask.h"
#include "payroll/Reviews.h"
#include "payroll/SalaryComponents.h"
#include "reports/ActivityLogRules.h"
#include "reports/AnalyticsRecords.h"
#include "reports/DashboardSummary.h"
#include "reports/DishRatingFeed.h"
#include "reports/DishRatings.h"
#include "reports/SalesReport.h"
#include "reports/StaffActivity.h"
#include "reports/UnpaidOrders.h"
#include "payroll/EmployeeSalaryConfig.h"
#include "payroll/PayrollSettings.h"
#include "staff/Department.h"
#include "staff/Employee.h"
#include "staff/EmployeeFile.h"
#include "staff/Invite.h"
#include "staff/Positions.h"
#include "staff/StaffAccount.h"
#include "staff/requests/AccountDeletionRequest.h"
#include "staff/requests/StaffTicket.h"
#include "store/AttendanceNetworks.h"
#include "store/PaymentGatewayState.h"
#include "store/StoreDeletionState.h"
#include "store/StoreProfile.h"
#include "support/MarketingEvent.h"
#include "support/SupportChatRecords.h"
#include "support/SupportContact.h"
#include "support/SystemNotices.h"
#include "support/ZnsSettings.h"
#include "support/ZnsUsage.h"
#include "support/ZnsWallet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <functional>

namespace quoven::fuzz {

namespace {

using ValueReader = std::function<void(const QJsonValue &)>;

// Readers of one shape: objects only, arrays only, or any value.
ValueReader ofObject(std::function<void(const QJsonObject &)> read)
{
    return [read](const QJsonValue &v) {
        if (v.isObject())
            read(v.toObject());
    };
}
ValueReader ofArray(std::function<void(const QJsonArray &)> read)
{
    return [read](const QJsonValue &v) {
        if (v.isArray())
            read(v.toArray());
    };
}
template<class Result>
ValueReader reader(Result (*read)(const QJsonObject &))
{
    return ofObject([read](const QJsonObject &o) { (void)read(o); });
}
template<class Result>
ValueReader reader(Result (*read)(const QJsonArray &))
{
    return ofArray([read](const QJsonArray &a) { (void)read(a); });
}
template<class Result>
ValueReader reader(Result (*read)(const QJsonValue &))
{
    return [read](const QJsonValue &v) { (void)read(v); };
}

// Add a reader here: one line, with the reply it reads.
const QList<ValueReader> &recordReaders()
{
    static const QList<ValueReader> readers{
        reader(&LoginReply::fromJson),                 // POST /auth/login
        reader(&MeReply::fromJson),                    // GET /auth/me
        reader(&parsePermissionSet),                   // GET /auth/me
        reader(&parseSignedInUser),                    // the sign-in reply's staff
        reader(&EmailVerificationAnswer::fromJson),    // POST /auth/verify-email
        reader(&OAuthStartResult::fromJson),           // POST /auth/google/desktop
        reader(&AccountDeletionPrecheck::fromJson),    // GET /me/account
        reader(&retryAfterSeconds),                    // any 429 body
        reader(&apiErrorCode),                         // any error body
        reader(&apiErrorMessageFromBody),              // any error body
        reader(&isReusedRequestIdError),               // any error body
        reader(&parseAttendanceNetworkStatus),         // GET /stores/{id}/networks
        reader(&parseMenuCategories),                  // GET /stores/{id}/menu/categories
        reader(&parseMenuCategory),
        reader(&parseMenuItems),                       // GET /stores/{id}/menu/items
        reader(&parseMenuItem),
        reader(&parseOptionGroups),                    // GET /stores/{id}/option-groups
        reader(&parseOptionGroup),
        reader(&parseMenuOption),
        reader(&parseMenuItemRecipeLines),             // GET /menu/items/{id}/recipes
        reader(&parseOptionRecipeLines),               // GET /menu/options/{id}/recipes
        reader(&parseRecipeOverviewItems),             // GET /stores/{id}/menu/recipes-overview
        reader(&parseRecipeIngredientLine),
        reader(&optionCreateReplyId),                  // POST /stores/{id}/option-groups, /menu/option-groups/{id}/options
        reader(&DiningTable::fromJson),                // GET /stores/{id}/tables
        reader(&OrderSummary::fromJson),               // GET /stores/{id}/orders
        reader(&OrderDetail::fromJson),                // GET /orders/{id}
        reader(&OrderDetailLine::fromJson),
        reader(&OrderDiscount::fromJson),
        reader(&CreateOrderReply::fromJson),           // POST /stores/{id}/orders
        reader(&RemoteOrderingQr::fromJson),           // GET /stores/{id}/remote-qr
        reader(&parseStaffCall),                       // GET /stores/{id}/staff-calls
        reader(&UnpaidOrder::fromJson),                // GET /stores/{id}/reports/unpaid-orders
        reader(&UnpaidOrdersSummary::fromJson),
        reader(&parseDashboardSummary),                // GET /stores/{id}/reports/dashboard
        reader(&parseDayTotals),
        reader(&parseSeriesPoint),
        reader(&parseOnShiftStaff),
        reader(&parseNextShift),
        reader(&parseRecentOrder),
        reader(&parseSalesSeries),                     // GET /stores/{id}/reports/sales-series
        reader(&parseSalesPoint),
        reader(&parsePaymentMix),                      // GET /stores/{id}/reports/payment-mix
        reader(&parsePaymentMethodShare),
        reader(&parseBestSellers),                     // GET /stores/{id}/reports/best-selling-items
        reader(&parseBestSeller),
        reader(&parseDailySales),                      // GET /stores/{id}/reports/daily-sales
        reader(&parseDishRatingsReport),               // GET /stores/{id}/reports/dish-ratings
        reader(&parseDishRatingRow),
        reader(&parseTagCount),
        reader(&parseDishRatingFeedPage),              // GET /stores/{id}/reports/dish-ratings/feed
        reader(&parseDishRating),
        reader(&parseDaypartAnalysis),                 // GET /stores/{id}/reports/dayparts
        reader(&parseDaypartStats),
        reader(&parseHourlySales),
        reader(&parseWeekdayAnalysis),                 // GET /stores/{id}/reports/weekdays
        reader(&parseWeekdayStats),
        reader(&parseProductTrends),                   // GET /stores/{id}/reports/product-trends
        reader(&parseProductTrendRow),
        reader(&parseTrendPeriod),
        reader(&parseShiftAnalysis),                   // GET /stores/{id}/reports/shifts
        reader(&parseShiftAnalysisRow),
        reader(&readSignatureSettings),                // GET /stores/{id}/signature
        reader(&parseSignatureReport),                 // GET /stores/{id}/reports/signature
        reader(&parseSignatureCandidate),
        reader(&parseSignaturePin),
        reader(&parseClearanceItem),
        reader(&parseExcessIngredient),
        reader(&parseStockRunway),                     // GET /stores/{id}/reports/inventory-runway
        reader(&parseInventoryItem),                   // GET /stores/{id}/inventory/items
        reader(&storeProfileFromJson),                 // GET /stores/{id}/settings
        reader(&PaymentGatewayState::fromJson),        // GET /stores/{id}/payment-gateway
        reader(&PaymentGatewayTestResult::fromJson),   // POST /stores/{id}/payment-gateway/test
        reader(&ZnsSettings::fromJson),                // GET /stores/{id}/zns
        reader(&ZnsUsageMonth::fromJson),              // GET /stores/{id}/zns/usage
        reader(&ZnsMessageRecord::fromJson),
        reader(&ZnsWallet::fromJson),                  // GET /stores/{id}/zns/wallet
        reader(&ZnsWalletEntry::fromJson),
        reader(&ZnsTopUp::fromJson),                   // POST /stores/{id}/zns/wallet/topups
        reader(&Position::fromJson),                   // GET /stores/{id}/hr/positions
        reader(&PositionPermission::fromJson),
        reader(&marketingEventFromJson),               // GET /stores/{id}/marketing/events
        reader(&SupportSession::fromJson),             // GET /stores/{id}/support/sessions
        reader(&SupportMessage::fromJson),             // GET /stores/{id}/support/messages
        reader(&SupportSummary::fromJson),             // GET /stores/{id}/support/summary
        reader(&StaffTicket::fromJson),                // GET /stores/{id}/tickets
        reader(&AccountDeletionRequest::fromJson),     // GET /stores/{id}/account-deletion-requests
        reader(&PayrollPeriod::fromJson),              // GET /stores/{id}/hr/payroll/periods
        reader(&CustomerRating::fromJson),             // GET /stores/{id}/hr/performance/ratings
        reader(&PerformanceSummary::fromJson),         // GET /stores/{id}/hr/performance
        reader(&StaffTask::fromJson),                  // GET /stores/{id}/tasks
        reader(&LeaveRequest::fromJson),               // GET /stores/{id}/hr/leave-requests
        reader(&FlaggedClockIn::fromJson),             // GET /stores/{id}/hr/attendance/flagged
        reader(&Employee::fromJson),                   // GET /me/employee, /stores/{id}/hr/employees
        reader(&Department::fromJson),                 // GET /stores/{id}/hr/departments
        reader(&EmployeeHistoryEvent::fromJson),       // GET /stores/{id}/hr/employees/{id}/events
        reader(&EmployeeDocument::fromJson),           // GET /stores/{id}/hr/employees/{id}/documents
        reader(&EmploymentContract::fromJson),         // GET /stores/{id}/hr/employees/{id}/contracts
        reader(&EmployeeSalaryConfig::fromJson),       // GET /stores/{id}/hr/employees/{id}/salary-components
        reader(&PayrollSettings::fromJson),            // GET /stores/{id}/hr/payroll-settings
        reader(&LeaveType::fromJson),                  // GET /stores/{id}/hr/leave-types
        reader(&AttendanceRecord::fromJson),           // GET /stores/{id}/hr/attendance/history
        reader(&ClockOutClaim::fromJson),              // GET /stores/{id}/hr/attendance/clockout-claims
        reader(&TimesheetRow::fromJson),               // GET /stores/{id}/hr/timesheet
        reader(&ShiftAssignment::fromJson),            // GET /stores/{id}/hr/assignments
        reader(&rosterStatusOf),                       // GET /stores/{id}/hr/roster-status
        reader(&ShiftTemplate::fromJson),              // GET /stores/{id}/hr/shifts
        reader(&bulkCreatedCountOf),                   // POST /stores/{id}/hr/assignments/bulk
        reader(&Payslip::fromJson),                    // GET /stores/{id}/hr/payroll/periods/{id}/payslips
        reader(&PayslipLine::fromJson),
        reader(&SalaryComponent::fromJson),            // GET /stores/{id}/hr/salary-components
        reader(&BonusTier::fromJson),                  // GET /stores/{id}/hr/bonus-tiers
        reader(&ViolationRule::fromJson),              // GET /stores/{id}/hr/violation-rules
        reader(&ViolationCount::fromJson),             // GET /stores/{id}/hr/violation-counts
        reader(&Review::fromJson),                     // GET /stores/{id}/hr/reviews
        reader(&ReviewScore::fromJson),
        reader(&ReviewCriterion::fromJson),            // GET /stores/{id}/hr/review-criteria
        reader(&ReviewCycle::fromJson),                // GET /stores/{id}/hr/review-cycles
        reader(&StaffAccount::fromJson),               // GET /stores/{id}/staff
        reader(&Invite::fromJson),                     // GET /stores/{id}/invites
        reader(&CreatedInvite::fromJson),              // POST /stores/{id}/invites
        reader(&parseEffectivePermissions),            // GET /stores/{id}/invites/preview
        reader(&parseStaffPermissions),                // GET /stores/{id}/staff/{id}/permissions
        reader(&StaffPermission::fromJson),
        reader(&StoreDeletionState::fromJson),         // GET /stores/{id}/deletion
        reader(&SupportContact::fromJson),             // GET /support/contact
        reader(&SystemNotice::fromJson),               // GET /system/notices
        reader(&systemNoticesFromJson),                // GET /system/status
        reader(&orderingPauseFromJson),                // GET /system/status
        reader(&parseNoticeInstant),
    };
    return readers;
}

void readAll(const QJsonValue &value, int depth)
{
    for (const ValueReader &read : recordReaders())
        expectDocumentedResult([&] { read(value); });
    if (depth == 2)
        return;
    if (value.isArray()) {
        for (const QJsonValue &row : value.toArray())
            readAll(row, depth + 1);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.value().isArray() || it.value().isObject())
                readAll(it.value(), depth + 1);
    }
}

}  // namespace

void fuzzRecordReaders(QByteArrayView bytes)
{
    const QByteArray body = bytes.toByteArray();
    // The body decoder every reply goes through first.
    QJsonValue value;
    expectDocumentedResult([&] { value = decodeJsonBody(body); });
    readAll(value, 0);
    // A moment text alone, as the records and the activity log read it.
    if (value.isString()) {
        const QString moment = value.toString();
        expectDocumentedResult([&] { (void)recordfields::parseIsoTime(moment); });
        expectDocumentedResult([&] { (void)activityTimeText(moment, true); });
        expectDocumentedResult([&] { (void)activityDetailTimeText(moment); });
    }
    // The activity log reads its details' key order from the bytes themselves.
    expectDocumentedResult([&] { (void)staffActivityLogFromReply(value, body); });
    // Recipe and consumption lists read how each quantity was written.
    const QJsonObject object = value.toObject();
    expectDocumentedResult([&] { (void)optionRecipeLinesFromReply(object, body); });   // GET /menu/options/{id}/recipes
    expectDocumentedResult([&] { (void)itemRecipeLinesFromReply(object, body); });     // GET /menu/items/{id}/recipes
    expectDocumentedResult([&] { (void)recipesOverviewFromReply(object, body); });     // GET /stores/{id}/menu/recipes-overview
    expectDocumentedResult([&] { (void)decimalNumberKeysOf(body); });                  // GET /stores/{id}/settings
    expectDocumentedResult([&] { (void)orderSummariesFromReply(object, body); });      // GET /stores/{id}/orders
    // The cache of the system status kept between runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), QTimeZone::utc());
    expectDocumentedResult([&] { (void)parseSystemStatusCache(QString::fromUtf8(body), now); });
}

}  // namespace quoven::fuzz
