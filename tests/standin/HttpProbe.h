/*
 * Turns Qt's asynchronous replies into plain values a test can compare. jsonRequest and jsonBytes
 * build what is sent, the caller passes them to its own QNetworkAccessManager, and awaitAnswer
 * blocks on the reply and copies it into an Answer. The reply is handed over for deletion there,
 * so the caller keeps just the Answer.
 */
#pragma once

// Small client-side helpers for the stand-in's own tests: send with a plain
// QNetworkAccessManager and wait for the answer.

#include "support/standin/RecordedRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>

namespace quoven::standin::test {

struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    HeaderList headers;

    // A body that is not a JSON object gives an empty object, so errorCode() is then an empty
    // string.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
    // The code of the service's error body {"error":{"code":...}}.
    QString errorCode() const
    {
        return json().value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toString();
    }
};

inline Answer awaitAnswer(QNetworkReply *reply, int timeoutMs = 20000)
{
    // A reply that has already finished does not emit the signal again; waiting for it would use
    // up the whole timeout.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(timeoutMs);
    }
    Answer answer;
    // A reply still running reports NoError, so the timeout has to be set by hand.
    answer.error = reply->isFinished() ? reply->error() : QNetworkReply::TimeoutError;
    // Without an HTTP status the attribute is invalid and toInt() gives 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
    return answer;
}

inline QNetworkRequest jsonRequest(const QUrl &url, const QString &bearer = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());
    return request;
}

inline QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace quoven::standin::test
