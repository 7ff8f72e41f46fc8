#pragma once

#include "PathPattern.h"
#include "RecordedRequest.h"
#include "Reply.h"

#include <functional>
#include <optional>
#include <vector>

namespace quoven::standin {

using Handler = std::function<Reply(const RecordedRequest &)>;

// The routes of one server. A route is a method ("*" for any) and a path
// pattern; it answers from its queue of replies first, then from its handler.
// A route made only by enqueue repeats its last queued reply.
class RouteTable {
public:
    void set(const QString &method, const QString &pattern, Handler handler);
    void enqueue(const QString &method, const QString &pattern, const QList<Reply> &replies);
    bool remove(const QString &method, const QString &pattern);
    void clear() { m_routes.clear(); }

    // The reply of the best matching route, with the request's pathParams
    // filled in; none when no route matches.
    std::optional<Reply> answer(RecordedRequest &request);

private:
    struct Route {
        QString method;
        PathPattern pattern;
        Handler handler;
        QList<Reply> queue;
        std::optional<Reply> lastQueued;
    };
    Route &routeFor(const QString &method, const QString &pattern);

    std::vector<Route> m_routes;
};

}  // namespace quoven::standin
