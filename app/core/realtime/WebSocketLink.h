#pragma once

#include "core/net/UrlTools.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

// Where a channel connects: the address and the headers of its upgrade
// request, in order.
struct WebSocketTarget
{
    QUrl url;
    HeaderItems headers;
};

// The socket under a realtime channel: the part of QWebSocket the channel
// uses, behind a plain interface, so that the program can keep Qt
// WebSockets in a module loaded with the first connection rather than at
// every start. The events come on the GUI thread, as Qt's signals do.
class WebSocketLink
{
public:
    struct Events
    {
        std::function<void()> connected;
        std::function<void(const QString &)> text;
        std::function<void(const QByteArray &)> binary;
        std::function<void()> error;
        std::function<void()> disconnected;
    };

    virtual ~WebSocketLink() = default;

    virtual void open(const WebSocketTarget &target) = 0;
    virtual QString errorString() const = 0;
    // The code of the server's close frame; none when it sent none.
    virtual std::optional<int> closeCode() const = 0;
    virtual bool isConnected() const = 0;
    virtual void sendText(const QString &text) = 0;
    // No event is reported afterwards; the connection is dropped.
    virtual void abort() = 0;
    // Closes normally; no event is reported afterwards. The closing
    // handshake finishes on its own and the socket then goes (at the latest
    // with the application, should a server never answer), so the link may
    // be deleted at once.
    virtual void close() = 0;
};

using WebSocketLinkMaker = std::unique_ptr<WebSocketLink> (*)(WebSocketLink::Events events);
// Called by the socket's code as it loads.
void provideWebSocketLink(WebSocketLinkMaker maker);
// A link that reports to `events`; null where the socket's code could not
// be loaded.
std::unique_ptr<WebSocketLink> makeWebSocketLink(WebSocketLink::Events events);

}  // namespace quoven
