/*
 * Creates websocket links through a maker function that provideWebSocketLink puts into the
 * "quoven_websocket" module slot, and answers null when the slot yields no maker.
 */
#include "core/realtime/WebSocketLink.h"

#include "core/platform/ProgramModule.h"

namespace quoven {

namespace {

constinit ModuleSlot<WebSocketLinkMaker> webSocketLinkMaker("quoven_websocket");

}  // namespace

void provideWebSocketLink(WebSocketLinkMaker made)
{
    webSocketLinkMaker.fill(made);
}

std::unique_ptr<WebSocketLink> makeWebSocketLink(WebSocketLink::Events events)
{
    WebSocketLinkMaker make = webSocketLinkMaker.get();
    return make ? make(std::move(events)) : nullptr;
}

}  // namespace quoven
