#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

namespace quoven {

// What the browser asked of the loopback listener.
struct LoopbackRequest
{
    QString method;
    QString path;
    QUrlQuery query;

    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const { return query.hasQueryItem(key); }
};

struct LoopbackAnswer
{
    int status = 404;
    QByteArray contentType;
    QByteArray body;
};

// A tiny HTTP listener on 127.0.0.1 only, on a port the system picks, for
// the browser's redirect at the end of a Google sign-in. Each request gets
// one answer and its connection is closed once the answer is sent; close()
// drops every unanswered connection at once. It never listens on another address, so nothing on the network
// can reach it. Made by the network code (see HttpWire: the program may
// keep that code in a module).
class LoopbackListener : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<LoopbackAnswer(const LoopbackRequest &)>;

    // A listener, its code loaded first where it is not yet; null where it
    // could not be loaded.
    static LoopbackListener *create(QObject *parent = nullptr);

    // False when no port could be bound (errorText says why).
    virtual bool listen() = 0;
    virtual quint16 port() const = 0;
    QString errorText() const { return m_error; }
    virtual bool isListening() const = 0;

    // Requests are answered 404 until a handler is set.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void clearHandler() { m_handler = {}; }
    // Stops listening and aborts every open connection that has not been
    // answered; an answered one closes by itself once its answer is sent.
    virtual void close() = 0;

    // A request line, headers and blank line; none until all of them came.
    static std::optional<LoopbackRequest> parseRequest(const QByteArray &head);

protected:
    using QObject::QObject;

    Handler m_handler;
    QString m_error;
};

// Called by the listener's code as it loads.
using LoopbackListenerMaker = LoopbackListener *(*)(QObject *parent);
void provideLoopbackListener(LoopbackListenerMaker maker);

}  // namespace quoven
