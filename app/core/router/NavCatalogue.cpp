/*
 * Holds the fixed table of navigable pages and answers which entry governs a location. The grouped
 * table is built once on first use, and the flat list is derived from it, so both share one order.
 * Lookups return pointers into that flat list, which stay valid for the rest of the program
 * because it is constant and static.
 */
#include "core/router/NavCatalogue.h"

namespace quoven {

namespace {

NavEntry entry(const char *path, const char *icon, const char *vi, const char *en, const char *permission,
               QStringList roles = {})
{
    return NavEntry{QString::fromUtf8(path), QString::fromUtf8(icon), QString::fromUtf8(vi),
                    QString::fromUtf8(en),   QString::fromUtf8(permission), std::move(roles)};
}

// Order matters beyond the menu: homeRouteFor takes the first entry a user may open. A MANAGER
// without permissions fails every entry before "/staff" and lands there. An entry names either a
// permission or a role list; with an empty permission and no roles it would be open to every
// signed-in user.
QList<NavGroup> buildCatalogue()
{
    const QString owner = QStringLiteral("OWNER");
    const QString manager = QStringLiteral("MANAGER");
    return {
        {QStringLiteral("Tổng quan"), QStringLiteral("Overview"),
         {entry("/dashboard", "dashboard", "Bảng điều khiển", "Dashboard", "reports"),
          entry("/reports", "bar_chart", "Báo cáo", "Reports", "reports")}},
        {QStringLiteral("Thực đơn"), QStringLiteral("Menu"),
         {entry("/menu", "restaurant_menu", "Thực đơn", "Menu", "menu")}},
        {QStringLiteral("Vận hành"), QStringLiteral("Operations"),
         {entry("/orders", "receipt_long", "Đơn hàng", "Orders", "orders.history"),
          entry("/tables", "qr_code_2", "Bàn & QR", "Tables & QR", "tables"),
          entry("/inventory", "inventory_2", "Kho", "Stock", "inventory"),
          entry("/tickets", "assignment", "Yêu cầu nội bộ", "Internal requests", "tickets"),
          entry("/tasks", "checklist", "Giao việc", "Tasks", "tasks.manage")}},
        {QStringLiteral("Marketing"), QStringLiteral("Marketing"),
         {entry("/marketing/events", "campaign", "Sự kiện", "Events", "marketing")}},
        {QStringLiteral("Nhân sự"), QStringLiteral("People"),
         {entry("/hr/employees", "badge", "Hồ sơ nhân viên", "Employees", "hr.read"),
          entry("/hr/schedule", "calendar_month", "Ca & Chấm công", "Shifts & Attendance", "hr.read"),
          entry("/hr/attendance", "fingerprint", "Chấm công", "Attendance", "hr.read"),
          entry("/hr/leave", "beach_access", "Nghỉ phép", "Leave", "hr.read"),
          entry("/hr/payroll", "payments", "Bảng lương", "Payroll", "hr.write"),
          entry("/hr/reviews", "star", "Đánh giá", "Reviews", "hr.read"),
          entry("/staff", "manage_accounts", "Tài khoản & quyền", "Accounts & access", "", {owner, manager}),
          entry("/staff-activity", "fact_check", "Hoạt động nhân viên", "Staff activity", "orders"),
          entry("/hr/account-deletion", "person_remove", "Yêu cầu xoá tài khoản", "Account deletion requests", "",
                {owner})}},
        {QStringLiteral("Hệ thống"), QStringLiteral("System"),
         {entry("/store-settings", "settings", "Cài đặt", "Settings", "settings"),
          entry("/support", "support_agent", "Hỗ trợ", "Support", "", {owner})}},
    };
}

}  // namespace

const QList<NavGroup> &navCatalogue()
{
    static const QList<NavGroup> catalogue = buildCatalogue();
    return catalogue;
}

const QList<NavEntry> &navEntries()
{
    // The initialiser calls navCatalogue(), which builds the grouped table first if nothing has
    // asked for it yet.
    static const QList<NavEntry> entries = [] {
        QList<NavEntry> flat;
        for (const NavGroup &group : navCatalogue())
            flat += group.entries;
        return flat;
    }();
    return entries;
}

const NavEntry *navEntryFor(const QString &location)
{
    for (const NavEntry &e : navEntries()) {
        // The added slash keeps matches on whole path segments: "/staff/7" belongs to "/staff",
        // while "/staff-activity" does not and reaches its own entry. No path in the table lies
        // below another, so at most one entry can match.
        if (location == e.path || location.startsWith(e.path + u'/'))
            return &e;
    }
    // Null means the catalogue has no say; canOpenRoute then falls back to its own list.
    return nullptr;
}

}  // namespace quoven
