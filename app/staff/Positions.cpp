#include "staff/Positions.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <QHash>
#include <QJsonArray>

namespace quoven {

Position Position::fromJson(const QJsonObject &json)
{
    return Position{recordfields::text(json, QLatin1StringView("id")),
                    recordfields::text(json, QLatin1StringView("name"))};
}

PositionPermission PositionPermission::fromJson(const QJsonObject &json)
{
    return PositionPermission{recordfields::text(json, QLatin1StringView("permission")),
                              recordfields::flag(json, QLatin1StringView("allowed"), false),
                              recordfields::flag(json, QLatin1StringView("customized"), false)};
}

// Paths are built outside the coroutines: GCC 12 cannot keep an initializer
// list of string literals in a coroutine frame.
QString hrBasePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"hr"});
}

QString positionsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"hr", u"positions"});
}

QString positionPermissionsPath(const QString &storeId, const QString &positionId)
{
    return apiPath({u"stores", storeId, u"hr", u"positions", positionId, u"permissions"});
}

QCoro::Task<QList<Position>> fetchPositions(std::shared_ptr<ApiClient> client, QString storeId)
{
    const ApiReply reply = co_await client->get(positionsPath(storeId));
    QList<Position> positions;
    if (reply.json.isNull())
        co_return positions;
    if (!reply.json.isArray())
        throw RecordParseFailure("positions: reply is not an array");
    for (const QJsonValue &element : reply.json.toArray()) {
        if (!element.isObject())
            throw RecordParseFailure("positions: an element is not an object");
        positions.append(Position::fromJson(element.toObject()));
    }
    co_return positions;
}

QCoro::Task<QList<PositionPermission>> fetchPositionPermissions(std::shared_ptr<ApiClient> client, QString storeId,
                                                                QString positionId)
{
    const ApiReply reply = co_await client->get(positionPermissionsPath(storeId, positionId));
    if (!reply.json.isObject())
        throw RecordParseFailure("position permissions: reply is not an object");
    QList<PositionPermission> rows;
    for (const QJsonObject &element : recordfields::objectList(reply.object(), QLatin1StringView("permissions")))
        rows.append(PositionPermission::fromJson(element));
    co_return rows;
}

QCoro::Task<> putPositionPermission(std::shared_ptr<ApiClient> client, QString storeId, QString positionId,
                                    QString permission, bool allowed, bool reset)
{
    QJsonObject body{{QStringLiteral("permission"), permission}};
    if (reset)
        body.insert(QStringLiteral("reset"), true);
    else
        body.insert(QStringLiteral("allowed"), allowed);
    co_await client->put(positionPermissionsPath(storeId, positionId), RequestBody(body));
}

const AsyncProvider<QList<Position>> positionsProvider(
    "positions", [](Ref &ref) -> QCoro::Task<QList<Position>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        co_return co_await fetchPositions(ref.read(apiClientProvider), storeId);
    });

namespace {

const AppResetListEntry positionsResetEntry{&positionsProvider};

struct PermissionTexts
{
    const char *vi;
    const char *en;
    const char *descriptionVi = nullptr;
    const char *descriptionEn = nullptr;
};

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
    if (!texts)
        return key;
    return QString::fromUtf8(vietnamese ? texts->vi : texts->en);
}

QString permissionDescription(const QString &key, bool vietnamese)
{
    const PermissionTexts *texts = textsOf(key);
    if (!texts || !texts->descriptionVi)
        return {};
    return QString::fromUtf8(vietnamese ? texts->descriptionVi : texts->descriptionEn);
}

}  // namespace quoven
