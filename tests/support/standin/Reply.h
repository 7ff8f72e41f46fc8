#pragma once

#include "RecordedRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace quoven::standin {

// How the server misbehaves instead of answering normally.
//
// Note for tests: when a connection closes before the first byte of a reply,
// a plain QNetworkAccessManager silently sends the request once more on a new
// connection (POST included), so one `refuse` or `closeWithoutAnswer` is
// invisible to it; script two hits in a row (or put the fault on the route)
// to make one of its requests fail. The app's HTTP transport does not let Qt
// resend: with it, each fault fails one send. `dropMidBody` is never resent.
enum class Fault {
    none,
    refuse,              // read the request, then reset the connection without sending a byte
    dropMidBody,         // send the status line, the headers and part of the body, then close
    noReply,             // keep the connection open and never answer
    closeWithoutAnswer,  // read the request, then close the connection in order without sending a byte
};

// A text of the stand-in's own in the app's two languages.
struct Wording {
    QString vi;
    QString en;
};

// The texts of refusals that give no reason of their own.
Wording notAllowedWording();  // a 403
Wording notFoundWording();    // a 404

// The language a request wants its answers in, from its Accept-Language:
// "en" when English comes before Vietnamese there, else "vi" (the service
// answers in Vietnamese when the header is missing or names neither).
QString answerLanguageOf(const RecordedRequest &request);

// One canned answer. Build with the factories and chain the with… helpers:
//   Reply::json(QJsonObject{{"ok", true}}).withHeader("Retry-After", "3").withDelay(200)
struct Reply {
    int status = 200;
    QByteArray body;
    // Sent as given, after the status line; Content-Length and Connection are
    // added by the server.
    QList<QPair<QByteArray, QByteArray>> headers;
    // Milliseconds before the answer (or the fault) happens, on a real timer.
    int delayMs = 0;
    Fault fault = Fault::none;
    // The body in English, for a reply that says something in words; empty
    // when the body is the same in every language.
    QByteArray englishBody;

    // An object or array body, "Content-Type: application/json".
    static Reply json(const QJsonValue &body, int status = 200);
    static Reply raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static Reply empty(int status = 204);
    // The service's error body: {"error": {"code": code, "message": message}},
    // one text whatever the request's language (a test's own canned answer).
    static Reply error(int status, const QString &code, const QString &message = {});
    // A refusal of the stand-in's own: the same body, its message in the
    // language of the request it answers. Every refusal the sample store and
    // the switches make goes through here (or worded), so none reads in
    // English inside the Vietnamese app.
    static Reply refusal(int status, const QString &code, const Wording &message);
    // The error body with keys beside "code" and "message" in "error"
    // ("retry_after", "employee_id" …).
    static Reply refusal(int status, const QString &code, const Wording &message, const QJsonObject &more);
    // Any JSON body that holds a text: built once for each language.
    static Reply worded(const Wording &text, const std::function<QJsonValue(const QString &text)> &body, int status);
    static Reply failure(Fault fault);

    [[nodiscard]] Reply withHeader(const QByteArray &name, const QByteArray &value) const;
    [[nodiscard]] Reply withDelay(int ms) const;
    [[nodiscard]] Reply withFault(Fault fault) const;
    // The reply as it goes out to `request`: in English when the request
    // asks for English (answerLanguageOf). The server sends every answer
    // through here.
    [[nodiscard]] Reply inLanguageOf(const RecordedRequest &request) const;

    QByteArray header(const QByteArray &name) const;
};

}  // namespace quoven::standin
