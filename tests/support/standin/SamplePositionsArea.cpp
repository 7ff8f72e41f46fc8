#include "SampleAreas.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// The permission keys in the catalogue's order.
const QStringList &permissionKeys()
{
    static const QStringList keys{
        QStringLiteral("orders"),     QStringLiteral("orders.history"), QStringLiteral("kitchen"),
        QStringLiteral("tables"),     QStringLiteral("payments"),       QStringLiteral("menu"),
        QStringLiteral("inventory"),  QStringLiteral("reports"),        QStringLiteral("marketing"),
        QStringLiteral("settings"),   QStringLiteral("store.open_close"), QStringLiteral("hr.read"),
        QStringLiteral("hr.operate"), QStringLiteral("hr.write"),       QStringLiteral("self"),
        QStringLiteral("tickets"),    QStringLiteral("delivery"),       QStringLiteral("tasks.manage"),
    };
    return keys;
}

// What every staff account holds unless its position says otherwise.
bool builtInDefault(const QString &key)
{
    return key == u"orders" || key == u"tables" || key == u"self";
}

struct SamplePosition
{
    QString id;
    QString name;
    QHash<QString, bool> own;  // the keys the store set for this position
};

class SamplePositionsHolder final : public QObject
{
public:
    explicit SamplePositionsHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("samplePositionsHolder"));
        const auto add = [this](const char *id, const char *name, QHash<QString, bool> own) {
            positions.append({QString::fromLatin1(id), QString::fromUtf8(name), std::move(own)});
        };
        add("pos-thu-ngan", "Thu ngân", {{QStringLiteral("payments"), true}, {QStringLiteral("orders.history"), true}});
        add("pos-pha-che", "Pha chế", {{QStringLiteral("kitchen"), true}, {QStringLiteral("tables"), false}});
        add("pos-phuc-vu", "Phục vụ", {});
        add("pos-bep", "Bếp", {{QStringLiteral("kitchen"), true}, {QStringLiteral("inventory"), true}});
        add("pos-giao-hang", "Giao hàng", {{QStringLiteral("delivery"), true}});
        add("pos-quan-ly-ca", "Quản lý ca",
            {{QStringLiteral("hr.operate"), true}, {QStringLiteral("store.open_close"), true},
             {QStringLiteral("reports"), true}});
    }
    QList<SamplePosition> positions;

    SamplePosition *find(const QString &id)
    {
        for (SamplePosition &position : positions) {
            if (position.id == id)
                return &position;
        }
        return nullptr;
    }
};

SamplePositionsHolder &positionsOf(SampleStore &store)
{
    auto *holder = store.findChild<SamplePositionsHolder *>(QStringLiteral("samplePositionsHolder"),
                                                            Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new SamplePositionsHolder(&store);
}

QJsonObject positionJson(const SamplePosition &position)
{
    return QJsonObject{{QStringLiteral("id"), position.id}, {QStringLiteral("name"), position.name},
                       {QStringLiteral("head_count"), 0}, {QStringLiteral("has_own_permissions"), !position.own.isEmpty()}};
}

QJsonObject permissionRows(const SamplePosition &position)
{
    QJsonArray rows;
    for (const QString &key : permissionKeys()) {
        const bool customized = position.own.contains(key);
        rows.append(QJsonObject{{QStringLiteral("permission"), key},
                                {QStringLiteral("allowed"), customized ? position.own.value(key) : builtInDefault(key)},
                                {QStringLiteral("customized"), customized}});
    }
    return QJsonObject{{QStringLiteral("permissions"), rows}};
}

// The store's owner reads and writes; a manager reads with "hr.read" and
// never changes a position's defaults.
std::optional<Reply> refusePositionsAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const bool owner = account->role == u"OWNER";
    const bool allowed = owner || (!write && account->permissions.contains(QStringLiteral("hr.read")));
    if (request.param(QStringLiteral("id")) != account->storeId || !allowed)
        return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
    return std::nullopt;
}

}  // namespace

// The store's positions with their default permissions.
void installPositionsArea(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/positions"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, false))
            return *refused;
        QJsonArray list;
        for (const SamplePosition &position : positionsOf(*self).positions)
            list.append(positionJson(position));
        return Reply::json(list);
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, false))
                     return *refused;
                 const SamplePosition *position = positionsOf(*self).find(request.param(QStringLiteral("positionId")));
                 if (!position)
                     return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such position"));
                 return Reply::json(permissionRows(*position));
             });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, true))
                     return *refused;
                 SamplePosition *position = positionsOf(*self).find(request.param(QStringLiteral("positionId")));
                 if (!position)
                     return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such position"));
                 const QJsonObject body = request.jsonObject();
                 const QString key = body.value(QStringLiteral("permission")).toString();
                 if (!permissionKeys().contains(key))
                     return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Unknown permission"));
                 if (body.value(QStringLiteral("reset")).toBool()) {
                     position->own.remove(key);
                 } else if (body.value(QStringLiteral("allowed")).isBool()) {
                     position->own.insert(key, body.value(QStringLiteral("allowed")).toBool());
                 } else {
                     return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                         QStringLiteral("allowed or reset is required"));
                 }
                 return Reply::json(permissionRows(*position));
             });
}

}  // namespace quoven::standin
