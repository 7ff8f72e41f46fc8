/*
 * Lets a caller of the control server make a group of routes on the other server fail for a number
 * of requests. The request is checked, its path turned into a subtree pattern and the refusal
 * built once; server.failNext() then receives count, refusal and pattern. An invalid request gets
 * a 400 and arms nothing.
 */
#include "FailNextSwitch.h"

#include "StandInLog.h"
#include "StandInServer.h"

#include <QJsonObject>

namespace quoven::standin {

namespace {

// What the switched route says: an answered refusal carries the service's
// error text, as the real server's do, so the app shows the refusal and not
// a failure to reach the server.
Wording failNextWording(int status)
{
    switch (status) {
    case 400:
        return {QStringLiteral("Yêu cầu không hợp lệ."), QStringLiteral("The request is not valid.")};
    case 403:
        return notAllowedWording();
    case 404:
        return notFoundWording();
    case 409:
        return {QStringLiteral("Dữ liệu vừa thay đổi nên chưa lưu được. Hãy tải lại rồi thử lại."),
                QStringLiteral("The data changed meanwhile, so this was not saved. Reload and try again.")};
    default:
        break;
    }
    if (status >= 500)
        return {QStringLiteral("Máy chủ gặp lỗi (mã %1).").arg(status),
                QStringLiteral("The server ran into an error (status %1).").arg(status)};
    return {QStringLiteral("Máy chủ từ chối yêu cầu (mã %1).").arg(status),
            QStringLiteral("The server refused the request (status %1).").arg(status)};
}

}  // namespace

// `server` is captured by reference, so it must outlive the route put on `control`.
void installFailNextSwitch(StandInServer &control, StandInServer &server)
{
    control.on(QStringLiteral("POST"), QStringLiteral("/control/fail-next"), [&server](const RecordedRequest &request) {
        const QJsonObject body = request.json.toObject();
        QString prefix = body.value(QStringLiteral("path")).toString();
        // A missing or non-numeric value takes the default, so a body with just a path asks for
        // one request to answer 500. A missing path becomes an empty string and fails the check
        // below.
        const int status = body.value(QStringLiteral("status")).toInt(500);
        const int count = body.value(QStringLiteral("count")).toInt(1);
        // A prefix is literal: no pattern characters of the route table.
        if (!prefix.startsWith(u'/') || prefix.contains(u'{') || prefix.contains(u'*') || status < 400 || status > 599
            || count < 1 || count > 1000)
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("path phải bắt đầu bằng /, status từ 400 đến 599, count từ 1 đến 1000"),
                                   QStringLiteral("path must start with /, status 400..599, count 1..1000")});
        while (prefix.size() > 1 && prefix.endsWith(u'/'))
            prefix.chop(1);
        server.failNext(count, Reply::refusal(status, QStringLiteral("STANDIN_FAULT"), failNextWording(status)),
                        prefix == u"/" ? QStringLiteral("/*") : prefix + QStringLiteral("/*"));
        qCInfo(lcStandIn, "[standin] the next %d request(s) under %s answer %d", count, qPrintable(prefix), status);
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace quoven::standin
