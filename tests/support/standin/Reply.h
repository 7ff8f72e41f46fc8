#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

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

    // An object or array body, "Content-Type: application/json".
    static Reply json(const QJsonValue &body, int status = 200);
    static Reply raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static Reply empty(int status = 204);
    // The service's error body: {"error": {"code": code, "message": message}}.
    static Reply error(int status, const QString &code, const QString &message = {});
    static Reply failure(Fault fault);

    [[nodiscard]] Reply withHeader(const QByteArray &name, const QByteArray &value) const;
    [[nodiscard]] Reply withDelay(int ms) const;
    [[nodiscard]] Reply withFault(Fault fault) const;

    QByteArray header(const QByteArray &name) const;
};

}  // namespace quoven::standin
