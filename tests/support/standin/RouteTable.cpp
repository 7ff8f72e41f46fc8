/*
 * Keeps routes in registration order and answers a request from the best match. set and enqueue
 * share one route per upper-cased method and pattern text, so replies queued on a route with a
 * handler are used up first and the handler then takes over again. answer changes state: it takes
 * replies off the queue and fills in the request's pathParams.
 */
#include "RouteTable.h"

namespace quoven::standin {

// The reference points into a vector, so it holds only until a route is added or removed; callers
// use it at once.
RouteTable::Route &RouteTable::routeFor(const QString &method, const QString &pattern)
{
    const QString upper = method.toUpper();
    for (Route &route : m_routes) {
        if (route.method == upper && route.pattern.text() == pattern)
            return route;
    }
    m_routes.push_back(Route{upper, PathPattern(pattern), {}, {}, std::nullopt});
    return m_routes.back();
}

void RouteTable::set(const QString &method, const QString &pattern, Handler handler)
{
    routeFor(method, pattern).handler = std::move(handler);
}

void RouteTable::enqueue(const QString &method, const QString &pattern, const QList<Reply> &replies)
{
    routeFor(method, pattern).queue.append(replies);
}

bool RouteTable::remove(const QString &method, const QString &pattern)
{
    const QString upper = method.toUpper();
    for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
        if (it->method == upper && it->pattern.text() == pattern) {
            m_routes.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<Reply> RouteTable::answer(RecordedRequest &request)
{
    Route *best = nullptr;
    QHash<QString, QString> bestParams;
    for (Route &route : m_routes) {
        if (route.method != QLatin1String("*") && route.method != request.method)
            continue;
        auto params = route.pattern.match(request.rawPath);
        if (!params)
            continue;
        // Ties go to the route registered last.
        if (!best || route.pattern.specificity() >= best->pattern.specificity()) {
            best = &route;
            bestParams = *params;
        }
    }
    if (!best)
        return std::nullopt;
    // Must happen before the handler runs, since handlers read these values through param().
    request.pathParams = bestParams;

    if (!best->queue.isEmpty()) {
        Reply next = best->queue.takeFirst();
        // Serves a route without a handler: with A and B queued, its hits give A, B, B, B.
        best->lastQueued = next;
        return next;
    }
    if (best->handler) {
        // A copy: the handler may change the routes while it runs.
        const Handler handler = best->handler;
        return handler(request);
    }
    if (best->lastQueued)
        return best->lastQueued;
    return std::nullopt;
}

}  // namespace quoven::standin
