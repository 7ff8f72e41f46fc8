/*
 * Reads positions and their permission rows from JSON, writes single permissions of a position and
 * names the permission keys in two languages. positionsProvider follows the current store and
 * yields the list that HrRepository fetches for it. The permission texts sit in one ordered table
 * from which the key list, the labels and the descriptions are all derived, so a new row there
 * makes a key known to all three. A malformed `permissions` field fails the whole read with
 * RecordParseFailure.
 */
#include "staff/Positions.h"

#include "staff/HrRepository.h"

#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace quoven {

namespace {

// Each element of the list in its text form: a text as itself, anything
// else as its JSON (a number out of range fails the read).
QStringList keysAsTexts(const QJsonArray &list)
{
    QStringList keys;
    for (const QJsonValue &element : list) {
        if (element.isString()) {
            keys.append(element.toString());
        } else if (element.isDouble()) {
            const double number = element.toDouble();
            // Past what a double holds exactly nothing is meant, and the
            // cast to an integer would be undefined: the read fails, as the
            // record readers fail on a number out of range.
            if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
                throw RecordParseFailure("position: a `permissions` entry is a number out of range");
            // Whole numbers go through an integer because QString::number on a double keeps six
            // significant digits, and 1234567 would become "1.23457e+06". So 3.0 gives "3" and 2.5
            // gives "2.5".
            keys.append(number == std::trunc(number) ? QString::number(qint64(number)) : QString::number(number));
        } else if (element.isBool()) {
            keys.append(element.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        } else if (element.isNull()) {
            keys.append(QStringLiteral("null"));
        } else {
            // QJsonDocument holds only an array or an object at its top, which is why the scalar
            // types are handled above. The compact form has no spaces or line breaks: [1, 2]
            // becomes "[1,2]".
            const QJsonDocument document = element.isArray() ? QJsonDocument(element.toArray())
                                                             : QJsonDocument(element.toObject());
            keys.append(QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
        }
    }
    return keys;
}

}  // namespace

Position Position::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    Position p;
    p.id = text(json, QLatin1StringView("id"));
    p.name = text(json, QLatin1StringView("name"));
    p.departmentId = text(json, QLatin1StringView("department_id"));
    p.departmentName = text(json, QLatin1StringView("department_name"));
    // The count falls back to 0, while the pay fields below stay optional so that "not set"
    // remains distinct from a rate of 0.
    p.headCount = integer(json, QLatin1StringView("head_count"), 0);
    p.salaryMode = optionalText(json, QLatin1StringView("salary_mode"));
    p.salaryRate = optionalInteger(json, QLatin1StringView("salary_rate"));
    p.otRatePerHour = optionalInteger(json, QLatin1StringView("ot_rate_per_hour"));
    // Absent and null both leave the list empty. Any other type throws, so an unexpected reply is
    // not mistaken for a position without permissions.
    const QJsonValue permissions = json.value(QStringLiteral("permissions"));
    if (permissions.isArray())
        p.permissions = keysAsTexts(permissions.toArray());
    else if (!permissions.isUndefined() && !permissions.isNull())
        throw RecordParseFailure("position: `permissions` is not a list");
    p.hasOwnPermissions = optionalFlag(json, QLatin1StringView("has_own_permissions"));
    return p;
}

PositionPermission PositionPermission::fromJson(const QJsonObject &json)
{
    // The values are given by position, so their order must match the order the type declares;
    // swapping the two flags would still compile. A row without the flags reads as not allowed and
    // not customized.
    return PositionPermission{recordfields::text(json, QLatin1StringView("permission")),
                              recordfields::flag(json, QLatin1StringView("allowed"), false),
                              recordfields::flag(json, QLatin1StringView("customized"), false)};
}

QString hrBasePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"hr"});
}

namespace {

// Built outside the coroutine: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QStringList positionPermissionsSegments(const QString &positionId)
{
    return {QStringLiteral("positions"), positionId, QStringLiteral("permissions")};
}

// The body carries either `reset` or `allowed`, never both, and `allowed` is ignored on a reset.
// For "orders" with allowed true it is {"permission": "orders", "allowed": true}; with reset it is
// {"permission": "orders", "reset": true}.
QJsonObject positionPermissionBody(const QString &permission, bool allowed, bool reset)
{
    QJsonObject body{{QStringLiteral("permission"), permission}};
    if (reset)
        body.insert(QStringLiteral("reset"), true);
    else
        body.insert(QStringLiteral("allowed"), allowed);
    return body;
}

}  // namespace

// Arguments are held by value because the frame needs them until the request ends. Nothing here
// reloads positionsProvider, so that is left to the caller.
QCoro::Task<> putPositionPermission(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
                                    QString permission, bool allowed, bool reset)
{
    const QStringList segments = positionPermissionsSegments(positionId);
    const QJsonObject body = positionPermissionBody(permission, allowed, reset);
    co_await repository->put(storeId, segments, body);
}

const AsyncProvider<QList<Position>> positionsProvider(
    "positions", [](Ref &ref) -> QCoro::Task<QList<Position>> {
        storeScopedKeepAlive(ref);
        // Watching the id reruns the provider when the store changes, so the list of one store
        // does not stay in place for another.
        const QString storeId = ref.watch(currentStoreIdProvider);
        // storeId is fixed for this run, so waiting cannot fill it in; the watch above brings a
        // new run with the chosen id. Without the wait the fetch would go out with an empty store
        // id.
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
        co_return co_await repository->fetchPositions(storeId);
    });

namespace {

const AppResetListEntry positionsResetEntry{&positionsProvider};

// The pointers refer to UTF-8 string literals, which live as long as the program. Give a row both
// descriptions or neither, because permissionDescription tests only the Vietnamese one before it
// uses either.
struct PermissionTexts
{
    const char *vi;
    const char *en;
    const char *descriptionVi = nullptr;
    const char *descriptionEn = nullptr;
};

// A list and not a hash, because the order of the rows is the order permissionCatalogue returns.
// Keys must be unique, since textsOf stops at the first match. The table is built on first use, so
// it is ready even when called while other globals are being initialised.
const QList<QPair<QString, PermissionTexts>> &catalogue()
{
    static const QList<QPair<QString, PermissionTexts>> rows{
        {QStringLiteral("orders"), {"Đơn hàng", "Orders"}},
        {QStringLiteral("orders.history"),
         {"Lịch sử đơn hàng", "Order history", "Xem lại đơn đã qua — không phải hàng chờ đang xử lý",
          "Review past orders — not the live queue"}},
        {QStringLiteral("kitchen"),
         {"Bếp", "Kitchen", "Xem món cần làm và báo món đã xong", "See the dishes to cook and mark them done"}},
        {QStringLiteral("tables"), {"Bàn", "Tables"}},
        {QStringLiteral("payments"), {"Thanh toán & hoàn tiền", "Payments & refunds"}},
        {QStringLiteral("menu"),
         {"Thực đơn & công thức", "Menu & recipes", "Sửa món, giá và công thức — không phải màn làm món",
          "Edit dishes, prices and recipes — not the cooking queue"}},
        {QStringLiteral("inventory"), {"Kho", "Inventory"}},
        {QStringLiteral("reports"), {"Báo cáo", "Reports"}},
        {QStringLiteral("marketing"), {"Khuyến mãi", "Promotions"}},
        {QStringLiteral("settings"),
         {"Cài đặt quán", "Store configuration", "Toạ độ quán, bán kính chấm công, thuế, phí ship, mật khẩu Wi-Fi",
          "Store coordinates, attendance radius, tax, shipping fees, Wi-Fi password"}},
        {QStringLiteral("store.open_close"),
         {"Đóng mở quán", "Open/close the store", "Chỉ công tắc nhận đơn — không kèm cài đặt nào khác",
          "Only the accepting-orders switch — no other settings"}},
        {QStringLiteral("hr.read"), {"Xem hồ sơ nhân sự", "View HR records"}},
        {QStringLiteral("hr.operate"),
         {"Vận hành nhân sự: xếp ca và duyệt đơn", "Run HR day-to-day: rostering and approvals",
          "Xếp ca, duyệt đơn nghỉ phép, xử lý ca chấm công cần xem lại. KHÔNG gồm cài đặt loại nghỉ phép, tiêu chí "
          "đánh giá hay lương.",
          "Assign shifts, approve leave, resolve flagged attendance. Does NOT include leave-type setup, review "
          "criteria or payroll."}},
        {QStringLiteral("hr.write"), {"Thêm/sửa hồ sơ & lương", "Add/edit HR records & salary"}},
        {QStringLiteral("self"), {"Việc của tôi", "My own work"}},
        {QStringLiteral("tickets"),
         {"Phiếu yêu cầu nội bộ", "Internal requests", "Duyệt / từ chối phiếu nhân viên gửi lên",
          "Approve / reject the requests staff submit"}},
        {QStringLiteral("delivery"),
         {"Giao hàng", "Delivery",
          "Nhận giao đơn đặt từ xa, báo đã giao (kèm thu tiền đơn mình giao), trả đơn",
          "Take remote orders for delivery, mark delivered (collecting payment for their own order), return orders"}},
        {QStringLiteral("tasks.manage"),
         {"Giao việc", "Assign tasks",
          "Tạo, huỷ và theo dõi việc giao cho nhân viên. Nhân viên NHẬN việc không cần quyền này.",
          "Create, cancel and follow up tasks. Staff don't need this to TAKE a task."}},
    };
    return rows;
}

// Null means an unknown key, which both callers test for. The pointer stays valid because the
// table is constant once built and is never copied.
const PermissionTexts *textsOf(const QString &key)
{
    for (const auto &row : catalogue()) {
        if (row.first == key)
            return &row.second;
    }
    return nullptr;
}

}  // namespace

const QStringList &permissionCatalogue()
{
    // The lambda runs once, on the first call; later calls return the same list, so the reference
    // may be kept.
    static const QStringList keys = [] {
        QStringList list;
        for (const auto &row : catalogue())
            list << row.first;
        return list;
    }();
    return keys;
}

QString permissionLabel(const QString &key, bool vietnamese)
{
    const PermissionTexts *texts = textsOf(key);
    // A key the table does not know is shown as it is, so a permission that exists only on the
    // server still has a visible name.
    if (!texts)
        return key;
    return QString::fromUtf8(vietnamese ? texts->vi : texts->en);
}

QString permissionDescription(const QString &key, bool vietnamese)
{
    const PermissionTexts *texts = textsOf(key);
    // Unknown keys and rows with labels alone, such as "orders", both give an empty text, so a
    // caller cannot tell the two apart here.
    if (!texts || !texts->descriptionVi)
        return {};
    return QString::fromUtf8(vietnamese ? texts->descriptionVi : texts->descriptionEn);
}

}  // namespace quoven
