#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <optional>

namespace quoven::standin {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// First value of a header, matched without regard to case; empty when absent.
QByteArray headerValue(const HeaderList &headers, const QByteArray &name);

// One part of a multipart/form-data body.
struct MultipartPart {
    QString name;
    QString fileName;  // empty for plain fields
    QByteArray contentType;
    QByteArray data;
    HeaderList headers;
};

// Everything the server saw of one request, for assertions.
struct RecordedRequest {
    QString method;  // upper case: "GET", "POST" …
    QString path;    // decoded, without the query
    QString rawPath; // as sent (percent-encoded); routes match on its segments
    // Decoded the way a web server reads it: an unencoded "+" counts as a space.
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    // The parsed body when the Content-Type says JSON and the body parses;
    // undefined otherwise.
    QJsonValue json = QJsonValue(QJsonValue::Undefined);
    QList<MultipartPart> parts;
    // Values of the {name} segments of the route that answered.
    QHash<QString, QString> pathParams;
    QDateTime receivedAt;
    bool webSocketUpgrade = false;

    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
    bool hasHeader(const QByteArray &name) const;
    // The token of "Authorization: Bearer <token>", empty when there is none.
    QString bearerToken() const;
    QJsonObject jsonObject() const { return json.toObject(); }
    // Fully decoded value of a query item; empty when absent.
    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const { return query.hasQueryItem(key); }
    QString param(const QString &name) const { return pathParams.value(name); }
    std::optional<MultipartPart> part(const QString &name) const;
};

}  // namespace quoven::standin

Q_DECLARE_METATYPE(quoven::standin::RecordedRequest)
