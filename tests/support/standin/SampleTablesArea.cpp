#include "SampleAreas.h"
#include "SampleOrdersArea.h"
#include "SampleStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <qrencode.h>

#include <memory>

namespace quoven::standin {

namespace {

// The store's remote-ordering QR and the counter that makes regenerated
// table links differ, kept with the store.
class SampleTablesHolder final : public QObject
{
public:
    explicit SampleTablesHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("sampleTablesHolder"));
    }
    // Empty means the store has no remote code yet: GET then reports a null token, PATCH answers
    // 404 and POST makes a token.
    QString remoteToken = QStringLiteral("rq-7f3a91");
    bool remoteEnabled = true;
    // One counter for all tables, so regenerating table A and then table B gives links ending in
    // v=1 and v=2.
    int regenerations = 0;
};

Reply sampleTablesForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// Owners, and managers who may work with orders, reach the table routes.
std::optional<Reply> refuseTablesAccess(const SampleStore &store, const RecordedRequest &request, const QString &storeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The /admin/tables routes carry no store in their path and pass an empty storeId, which skips
    // this comparison; the role check below still applies.
    if (!storeId.isEmpty() && storeId != account->storeId)
        return sampleTablesForbidden();
    // The owner needs no permission entry; any other role must hold "orders".
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("orders")))
        return sampleTablesForbidden();
    return std::nullopt;
}

// A QR code of `text` as PNG with a four-module quiet zone, as the real
// server draws it.
QByteArray sampleQrPng(const QString &text, int side)
{
    const QByteArray bytes = text.toUtf8();
    // Takes bytes and a length, so UTF-8 text goes in unchanged. Version 0 lets the library pick
    // the smallest symbol that fits. The result is allocated by the library and has to be released
    // with QRcode_free, hence the custom deleter.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    // Encoding gives null when it fails, for instance on text too long for a QR code; the caller
    // then gets empty bytes instead of a picture.
    if (!code)
        return {};
    // Four quiet modules on each side make eight. A 21-module symbol gives a 29-pixel image, one
    // pixel per module until the scaling below.
    const int modules = code->width + 8;
    QImage image(modules, modules, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The library stores one byte per module, row by row. Only the lowest bit says dark or light;
    // the others describe the module's role, so they must be masked off. The offset of 4 leaves
    // the quiet zone white.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
    // Nearest-neighbour scaling keeps the edges hard, where smooth scaling would add grey pixels.
    // At side 290, 29 modules become exactly 10 pixels each, while 33 modules come out 8 or 9
    // pixels wide.
    image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Generation 0 is the first link, without a version; later ones add it, as in "table-b13?v=2", so
// the address and its QR picture both change.
QString sampleTableQrUrl(const QString &id, int generation)
{
    return generation == 0 ? QStringLiteral("https://order.quoven.example/t/") + id
                           : QStringLiteral("https://order.quoven.example/t/%1?v=%2").arg(id).arg(generation);
}

// Without a token the answer has a null token, enabled false whatever the holder says, and no link
// or image keys. With one, the link and image are sent even while the code is disabled.
QJsonObject sampleRemoteQr(const SampleTablesHolder &holder)
{
    if (holder.remoteToken.isEmpty())
        return QJsonObject{{QStringLiteral("token"), QJsonValue()}, {QStringLiteral("enabled"), false}};
    const QString url = QStringLiteral("https://order.quoven.example/r/") + holder.remoteToken;
    // The picture travels inside the JSON as a data URL, so the client needs no second request for
    // it.
    return QJsonObject{{QStringLiteral("token"), holder.remoteToken},
                       {QStringLiteral("enabled"), holder.remoteEnabled},
                       {QStringLiteral("qr_url"), url},
                       {QStringLiteral("qr_image_url"),
                        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(sampleQrPng(url, 290).toBase64())}};
}

// Returns a pointer into the live list so that callers can edit the table in place. It must not be
// kept across an append to the list, which may move the elements. Null when no table has the id.
QJsonObject *sampleTableById(SampleOrdersData &data, const QString &id)
{
    for (QJsonObject &table : data.tables)
        if (table.value(QStringLiteral("id")).toString() == id)
            return &table;
    return nullptr;
}

// Seated tables open their session with their oldest running order, so the
// tiles show realistic elapsed times.
void openSampleSessions(SampleOrdersData &data, const QDateTime &now)
{
    // Counts skipped tables too, so the fallback time below depends on the table's place in the
    // list.
    int n = 0;
    for (QJsonObject &table : data.tables) {
        ++n;
        // A start time that is already present is kept.
        if (!table.value(QStringLiteral("has_active_session")).toBool()
            || table.contains(QStringLiteral("session_started_at")))
            continue;
        // The fallback spreads the tables out: the first in the list opened 40 minutes ago (17 +
        // 23), the second 63 minutes ago.
        QDateTime started = now.addSecs(-60 * (17 + 23 * n));
        const QString number = table.value(QStringLiteral("table_number")).toString();
        for (const QJsonObject &order : data.orders) {
            const QString status = order.value(QStringLiteral("status")).toString();
            if (order.value(QStringLiteral("table_number")).toString() != number
                || (status != u"PENDING" && status != u"PREPARING" && status != u"READY"))
                continue;
            const QDateTime created = QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODate);
            // An order moves the start only backwards, and only if it is under six hours old. For
            // the first table, an order from 55 minutes ago replaces the 40-minute fallback, while
            // one from 10 minutes ago or 7 hours ago leaves it.
            if (created.isValid() && created < started && created.secsTo(now) < 6 * 3600)
                started = created;
        }
        table.insert(QStringLiteral("session_started_at"), started.toUTC().toString(Qt::ISODate));
    }
}

}  // namespace

void installTablesArea(SampleStore &store)
{
    SampleOrdersData *data = sampleOrdersOf(store);
    if (!data)
        return;
    // Runs once at installation, before any route can add a table.
    openSampleSessions(*data, QDateTime::currentDateTimeUtc());
    // The store is the parent and deletes the holder with itself.
    auto *holder = new SampleTablesHolder(&store);
    const QPointer<SampleStore> owner(&store);
    const QPointer<SampleTablesHolder> held(holder);

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/tables/bulk"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseTablesAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        SampleOrdersData *tables = sampleOrdersOf(*owner);
        const QJsonObject body = request.jsonObject();
        const QJsonValue startValue = body.value(QStringLiteral("start"));
        const QJsonValue endValue = body.value(QStringLiteral("end"));
        if (!startValue.isDouble() || !endValue.isDouble())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần có giờ bắt đầu và giờ kết thúc."),
                                   QStringLiteral("start and end are required")});
        const int start = startValue.toInt();
        const int end = endValue.toInt();
        // Both ends are included and one call covers at most 200 numbers: 1 to 200 passes, 1 to
        // 201 is refused, and 5 to 5 makes one table.
        if (end < start || end - start >= 200)
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Khoảng thời gian không hợp lệ."), QStringLiteral("Bad range")});
        const QString prefix = body.value(QStringLiteral("prefix")).toString();
        int created = 0;
        for (int n = start; n <= end; ++n) {
            const QString number = prefix + QString::number(n);
            bool exists = false;
            // Taken numbers are skipped, not refused, so sending the same range twice answers the
            // second time with created 0. With prefix "A", 3 to 5 stands for A3, A4 and A5.
            for (const QJsonObject &t : tables->tables)
                exists = exists || t.value(QStringLiteral("table_number")).toString() == number;
            if (exists)
                continue;
            // The id comes from the list's length, so with 12 tables the next is "table-b13". It
            // stays unique only while tables are added and not removed.
            const QString id = QStringLiteral("table-b%1").arg(tables->tables.size() + 1);
            tables->tables.append(QJsonObject{{QStringLiteral("id"), id},
                                              {QStringLiteral("table_number"), number},
                                              {QStringLiteral("qr_enabled"), true},
                                              {QStringLiteral("qr_url"), sampleTableQrUrl(id, 0)}});
            ++created;
        }
        return Reply::json(QJsonObject{{QStringLiteral("created"), created}}, 201);
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/admin/tables/{tableId}/qr/image"), [owner](const RecordedRequest &request) {
        if (auto refused = refuseTablesAccess(*owner, request, {}))
            return *refused;
        QJsonObject *table = sampleTableById(*sampleOrdersOf(*owner), request.param(QStringLiteral("tableId")));
        if (!table)
            return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                  {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
        const QString url = table->value(QStringLiteral("qr_url")).toString();
        // A table without a link gives an empty body. Whether its code is enabled makes no
        // difference here.
        return Reply::raw(url.isEmpty() ? QByteArray() : sampleQrPng(url, 290), "image/png");
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/admin/tables/{tableId}/qr/regenerate"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseTablesAccess(*owner, request, {}))
                     return *refused;
                 const QString id = request.param(QStringLiteral("tableId"));
                 QJsonObject *table = sampleTableById(*sampleOrdersOf(*owner), id);
                 if (!table)
                     return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                           {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
                 // Incremented before use, because generation 0 would produce the plain first link
                 // again.
                 table->insert(QStringLiteral("qr_url"), sampleTableQrUrl(id, ++held->regenerations));
                 // The scans counted so far belonged to the old link.
                 table->insert(QStringLiteral("scan_count"), 0);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });

    // Both routes share one handler; each lambda copies its own value of enable.
    for (const bool enable : {true, false}) {
        store.on(QStringLiteral("PATCH"),
                 enable ? QStringLiteral("/admin/tables/{tableId}/qr/enable") : QStringLiteral("/admin/tables/{tableId}/qr/disable"),
                 [owner, enable](const RecordedRequest &request) {
                     if (auto refused = refuseTablesAccess(*owner, request, {}))
                         return *refused;
                     QJsonObject *table = sampleTableById(*sampleOrdersOf(*owner), request.param(QStringLiteral("tableId")));
                     if (!table)
                         return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                               {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
                     table->insert(QStringLiteral("qr_enabled"), enable);
                     return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 });
    }

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/remote-qr"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseTablesAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        return Reply::json(sampleRemoteQr(*held));
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/remote-qr"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseTablesAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        // An existing token is kept, so a repeated POST only switches the same link back on. A new
        // token is the clock's milliseconds modulo a million as six padded hex digits: 255 gives
        // "rq-0000ff".
        if (held->remoteToken.isEmpty())
            held->remoteToken = QStringLiteral("rq-%1").arg(QDateTime::currentMSecsSinceEpoch() % 1000000, 6, 16, QChar(u'0'));
        held->remoteEnabled = true;
        return Reply::json(sampleRemoteQr(*held), 201);
    });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/remote-qr"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseTablesAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        const QJsonValue enabled = request.jsonObject().value(QStringLiteral("enabled"));
        if (!enabled.isBool())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần có enabled."), QStringLiteral("enabled is required")});
        // PATCH only switches an existing code; creating one is left to POST.
        if (held->remoteToken.isEmpty())
            return Reply::refusal(404, QStringLiteral("REMOTE_QR_NOT_FOUND"),
                                  {QStringLiteral("Chưa có mã QR gọi món từ xa."), QStringLiteral("No remote QR yet")});
        held->remoteEnabled = enabled.toBool();
        return Reply::json(sampleRemoteQr(*held));
    });
}

}  // namespace quoven::standin
