#include "FailNextSwitch.h"

#include "StandInLog.h"
#include "StandInServer.h"

#include <QJsonObject>

namespace quoven::standin {

void installFailNextSwitch(StandInServer &control, StandInServer &server)
{
    control.on(QStringLiteral("POST"), QStringLiteral("/control/fail-next"), [&server](const RecordedRequest &request) {
        const QJsonObject body = request.json.toObject();
        QString prefix = body.value(QStringLiteral("path")).toString();
        const int status = body.value(QStringLiteral("status")).toInt(500);
        const int count = body.value(QStringLiteral("count")).toInt(1);
        // A prefix is literal: no pattern characters of the route table.
        if (!prefix.startsWith(u'/') || prefix.contains(u'{') || prefix.contains(u'*') || status < 400 || status > 599
            || count < 1 || count > 1000)
            return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                QStringLiteral("path must start with /, status 400..599, count 1..1000"));
        while (prefix.size() > 1 && prefix.endsWith(u'/'))
            prefix.chop(1);
        server.failNext(count, Reply::error(status, QStringLiteral("STANDIN_FAULT")),
                        prefix == u"/" ? QStringLiteral("/*") : prefix + QStringLiteral("/*"));
        qCInfo(lcStandIn, "[standin] the next %d request(s) under %s answer %d", count, qPrintable(prefix), status);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace quoven::standin
