#include "HttpFront.h"

#include <QTcpSocket>

namespace quoven::standin {

HttpFront::HttpFront(Sink sink, QObject *parent) : QAbstractHttpServer(parent), m_sink(std::move(sink)) {}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Answers go out as soon as they are written, not held back until the
    // client acknowledges the previous segment: on loopback that wait is
    // the client's delayed acknowledgement, and it would be most of every
    // request's time.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return m_sink(request, socket);
}

void HttpFront::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Only reached for refused upgrades, whose answer is already written.
}

}  // namespace quoven::standin
