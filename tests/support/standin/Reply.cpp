#include "Reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quoven::standin {

namespace {
QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: QJsonDocument only holds containers, so wrap and unwrap.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
}  // namespace

Reply Reply::json(const QJsonValue &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = encodeJson(body);
    reply.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    return reply;
}

Reply Reply::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    if (!contentType.isEmpty())
        reply.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    return reply;
}

Reply Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

Reply Reply::error(int status, const QString &code, const QString &message)
{
    QJsonObject inner{{QStringLiteral("code"), code}};
    if (!message.isEmpty())
        inner.insert(QStringLiteral("message"), message);
    return json(QJsonObject{{QStringLiteral("error"), inner}}, status);
}

Reply Reply::failure(Fault fault)
{
    Reply reply;
    reply.fault = fault;
    return reply;
}

Reply Reply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    Reply copy = *this;
    for (auto &header : copy.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return copy;
        }
    }
    copy.headers.append({name, value});
    return copy;
}

Reply Reply::withDelay(int ms) const
{
    Reply copy = *this;
    copy.delayMs = ms;
    return copy;
}

Reply Reply::withFault(Fault fault) const
{
    Reply copy = *this;
    copy.fault = fault;
    return copy;
}

QByteArray Reply::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

}  // namespace quoven::standin
