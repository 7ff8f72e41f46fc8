#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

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
// can reach it.
class LoopbackListener final : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<LoopbackAnswer(const LoopbackRequest &)>;

    explicit LoopbackListener(QObject *parent = nullptr);
    ~LoopbackListener() override;

    // False when no port could be bound (errorText says why).
    bool listen();
    quint16 port() const;
    QString errorText() const { return m_error; }
    bool isListening() const;

    // Requests are answered 404 until a handler is set.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void clearHandler() { m_handler = {}; }
    // Stops listening and aborts every open connection that has not been
    // answered; an answered one closes by itself once its answer is sent.
    void close();

    // A request line, headers and blank line; none until all of them came.
    static std::optional<LoopbackRequest> parseRequest(const QByteArray &head);

private:
    void acceptPending();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const LoopbackAnswer &answer);
    static void letAnswerFinish(QTcpSocket *socket);

    QTcpServer *m_server;
    Handler m_handler;
    QString m_error;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

}  // namespace quoven
