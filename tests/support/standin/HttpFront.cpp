#include "HttpFront.h"

namespace quoven::standin {

HttpFront::HttpFront(Sink sink, QObject *parent) : QAbstractHttpServer(parent), m_sink(std::move(sink)) {}

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    return m_sink(request, socket);
}

void HttpFront::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Only reached for refused upgrades, whose answer is already written.
}

}  // namespace quoven::standin
