#pragma once

#include "core/realtime/RealtimeChannel.h"
#include "core/state/Providers.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace quoven {

// The websocket URL of a path under "/ws/": the API base URL with its
// "http" turned into "ws" (so https gives wss), then "/ws/", then `path`,
// which the caller encodes (encodePathSegment for an id). Never a token.
QUrl buildWebSocketUrl(const QString &path);

// Opens a channel to `url` with the access token as the bearer header of the
// upgrade request (and the tunnel header where the host needs it), without
// a ping interval or a connect time limit. The token never travels in the
// URL: a "token" query parameter found there is moved into the header.
// Returns at once; the channel reports readiness and failures later.
std::unique_ptr<RealtimeChannel> connectWebSocketWithBearer(const QUrl &url, const QString &token);

using WebSocketConnector = std::function<std::unique_ptr<RealtimeChannel>(const QUrl &url, const QString &token)>;

// The connector every socket of the app opens its channels with.
extern const Provider<WebSocketConnector> webSocketConnectorProvider;

}  // namespace quoven
