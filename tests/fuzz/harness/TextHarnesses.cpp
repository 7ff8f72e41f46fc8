// Texts that arrive from outside the app: a toast's payload (the route it
// opens), the loopback listener's HTTP requests, and tokens.

#include "FuzzTargets.h"

#include "auth/LoopbackListener.h"
#include "core/net/Jwt.h"
#include "core/router/NavCatalogue.h"
#include "core/router/RouteGuards.h"
#include "core/session/TokenStore.h"
#include "desktop/LocalNotifier.h"

#include <QString>

namespace quoven::fuzz {

void fuzzToastRoutes(QByteArrayView bytes)
{
    // Bytes that are not valid UTF-8 become replacement characters here, so any input yields a
    // text to try.
    const QString route = QString::fromUtf8(bytes);
    // The lookup and the permission check run only on a route that isToastRoute accepts.
    expectDocumentedResult([&] {
        if (isToastRoute(route)) {
            (void)navEntryFor(route);
            (void)canOpenRoute(route, QStringLiteral("MANAGER"), {QStringLiteral("orders")});
        }
    });
    // Outside that gate, so refused routes reach the id as well.
    expectDocumentedResult([&] { (void)toastIdFor(route, route, route); });
}

void fuzzLoopbackRequests(QByteArrayView bytes)
{
    // The parser gets the raw bytes, undecoded; the queries are read only when it returns a
    // request.
    expectDocumentedResult([&] {
        if (const auto request = LoopbackListener::parseRequest(bytes.toByteArray())) {
            (void)request->queryValue(QStringLiteral("code"));
            (void)request->queryValue(QStringLiteral("state"));
        }
    });
}

void fuzzTokens(QByteArrayView bytes)
{
    const QString token = QString::fromUtf8(bytes);
    // Each claim has its own guard: a throw on "exp" still leaves "sub", "role" and "store_id" to
    // be read.
    for (const QString &claim : {QStringLiteral("exp"), QStringLiteral("sub"), QStringLiteral("role"),
                                 QStringLiteral("store_id")})
        expectDocumentedResult([&] { (void)readJwtClaim(token, claim); });
    expectDocumentedResult([&] { (void)TokenStore::tokenTimeClaim(token, QStringLiteral("exp")); });
    expectDocumentedResult([&] { (void)TokenStore::tokenTimeClaim(token, QStringLiteral("iat")); });
}

}  // namespace quoven::fuzz
