/*
 * Declares a listener that works through a QTcpServer and stores received bytes per client socket.
 */
#pragma once

#include "auth/LoopbackListener.h"

#include <QHash>

class QTcpServer;
class QTcpSocket;

namespace quoven {

// The loopback listener over Qt's TCP server.
class QtLoopbackListener final : public LoopbackListener
{
public:
    explicit QtLoopbackListener(QObject *parent = nullptr);
    ~QtLoopbackListener() override;

    bool listen() override;
    quint16 port() const override;
    bool isListening() const override;
    void close() override;

private:
    void acceptPending();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const LoopbackAnswer &answer);
    static void letAnswerFinish(QTcpSocket *socket);

    QTcpServer *m_server;
    // Keyed by socket, so bytes of two connections cannot mix when TCP delivers a request in
    // several reads.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

}  // namespace quoven
