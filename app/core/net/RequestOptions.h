#pragma once

#include "core/net/UrlTools.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace quoven {

// Request extras: travel with a request through the interceptors and into a
// replay or retry; never sent to the server.
namespace extra {
inline const QString sessionStamp = QStringLiteral("__phienGui");       // session generation at send
inline const QString noAutoRetry = QStringLiteral("__khong_tu_thu_lai"); // a GET never retried
inline const QString retried = QStringLiteral("__retried");             // already replayed after a refresh
inline const QString business401 = QStringLiteral("__business401");     // a 401 is a business answer
inline const QString retryAttempt = QStringLiteral("__retry_attempt");  // automatic retries so far
}  // namespace extra

// One part of a multipart/form-data body. The body is kept as data, and a
// fresh wire body is made from it for every send, so a replay or a retry
// sends it again in full.
struct MultipartPart
{
    QString name;
    QString fileName;  // empty for a plain field
    QByteArray contentType;
    QByteArray data;
};

struct MultipartBody
{
    QList<MultipartPart> parts;
};

struct RequestBody
{
    enum class Kind { none, json, multipart, raw };
    Kind kind = Kind::none;
    QJsonValue json;
    MultipartBody multipart;
    QByteArray raw;
    QByteArray rawContentType;

    RequestBody() = default;
    RequestBody(const QJsonObject &object) : kind(Kind::json), json(object) {}
    RequestBody(const QJsonArray &array) : kind(Kind::json), json(array) {}
    RequestBody(MultipartBody body) : kind(Kind::multipart), multipart(std::move(body)) {}
    static RequestBody bytes(QByteArray data, QByteArray contentType)
    {
        RequestBody body;
        body.kind = Kind::raw;
        body.raw = std::move(data);
        body.rawContentType = std::move(contentType);
        return body;
    }
    bool isEmpty() const { return kind == Kind::none; }
};

// Everything about one request. Paths are relative to the base URL and
// begin with "/"; build them with apiPath when they hold ids.
struct RequestOptions
{
    QString method = QStringLiteral("GET");
    QString path;
    QueryItems query;
    RequestBody body;
    HeaderItems headers;  // on top of the client's default headers
    QVariantMap extras;
    // No limits unless a caller sets them (the connect limit is the client's).
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;

    bool extraFlag(const QString &key) const { return extras.value(key).toBool(); }
    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;
};

inline void RequestOptions::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.removeIf([&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

inline QByteArray RequestOptions::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

// A reply the server gave with a 2xx status.
struct ApiReply
{
    int status = 0;
    QByteArray body;
    QJsonValue json;  // undefined when the body is not JSON
    HeaderItems headers;

    QJsonObject object() const { return json.toObject(); }
};

}  // namespace quoven
