#pragma once

#include "PathPattern.h"
#include "RecordedRequest.h"
#include "Reply.h"
#include "RouteTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace quoven::standin {

class HttpFront;
class WebSocketSession;

// A loopback HTTP and websocket server that speaks the service's protocol as
// far as each test scripts it: routes with canned replies or handlers, a
// record of every request, scripted faults, and websocket sessions the test
// drives frame by frame. Runs in the caller's event loop; nothing blocks.
//
// Unknown routes answer 404 {"error":{"code":"NOT_FOUND","message":…}}.
// Websocket upgrades are accepted for paths under "/ws/" unless refused by
// refuseUpgrades. Every answer goes out in the language the request asks
// for (Reply::inLanguageOf).
class StandInServer : public QObject {
    Q_OBJECT

public:
    explicit StandInServer(QObject *parent = nullptr);
    ~StandInServer() override;

    // Listens on 127.0.0.1; port 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;                       // "http://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const;   // baseUrl() + path
    QUrl webSocketUrl(const QString &pathAndQuery) const;  // "ws://127.0.0.1:<port>" + path

    // Makes the server unreachable: closes the listening socket and drops
    // every open connection (HTTP and websocket), so clients get "connection
    // refused" until resumeListening opens the same port again. While it
    // is stopped the port stays bound (not listening), so another process
    // asking for a free port cannot be handed this one meanwhile.
    void stopListening();
    bool resumeListening();
    bool isListening() const { return m_listening; }

    // Reads a body that parses as JSON as JSON whatever its Content-Type:
    // for the demo switches on loopback, which are typed by hand with
    // `curl -d '{…}'` (sent as a form).
    void readBodiesAsJson(bool on) { m_bodiesAsJson = on; }

    // Routes. The same method and pattern registered again replaces the
    // earlier reply or handler; queued replies stay queued.
    void on(const QString &method, const QString &pattern, const Reply &reply);
    void on(const QString &method, const QString &pattern, Handler handler);
    // Replies given in order to successive hits (for example 503, 503, 200).
    // Once they are used up the route's own reply answers, or, for a route
    // that has none, the last queued reply repeats.
    void enqueue(const QString &method, const QString &pattern, const QList<Reply> &replies);
    void removeRoute(const QString &method, const QString &pattern);
    void clearRoutes();

    // The next `count` HTTP requests (only those whose path matches
    // `pathPattern`, when one is given) get `reply` instead of their route's.
    void failNext(int count, const Reply &reply, const QString &pathPattern = {});
    void clearFaults();

    // Answers to requests whose path matches `pathPattern` are held back
    // until releaseHeldAnswers, however long the test takes: a check of
    // what the app shows while a request is out then reads that state for
    // sure, on a machine slow enough that a delayed answer would have landed
    // first. A held answer is not among answersPending (a settle meanwhile
    // does not wait for it); its connection is not idle.
    // With a `count`, only the next `count` answers on the path are held and
    // the later ones go out as usual: a late answer held while another
    // request on the same path (say with another query) gets its own.
    void holdAnswers(const QString &pathPattern, int count = -1);
    // Requests taken whose answers are held now.
    int answersHeld() const;
    // Lets every held answer go, in the order taken (each after its own
    // delay, if any), and holds no more.
    void releaseHeldAnswers();

    // Closes, in order, every connection that has carried a request and has
    // no answer on its way: what a server does to kept-alive connections
    // that lay idle too long.
    void closeIdleConnections();
    // The next `count` requests that arrive on a connection which already
    // carried one are not taken: the connection is reset at once and nothing
    // is recorded. This is how a client sees a server that closed a
    // kept-alive connection just as the client sent on it, before the client
    // could notice the close.
    void dropReusedConnections(int count);

    // Every request received, websocket upgrades included, oldest first.
    QList<RecordedRequest> requests() const { return m_requests; }
    // Answers on their way: taken requests whose reply waits out its delay
    // (those withheld for good with Fault::noReply do not count).
    int answersPending() const;
    // Those with this method whose path matches `pathPattern` (an exact path
    // or a pattern with {name} segments).
    QList<RecordedRequest> requestsTo(const QString &method, const QString &pathPattern) const;
    void clearRequests() { m_requests.clear(); }
    // Drops the record of the requests to exactly this path (a test's own
    // probes, which the checks should not see).
    void forgetRequestsTo(const QString &path);

    // Websocket upgrades on paths matching `pattern` are answered with
    // `reply` (for example Reply::error(401, "UNAUTHORIZED")) instead of the
    // 101, for the next `times` attempts (-1: until cleared). Later rules are
    // checked first. Delays do not apply to refusals.
    void refuseUpgrades(const QString &pattern, const Reply &reply, int times = -1);
    void clearUpgradeRules();
    // Upgrades on paths matching `pattern` are first shown to `check`: an
    // answer refuses the upgrade with it (a channel that needs a valid bearer
    // token answers 401 without one), none lets it through. Scripted refusals
    // above are checked before.
    using UpgradeCheck = std::function<std::optional<Reply>(const RecordedRequest &upgrade)>;
    void guardUpgrades(const QString &pattern, UpgradeCheck check);

    // Accepted websocket connections, oldest first (closed ones stay listed).
    QList<WebSocketSession *> webSockets() const;
    QList<WebSocketSession *> webSocketsTo(const QString &pathPattern) const;
    WebSocketSession *lastWebSocket() const;

signals:
    void requestReceived(const quoven::standin::RecordedRequest &request);
    void webSocketConnected(quoven::standin::WebSocketSession *session);

private:
    struct ScriptedFault {
        Reply reply;
        int remaining = 0;
        std::optional<PathPattern> only;
    };
    struct UpgradeRule {
        PathPattern pattern;
        Reply reply;
        int remaining = -1;
    };

    bool handle(const QHttpServerRequest &request, QTcpSocket *socket);
    bool handleUpgrade(RecordedRequest &recorded, QTcpSocket *socket);
    void takeWebSockets();
    Reply replyFor(RecordedRequest &recorded);
    void dispatch(QTcpSocket *socket, const Reply &reply, const RecordedRequest &request);
    struct Answer {
        QPointer<QTcpSocket> socket;
        Reply reply;
        bool keepAlive = true;
        bool headOnly = false;
    };
    void schedule(const Answer &answer);
    void record(const RecordedRequest &request);
    RecordedRequest recordOf(const QHttpServerRequest &request) const;

    HttpFront *m_front = nullptr;
    quint16 m_port = 0;
    bool m_listening = false;
    // Holds the port while stopped: bound, never listening.
    QTcpSocket *m_portHold = nullptr;
    bool m_bodiesAsJson = false;
    RouteTable m_routes;
    QList<ScriptedFault> m_faults;
    QList<UpgradeRule> m_upgradeRules;
    QList<std::pair<PathPattern, UpgradeCheck>> m_upgradeGuards;
    QList<RecordedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
    // Connections whose answer is delayed or withheld: not idle.
    QList<QPointer<QTcpSocket>> m_answering;
    // Of those, the ones whose answer will go out.
    QList<QPointer<QTcpSocket>> m_delayed;
    struct Hold {
        PathPattern pattern;
        int remaining = -1;  // answers it still holds; -1 for all
    };
    QList<Hold> m_holds;
    QList<Answer> m_held;
    int m_dropReused = 0;
    // Upgrade requests accepted but not yet turned into sessions, by the
    // client's port, which the websocket keeps.
    QHash<quint16, RecordedRequest> m_pendingUpgrades;
    QList<QPointer<WebSocketSession>> m_sessions;
};

}  // namespace quoven::standin
