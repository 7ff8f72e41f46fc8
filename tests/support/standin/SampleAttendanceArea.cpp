/*
 * Serves a store's list of known shop networks: reading it, confirming an address and deleting an
 * entry. The lists live in a holder object attached to the sample store, which is created and
 * seeded with demo rows on first use and then shared by the handlers and setSampleNetworks. Each
 * handler first runs the same access check, then works on the list of the store named in the path.
 * Changes stay in memory and end with the store object.
 */
#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleStoreArea.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// The stand-in listens on loopback only, so every caller would look like a
// private address; it reports this documentation address as the public one
// it "sees", so that the shop network can be confirmed in the demo.
const QString kSampleClientIp = QStringLiteral("203.0.113.24");

// The stores' networks, kept with the sample store.
class SampleNetworksHolder final : public QObject
{
public:
    // The sample store is passed as parent, so Qt deletes the holder along with it and nobody else
    // may delete it.
    explicit SampleNetworksHolder(QObject *parent)
        : QObject(parent)
    {
        // The class has no Q_OBJECT, so findChild cannot tell its type and matches on this name
        // alone. The name must equal the one in sampleNetworksOf, and no other direct child of the
        // store may use it, or the lookup would cast the wrong object.
        setObjectName(QStringLiteral("sampleNetworksHolder"));
    }
    QHash<QString, QJsonArray> networks;  // by store id
    // One counter serves all stores and never goes back, so a deleted entry's id is not handed out
    // again. Added rows become "net-1", "net-2" and so on, which cannot clash with the seeded
    // "net-demo-" ids.
    int nextId = 1;
};

// Finds the holder or creates it. Seeding happens only on creation, so demo rows that were deleted
// or replaced do not come back on later calls.
SampleNetworksHolder &sampleNetworksOf(SampleStore &store)
{
    auto *holder = store.findChild<SampleNetworksHolder *>(QStringLiteral("sampleNetworksHolder"),
                                                           Qt::FindDirectChildrenOnly);
    if (holder)
        return *holder;
    holder = new SampleNetworksHolder(&store);
    // The demo store works from its confirmed shop network; a second line
    // was learned from a clock-in a few hours ago, and an old address can no
    // longer identify the shop.
    const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600));
    // The times carry a UTC+7 offset: 02:00 UTC is written as 09:00:00+07:00. The third row has no
    // seen_at, so readers of the list must cope with that field being absent.
    holder->networks.insert(SampleStore::storeId(),
                            QJsonArray{QJsonObject{
                                           {QStringLiteral("id"), QStringLiteral("net-demo-1")},
                                           {QStringLiteral("ip"), kSampleClientIp},
                                           {QStringLiteral("label"), QStringLiteral("Wi-Fi quầy")},
                                           {QStringLiteral("source"), QStringLiteral("owner")},
                                           {QStringLiteral("seen_at"), now.toString(Qt::ISODate)},
                                           {QStringLiteral("usable"), true},
                                       },
                                       QJsonObject{
                                           {QStringLiteral("id"), QStringLiteral("net-demo-2")},
                                           {QStringLiteral("ip"), QStringLiteral("198.51.100.7")},
                                           {QStringLiteral("label"), QStringLiteral("4G bếp")},
                                           {QStringLiteral("source"), QStringLiteral("clock_in")},
                                           {QStringLiteral("seen_at"), now.addSecs(-3 * 3600).toString(Qt::ISODate)},
                                           {QStringLiteral("usable"), true},
                                       },
                                       QJsonObject{
                                           {QStringLiteral("id"), QStringLiteral("net-demo-3")},
                                           {QStringLiteral("ip"), QStringLiteral("2001:db8:85a3:0:0:8a2e:370:7334")},
                                           {QStringLiteral("label"), QStringLiteral("Mạng cũ của tầng hai, trước khi đổi nhà cung cấp")},
                                           {QStringLiteral("source"), QStringLiteral("owner")},
                                           {QStringLiteral("usable"), false},
                                       }});
    return *holder;
}

// Derives both flags from the list. One usable row makes gate_effective true, while
// client_is_known also needs a usable row with the caller's address. With the seeded rows both are
// true; once net-demo-1 is deleted, net-demo-2 keeps the gate effective but the caller is no
// longer known. An empty list gives false for both.
QJsonObject sampleNetworkStatus(const QJsonArray &networks)
{
    bool known = false;
    bool anyUsable = false;
    for (const QJsonValue &n : networks) {
        // A row without the flag counts as usable, which matters for lists supplied through
        // setSampleNetworks.
        const bool usable = n.toObject().value(QStringLiteral("usable")).toBool(true);
        anyUsable = anyUsable || usable;
        known = known || (usable && n.toObject().value(QStringLiteral("ip")).toString() == kSampleClientIp);
    }
    return QJsonObject{
        {QStringLiteral("networks"), networks},
        {QStringLiteral("client_ip"), kSampleClientIp},
        {QStringLiteral("client_ip_usable"), true},
        {QStringLiteral("gate_effective"), anyUsable},
        {QStringLiteral("client_is_known"), known},
    };
}

// The store's owner, and its managers who run the staff side, manage its
// networks.
std::optional<Reply> refuseNetworksAccess(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The store check applies to owners too: an owner asking about another store's id is refused
    // just like a member of staff without hr.write.
    if (request.param(QStringLiteral("id")) != account->storeId
        || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("hr.write"))))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

}  // namespace

// The shop networks: the list with what the server saw of the caller, and
// the confirmation of an address (the caller's own when none is given).
void installAttendanceArea(SampleStore &store)
{
    // The handlers run after this function has returned, so they capture a pointer to the store
    // and not the local reference parameter.
    SampleStore *self = &store;
    // Creates the holder now at the latest, so the seeded times count from installation and not
    // from the first request.
    sampleNetworksOf(store);
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/networks"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseNetworksAccess(*self, request))
            return *refused;
        // value() yields an empty list for a store without an entry and, unlike operator[], does
        // not insert one.
        return Reply::json(sampleNetworkStatus(sampleNetworksOf(*self).networks.value(request.param(QStringLiteral("id")))));
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/networks"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseNetworksAccess(*self, request))
            return *refused;
        const QJsonObject body = request.jsonObject();
        const QJsonValue ipValue = body.value(QStringLiteral("ip"));
        const QJsonValue labelValue = body.value(QStringLiteral("label"));
        // Leaving a field out is accepted, but an explicit JSON null is neither undefined nor a
        // string and is refused.
        if ((!ipValue.isUndefined() && !ipValue.isString()) || (!labelValue.isUndefined() && !labelValue.isString()))
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("ip và label phải là chữ."),
                                   QStringLiteral("ip and label must be text")});
        const QString ip = ipValue.isString() ? ipValue.toString() : kSampleClientIp;
        SampleNetworksHolder &holder = sampleNetworksOf(*self);
        // operator[] creates an empty list for a store that has none. The reference points into
        // the hash, so nothing may be inserted into the hash while it is in use.
        QJsonArray &networks = holder.networks[request.param(QStringLiteral("id"))];
        const QString seen = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).toString(Qt::ISODate);
        for (qsizetype i = 0; i < networks.size(); ++i) {
            QJsonObject n = networks.at(i).toObject();
            if (n.value(QStringLiteral("ip")).toString() == ip) {
                n.insert(QStringLiteral("source"), QStringLiteral("owner"));
                n.insert(QStringLiteral("seen_at"), seen);
                // n is a copy of the row, so the edit reaches the list only through this replace.
                networks.replace(i, n);
                return Reply::json(n);
            }
        }
        const QJsonObject added{
            {QStringLiteral("id"), QStringLiteral("net-%1").arg(holder.nextId++)},
            {QStringLiteral("ip"), ip},
            {QStringLiteral("label"), labelValue.toString()},
            {QStringLiteral("source"), QStringLiteral("owner")},
            {QStringLiteral("seen_at"), seen},
            {QStringLiteral("usable"), true},
        };
        networks.append(added);
        return Reply::json(added, 201);
    });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/networks/{networkId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseNetworksAccess(*self, request))
                     return *refused;
                 QJsonArray &networks = sampleNetworksOf(*self).networks[request.param(QStringLiteral("id"))];
                 for (qsizetype i = 0; i < networks.size(); ++i) {
                     if (networks.at(i).toObject().value(QStringLiteral("id")).toString()
                         == request.param(QStringLiteral("networkId"))) {
                         // Removal shifts the later rows down, which does no harm only because the
                         // handler returns at once and does not continue the loop.
                         networks.removeAt(i);
                         return Reply::empty(204);
                     }
                 }
                 return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                       {QStringLiteral("Không có mạng này."), QStringLiteral("No such network")});
             });
}

// Replaces the store's whole list. Going through sampleNetworksOf seeds the holder first, so a
// later first use cannot overwrite this list with the demo rows. nextId is not moved, so supplied
// ids should avoid the "net-<number>" form.
void setSampleNetworks(SampleStore &store, const QString &storeId, const QJsonArray &networks)
{
    sampleNetworksOf(store).networks.insert(storeId, networks);
}

}  // namespace quoven::standin
