#include "core/realtime/WebSocketLink.h"

#include "core/platform/ProgramModule.h"

namespace quoven {

namespace {

WebSocketLinkMaker &maker()
{
    static WebSocketLinkMaker provided = nullptr;
    return provided;
}

}  // namespace

void provideWebSocketLink(WebSocketLinkMaker made)
{
    maker() = made;
}

std::unique_ptr<WebSocketLink> makeWebSocketLink(WebSocketLink::Events events)
{
    // The library carries the socket's code and has provided it already.
    if (!maker())
        loadProgramModule(QStringLiteral("quoven_websocket"));
    return maker() ? maker()(std::move(events)) : nullptr;
}

}  // namespace quoven
