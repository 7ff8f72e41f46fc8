#pragma once

#include <QAbstractHttpServer>
#include <functional>

namespace quoven::standin {

// The Qt HTTP server underneath StandInServer. It hands every parsed request
// to one function together with its socket, so the stand-in can answer,
// delay, cut or refuse at the byte level. For a websocket upgrade the
// function's answer decides: true hands the socket to the websocket server,
// false means the function has already written its refusal (Qt then closes
// the connection).
class HttpFront : public QAbstractHttpServer {
public:
    using Sink = std::function<bool(const QHttpServerRequest &, QTcpSocket *)>;

    explicit HttpFront(Sink sink, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Sink m_sink;
};

}  // namespace quoven::standin
