#include "SampleAreas.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>
#include <QJsonObject>

namespace quoven::standin {

namespace {

QString systemInstant(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// One maintenance notice that began this hour and runs until tomorrow
// evening; ordering runs. Times are relative to now, so the demo always shows
// it as happening.
QJsonObject systemStatus()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime hour = QDateTime(now.date(), QTime(now.time().hour(), 0), Qt::UTC);
    const QJsonObject notice{{QStringLiteral("id"), QStringLiteral("bao-tri-12")},
                             {QStringLiteral("bat_dau"), systemInstant(hour)},
                             {QStringLiteral("ket_thuc_du_kien"), systemInstant(hour.addDays(1).addSecs(6 * 3600))},
                             {QStringLiteral("phien_ban"), 1},
                             {QStringLiteral("loai"), QStringLiteral("BAO_TRI")},
                             {QStringLiteral("tieu_de"), QStringLiteral("Bảo trì định kỳ")},
                             {QStringLiteral("noi_dung"),
                              QStringLiteral("Hệ thống bảo trì 02:00 – 03:00 Chủ nhật; đơn tại quầy vẫn chạy.")}};
    return QJsonObject{{QStringLiteral("notices"), QJsonArray{notice}},
                       {QStringLiteral("bay_gio"), systemInstant(now)},
                       {QStringLiteral("ordering_pause"), QJsonObject{{QStringLiteral("paused"), false}}}};
}

}  // namespace

// The service's notices: the public status for anyone, the same list for a
// signed-in account at "/system/notices".
void installSystemArea(SampleStore &store)
{
    SampleStore *owner = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/system/status"),
             [](const RecordedRequest &) { return Reply::json(systemStatus()); });
    store.on(QStringLiteral("GET"), QStringLiteral("/system/notices"), [owner](const RecordedRequest &request) {
        if (!owner->accountOf(request))
            return SampleStore::unauthorized();
        return Reply::json(systemStatus());
    });
}

}  // namespace quoven::standin
