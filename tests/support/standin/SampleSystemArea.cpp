#include "SampleAreas.h"
#include "SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// One planned maintenance notice; ordering runs.
QJsonObject systemStatus()
{
    const QJsonObject notice{{QStringLiteral("id"), QStringLiteral("bao-tri-12")},
                             {QStringLiteral("loai"), QStringLiteral("BAO_TRI")},
                             {QStringLiteral("tieu_de"), QStringLiteral("Bảo trì định kỳ")},
                             {QStringLiteral("noi_dung"),
                              QStringLiteral("Hệ thống bảo trì 02:00 – 03:00 Chủ nhật; đơn tại quầy vẫn chạy.")}};
    return QJsonObject{{QStringLiteral("notices"), QJsonArray{notice}},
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
