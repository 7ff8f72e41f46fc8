/*
 * Builds websocket addresses from the API base URL and opens channels whose access token goes in a
 * header. The provider at the end hands out the connecting function as a value, so sockets can be
 * given another connector.
 */
#include "core/realtime/WebSocketConnector.h"

#include "core/net/ApiBaseUrl.h"
#include "core/net/UrlTools.h"

#include <QUrlQuery>

namespace quoven {

QUrl buildWebSocketUrl(const QString &path)
{
    QString base = apiBaseUrl();
    if (base.startsWith(QLatin1String("http")))
        base.replace(0, 4, QStringLiteral("ws"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + QStringLiteral("/ws/") + path, QUrl::TolerantMode);
}

std::unique_ptr<RealtimeChannel> connectWebSocketWithBearer(const QUrl &url, const QString &token)
{
    QUrl target = url;
    QString bearer = token;
    if (target.hasQuery()) {
        QUrlQuery query(target);
        const QString fromUrl = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (bearer.isEmpty())
            bearer = fromUrl;
        // Removed even when the caller's own token won, so neither token stays in the address.
        query.removeAllQueryItems(QStringLiteral("token"));
        target.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    }

    WebSocketTarget upgrade{target, ngrokHeadersFor(target.toString())};
    if (!bearer.isEmpty())
        upgrade.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + bearer.toUtf8()});
    return std::make_unique<RealtimeChannel>(upgrade);
}

const Provider<WebSocketConnector> webSocketConnectorProvider(
    "webSocketConnector", [](Ref &) -> WebSocketConnector { return connectWebSocketWithBearer; },
    ProviderLifetime::keepAlive);

}  // namespace quoven
