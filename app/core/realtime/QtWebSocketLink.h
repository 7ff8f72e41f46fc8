/*
 * Declares the link that adapts QWebSocket to the interface the realtime channel drives, holding
 * the handlers and the socket.
 */
#pragma once

#include "core/realtime/WebSocketLink.h"

#include <QWebSocket>

namespace quoven {

// The realtime channel's socket over QWebSocket.
class QtWebSocketLink final : public WebSocketLink
{
public:
    explicit QtWebSocketLink(Events events);
    ~QtWebSocketLink() override;

    void open(const WebSocketTarget &target) override;
    QString errorString() const override;
    std::optional<int> closeCode() const override;
    bool isConnected() const override;
    void sendText(const QString &text) override;
    void abort() override;
    void close() override;

private:
    void detach();

    Events m_events;
    // Empty once close() has handed the socket over to the application.
    std::unique_ptr<QWebSocket> m_socket;
};

}  // namespace quoven
