/*
 * Answers scripted HTTP requests and websocket upgrades on loopback and keeps a record of them. A
 * plain request goes from handle through replyFor, where scripted faults win over routes, to
 * dispatch, which withholds, holds or schedules the answer; sendNow writes it later from a timer.
 * An upgrade goes through handleUpgrade, waits in m_pendingUpgrades and becomes a session in
 * takeWebSockets. Sockets are tracked by QPointer because clients can vanish at any time, so the
 * lists are purged of null entries as they are used. m_listening guards both paths while the
 * server is stopped.
 */
#include "StandInServer.h"

#include "HttpFront.h"
#include "HttpWire.h"
#include "MultipartParser.h"
#include "StandInLog.h"
#include "WebSocketSession.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <utility>

namespace quoven::standin {

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Parameters and case are ignored: "Application/Problem+JSON; charset=utf-8" is reduced to
// "application/problem+json" and counts as JSON. An empty header still splits into one empty
// piece, so first() has something to take.
bool isJsonType(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::refuse: return "refused";
    case Fault::dropMidBody: return "dropped mid-body";
    case Fault::noReply: return "left unanswered";
    case Fault::closeWithoutAnswer: return "closed unanswered";
    case Fault::none: break;
    }
    return "";
}

// What the server says to a path it has no route for.
Reply noSuchRoute()
{
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Máy chủ không có đường dẫn này."), QStringLiteral("The server has no such path.")});
}

// Carries out the connection faults or writes the message. abort() resets at once and discards
// what is buffered, while disconnectFromHost() lets pending bytes go out before it closes.
void sendNow(QTcpSocket *socket, const Reply &reply, bool keepAlive, bool headOnly)
{
    if (reply.fault == Fault::refuse) {
        socket->abort();
        return;
    }
    if (reply.fault == Fault::closeWithoutAnswer) {
        socket->disconnectFromHost();
        return;
    }
    // The head announces the full length but half the body follows, so the client sees a truncated
    // answer: an empty body becomes 256 filler bytes, of which 128 are sent. A status that allows
    // no body is changed to 200, as a client would otherwise expect none and find the answer
    // complete.
    if (reply.fault == Fault::dropMidBody) {
        const QByteArray body = reply.body.isEmpty() ? QByteArray(256, 'x') : reply.body;
        Reply claimed = reply;
        if (!HttpWire::statusHasBody(claimed.status))
            claimed.status = 200;
        socket->write(HttpWire::head(claimed, body.size(), false) + body.left(body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    // Head and body in one write: written apart, the body's segment can
    // wait behind the head's for the client's delayed acknowledgement
    // (tens of milliseconds on loopback), which every request would pay.
    socket->write(HttpWire::message(reply, keepAlive, headOnly));
    if (!keepAlive)
        socket->disconnectFromHost();
}

}  // namespace

StandInServer::StandInServer(QObject *parent) : QObject(parent)
{
    // Registered so that the signals' arguments can be carried in a QVariant or across a queued
    // connection.
    qRegisterMetaType<RecordedRequest>();
    qRegisterMetaType<WebSocketSession *>();
    m_front = new HttpFront([this](const QHttpServerRequest &request, QTcpSocket *socket) {
        return handle(request, socket);
    }, this);
    connect(m_front, &QAbstractHttpServer::newWebSocketConnection, this, &StandInServer::takeWebSockets);
}

// Sessions go before the front, while the server's members are still alive. A session that is
// already gone reads as null, which delete ignores.
StandInServer::~StandInServer()
{
    for (const auto &session : std::as_const(m_sessions))
        delete session.data();
    delete m_front;
}

// Keeps the port actually bound, which differs from the argument when that is 0. On failure m_port
// and m_listening are left as they were.
bool StandInServer::listen(quint16 port)
{
    const quint16 bound = m_front->listen(QHostAddress::LocalHost, port);
    if (bound == 0) {
        qCWarning(lcStandIn, "[standin] cannot listen on 127.0.0.1:%u", unsigned(port));
        return false;
    }
    m_port = bound;
    m_listening = true;
    return true;
}

QString StandInServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QUrl StandInServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

QUrl StandInServer::webSocketUrl(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_port) + pathAndQuery);
}

// The order matters: the flag falls first so that handle and takeWebSockets turn away what is
// already under way, then the listening sockets close so that a dropped client cannot reconnect,
// and then the open connections are aborted. Aborted websocket sessions stay in m_sessions.
void StandInServer::stopListening()
{
    m_listening = false;
    for (QTcpServer *server : m_front->servers())
        server->close();
    for (const auto &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
    m_sockets.clear();
    // Connections that are open but have not sent a request yet.
    for (QTcpSocket *socket : m_front->findChildren<QTcpSocket *>())
        socket->abort();
    for (const auto &session : std::as_const(m_sessions)) {
        if (session)
            session->abort();
    }
    // A bound socket that never listens refuses connections as a free port
    // does, and keeps the kernel from handing the port to anyone else. It
    // shares the address with the server's own socket so that listening
    // again never has to let go of the port first.
    if (!m_portHold && m_port != 0) {
        m_portHold = new QTcpSocket(this);
        if (!m_portHold->bind(QHostAddress::LocalHost, m_port,
                              QAbstractSocket::DontShareAddress | QAbstractSocket::ReuseAddressHint))
            qCWarning(lcStandIn, "[standin] cannot hold port %u while stopped", unsigned(m_port));
    }
    qCDebug(lcStandIn, "[standin] stopped listening on port %u", unsigned(m_port));
}

bool StandInServer::resumeListening()
{
    if (m_listening)
        return true;
    const auto releaseHold = [this] {
        delete m_portHold;
        m_portHold = nullptr;
    };
    // With no server object there was no earlier listen to resume, so this becomes a first listen;
    // m_port may then still be 0, which picks a free port.
    const QList<QTcpServer *> servers = m_front->servers();
    if (servers.isEmpty()) {
        releaseHold();
        return listen(m_port);
    }
    // Tried with the hold still in place, so that the port is not free for a moment in between.
    bool listening = servers.first()->listen(QHostAddress::LocalHost, m_port);
    if (!listening && m_portHold) {
        // A system that will not let the two sockets share the address:
        // let go of the port and take it straight back.
        releaseHold();
        listening = servers.first()->listen(QHostAddress::LocalHost, m_port);
    }
    // Runs on success and failure alike; after the fallback above the hold is already null and
    // this does nothing.
    releaseHold();
    if (!listening) {
        qCWarning(lcStandIn, "[standin] cannot listen again on port %u", unsigned(m_port));
        return false;
    }
    m_listening = true;
    return true;
}

void StandInServer::on(const QString &method, const QString &pattern, const Reply &reply)
{
    // A fixed reply is stored as a handler that returns its own copy, so both overloads register
    // the same kind of route.
    m_routes.set(method, pattern, [reply](const RecordedRequest &) { return reply; });
}

void StandInServer::on(const QString &method, const QString &pattern, Handler handler)
{
    m_routes.set(method, pattern, std::move(handler));
}

void StandInServer::enqueue(const QString &method, const QString &pattern, const QList<Reply> &replies)
{
    m_routes.enqueue(method, pattern, replies);
}

void StandInServer::removeRoute(const QString &method, const QString &pattern)
{
    m_routes.remove(method, pattern);
}

void StandInServer::clearRoutes()
{
    m_routes.clear();
}

void StandInServer::failNext(int count, const Reply &reply, const QString &pathPattern)
{
    // A fault stored with a count of 0 would still answer one request, because replyFor uses the
    // reply before it checks the count.
    if (count <= 0)
        return;
    ScriptedFault fault{reply, count, std::nullopt};
    if (!pathPattern.isEmpty())
        fault.only = PathPattern(pathPattern);
    m_faults.append(fault);
}

// Also calls off the resets left over from dropReusedConnections, which are counted apart from
// m_faults.
void StandInServer::clearFaults()
{
    m_faults.clear();
    m_dropReused = 0;
}

// A socket is in m_answering from dispatch until its timer fires, so connections with a delayed,
// held or withheld answer are spared here.
void StandInServer::closeIdleConnections()
{
    m_answering.removeAll(QPointer<QTcpSocket>());
    for (const auto &socket : std::as_const(m_sockets)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState && !m_answering.contains(socket))
            socket->disconnectFromHost();
    }
}

void StandInServer::dropReusedConnections(int count)
{
    m_dropReused = qMax(0, count);
}

QList<RecordedRequest> StandInServer::requestsTo(const QString &method, const QString &pathPattern) const
{
    // Matching uses the encoded path, as faults, holds and upgrade rules do; forgetRequestsTo
    // compares the decoded one.
    const PathPattern pattern(pathPattern);
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_requests) {
        if (request.method.compare(method, Qt::CaseInsensitive) == 0 && pattern.match(request.rawPath))
            found.append(request);
    }
    return found;
}

void StandInServer::refuseUpgrades(const QString &pattern, const Reply &reply, int times)
{
    // A stored 0 would not mean "none": handleUpgrade counts down positive values and would refuse
    // with such a rule until it is cleared.
    if (times == 0)
        return;
    m_upgradeRules.append(UpgradeRule{PathPattern(pattern), reply, times});
}

// Guards are tried in the order they were added, the reverse of the refusal rules, and
// clearUpgradeRules leaves them in place.
void StandInServer::guardUpgrades(const QString &pattern, UpgradeCheck check)
{
    m_upgradeGuards.append({PathPattern(pattern), std::move(check)});
}

void StandInServer::clearUpgradeRules()
{
    m_upgradeRules.clear();
}

QList<WebSocketSession *> StandInServer::webSockets() const
{
    QList<WebSocketSession *> sessions;
    for (const auto &session : m_sessions) {
        if (session)
            sessions.append(session.data());
    }
    return sessions;
}

QList<WebSocketSession *> StandInServer::webSocketsTo(const QString &pathPattern) const
{
    const PathPattern pattern(pathPattern);
    QList<WebSocketSession *> sessions;
    for (WebSocketSession *session : webSockets()) {
        if (pattern.match(session->upgradeRequest().rawPath))
            sessions.append(session);
    }
    return sessions;
}

// The newest session that still exists, even if its connection has closed; null when there is
// none.
WebSocketSession *StandInServer::lastWebSocket() const
{
    const QList<WebSocketSession *> sessions = webSockets();
    return sessions.isEmpty() ? nullptr : sessions.last();
}

// Turns Qt's request into the record that handlers, pattern matching and tests work on. A body
// that fails to parse as JSON is no error here: the raw bytes are kept and json is left unset.
RecordedRequest StandInServer::recordOf(const QHttpServerRequest &request) const
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    const QUrl url = request.url();
    // For "/items/a%2Fb" path reads "/items/a/b" while rawPath keeps "%2F", so an encoded slash
    // can still be told from a separator when patterns are matched.
    recorded.path = url.path(QUrl::FullyDecoded);
    recorded.rawPath = url.path(QUrl::FullyEncoded);
    // Web servers read an unencoded "+" in a query as a space; so does this
    // one, so a client that forgets to encode "+" is caught.
    QString rawQuery = url.query(QUrl::FullyEncoded);
    // "q=a+b" becomes "q=a%20b", while a properly encoded plus, "%2B", is untouched.
    rawQuery.replace(QLatin1Char('+'), QLatin1String("%20"));
    recorded.query = QUrlQuery(rawQuery);
    recorded.headers = request.headers();
    recorded.body = request.body();
    recorded.receivedAt = QDateTime::currentDateTimeUtc();
    recorded.webSocketUpgrade =
        recorded.header("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;

    const QByteArray contentType = recorded.header("Content-Type");
    // With m_bodiesAsJson on, this branch also takes a non-empty multipart body, which then is not
    // split into parts.
    if (isJsonType(contentType) || (m_bodiesAsJson && !recorded.body.isEmpty())) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(recorded.body, &error);
        if (error.error == QJsonParseError::NoError)
            recorded.json = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    } else if (const QByteArray boundary = MultipartParser::boundaryOf(contentType); !boundary.isEmpty()) {
        recorded.parts = MultipartParser::parse(recorded.body, boundary);
    }
    return recorded;
}

// Entry point for each request the front passes on. Requests turned away by the two checks at the
// top are not recorded.
bool StandInServer::handle(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (!m_listening) {
        // A connection that slipped in before the listening socket closed.
        socket->abort();
        return false;
    }
    // A socket already listed has carried a request before, which is what makes the connection a
    // reused one. Dead entries read as null, so a new socket at a recycled address is not mistaken
    // for an old one.
    m_sockets.removeAll(QPointer<QTcpSocket>());
    if (m_sockets.contains(socket)) {
        if (m_dropReused > 0) {
            --m_dropReused;
            qCDebug(lcStandIn, "[standin] request on a reused connection dropped unread");
            socket->abort();
            return true;
        }
    } else {
        m_sockets.append(socket);
    }

    RecordedRequest recorded = recordOf(request);
    if (recorded.webSocketUpgrade)
        return handleUpgrade(recorded, socket);

    const Reply reply = replyFor(recorded).inLanguageOf(recorded);
    // The answer is written from the event loop at the earliest, so the request is in m_requests
    // before its client can have the reply.
    dispatch(socket, reply, recorded);
    record(recorded);
    return true;
}

// Checks refusal rules from newest to oldest, then guards, then the "/ws/" prefix; the first
// refusal ends it. True means the upgrade was accepted, false that it was refused. Either way the
// request is recorded.
bool StandInServer::handleUpgrade(RecordedRequest &recorded, QTcpSocket *socket)
{
    for (qsizetype i = m_upgradeRules.size() - 1; i >= 0; --i) {
        UpgradeRule &rule = m_upgradeRules[i];
        if (!rule.pattern.match(recorded.rawPath))
            continue;
        // Copied out before the countdown, since removeAt destroys the rule that the reference
        // points to. With times 2, the first refusal leaves 1 and the second reaches 0 and removes
        // the rule; -1 is not counted down.
        const Reply reply = rule.reply.inLanguageOf(recorded);
        if (rule.remaining > 0 && --rule.remaining == 0)
            m_upgradeRules.removeAt(i);
        qCDebug(lcStandIn, "[standin] websocket upgrade %s refused with %d", qPrintable(recorded.path),
                reply.status);
        // Refusals skip dispatch, so they are sent at once, and a scripted fault of whatever kind
        // becomes a plain reset.
        if (reply.fault == Fault::none)
            sendNow(socket, reply, false, false);
        else
            socket->abort();
        record(recorded);
        return false;
    }
    for (const auto &[pattern, check] : std::as_const(m_upgradeGuards)) {
        if (!pattern.match(recorded.rawPath))
            continue;
        if (const std::optional<Reply> refusal = check(recorded)) {
            qCDebug(lcStandIn, "[standin] websocket upgrade %s refused with %d", qPrintable(recorded.path),
                    refusal->status);
            sendNow(socket, refusal->inLanguageOf(recorded), false, false);
            record(recorded);
            return false;
        }
    }
    if (!recorded.rawPath.startsWith(QLatin1String("/ws/"))) {
        sendNow(socket, noSuchRoute().inLanguageOf(recorded), false, false);
        record(recorded);
        return false;
    }
    // Stored under the client's port, the key by which takeWebSockets finds the request again once
    // the handshake is done.
    m_pendingUpgrades.insert(socket->peerPort(), recorded);
    record(recorded);
    return true;
}

void StandInServer::takeWebSockets()
{
    while (m_front->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_front->nextPendingWebSocketConnection();
        if (!socket)
            break;
        RecordedRequest upgrade = m_pendingUpgrades.take(socket->peerPort());
        // An empty method means no stored request was found, so a record is rebuilt from the
        // socket's URL; it has no headers filled in.
        if (upgrade.method.isEmpty()) {
            const QUrl url = socket->requestUrl();
            upgrade.method = QStringLiteral("GET");
            upgrade.path = url.path(QUrl::FullyDecoded);
            upgrade.rawPath = url.path(QUrl::FullyEncoded);
            upgrade.query = QUrlQuery(url);
            upgrade.webSocketUpgrade = true;
        }
        // The handshake can finish after stopListening; such a socket is dropped and its stored
        // request has already been taken out of the hash.
        if (!m_listening) {
            socket->abort();
            continue;
        }
        qCDebug(lcStandIn, "[standin] websocket %s open", qPrintable(upgrade.path));
        auto *session = new WebSocketSession(std::move(socket), upgrade, this);
        // Listed before the signal, so a slot that calls lastWebSocket gets this session.
        m_sessions.append(session);
        emit webSocketConnected(session);
    }
}

// The first fault in the list whose pattern fits answers, and it is used up even when the path has
// no route. Queued and fixed replies are not touched by a request that a fault answers.
Reply StandInServer::replyFor(RecordedRequest &recorded)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        ScriptedFault &fault = m_faults[i];
        if (fault.only && !fault.only->match(recorded.rawPath))
            continue;
        // A copy, because removing the used-up fault would leave a reference dangling.
        const Reply reply = fault.reply;
        if (--fault.remaining <= 0)
            m_faults.removeAt(i);
        return reply;
    }
    if (std::optional<Reply> reply = m_routes.answer(recorded))
        return *reply;
    return noSuchRoute();
}

// Decides when the answer goes out: not at all for noReply, on release for a held path, otherwise
// through schedule.
void StandInServer::dispatch(QTcpSocket *socket, const Reply &reply, const RecordedRequest &request)
{
    if (reply.fault == Fault::none)
        qCDebug(lcStandIn, "[standin] %s %s -> %d", qPrintable(request.method), qPrintable(request.path),
                reply.status);
    else
        qCDebug(lcStandIn, "[standin] %s %s %s", qPrintable(request.method), qPrintable(request.path),
                faultName(reply.fault));
    QPointer<QTcpSocket> guard(socket);
    m_answering.removeAll(QPointer<QTcpSocket>());
    m_answering.append(guard);
    // The socket has joined m_answering but not m_delayed, so the connection counts as busy while
    // answersPending does not wait for it.
    if (reply.fault == Fault::noReply)
        return;
    const Answer answer{guard, reply, request.header("Connection").toLower() != "close",
                        request.method == QLatin1String("HEAD")};
    // The first hold with room takes the answer. A hold counted down to 0 stays in the list and is
    // passed over until releaseHeldAnswers clears it; -1 is not counted down.
    for (Hold &hold : m_holds) {
        if (hold.remaining != 0 && hold.pattern.match(request.rawPath)) {
            qCDebug(lcStandIn, "[standin] %s %s held", qPrintable(request.method), qPrintable(request.path));
            if (hold.remaining > 0)
                --hold.remaining;
            m_held.append(answer);
            return;
        }
    }
    schedule(answer);
}

// Reached from dispatch and from releaseHeldAnswers. In the second case the client may have left
// meanwhile, and the null socket ends it here.
void StandInServer::schedule(const Answer &answer)
{
    const QPointer<QTcpSocket> guard = answer.socket;
    if (!guard)
        return;
    m_delayed.removeAll(QPointer<QTcpSocket>());
    m_delayed.append(guard);
    // Always through the event loop, even without a delay, so that nothing is
    // written while Qt is still inside its read handler. A precise timer: a
    // coarse one may answer up to 5 % before the delay is over.
    QTimer::singleShot(qMax(0, answer.reply.delayMs), Qt::PreciseTimer, guard.data(),
                       [self = QPointer<StandInServer>(this), answer] {
        // The socket is the timer's context, so this does not run once it is destroyed; its null
        // entries are purged later. The server is checked separately before its lists are touched.
        // The entries go before the write, and the state check covers a client that disconnected
        // during the delay.
        const QPointer<QTcpSocket> &guard = answer.socket;
        if (self) {
            self->m_answering.removeOne(guard);
            self->m_delayed.removeOne(guard);
        }
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            sendNow(guard, answer.reply, answer.keepAlive, answer.headOnly);
    });
}

// Any negative count is stored as -1. A count of 0 adds a hold that catches nothing.
void StandInServer::holdAnswers(const QString &pathPattern, int count)
{
    m_holds.append(Hold{PathPattern(pathPattern), count < 0 ? -1 : count});
}

int StandInServer::answersHeld() const
{
    // Held answers whose socket is gone stay in m_held but are not counted.
    return int(std::count_if(m_held.cbegin(), m_held.cend(), [](const Answer &a) { return !a.socket.isNull(); }));
}

// Holds are cleared and the list is emptied before anything is scheduled, so the loop works on its
// own copy. An answer with a delay of 200 ms goes out 200 ms after the release, not after the
// request.
void StandInServer::releaseHeldAnswers()
{
    m_holds.clear();
    const QList<Answer> held = std::exchange(m_held, {});
    for (const Answer &answer : held)
        schedule(answer);
}

void StandInServer::forgetRequestsTo(const QString &path)
{
    m_requests.removeIf([&path](const RecordedRequest &r) { return r.path == path; });
}

// Sockets that died while waiting read as null and are left out, so a wait for 0 is not stuck on a
// client that went away.
int StandInServer::answersPending() const
{
    int pending = 0;
    for (const QPointer<QTcpSocket> &socket : m_delayed)
        pending += socket ? 1 : 0;
    return pending;
}

// Appends before it emits, so a slot finds the request in requests().
void StandInServer::record(const RecordedRequest &request)
{
    m_requests.append(request);
    // A copy: a test's slot may clear the record while it looks at this one.
    const RecordedRequest copy = request;
    emit requestReceived(copy);
}

}  // namespace quoven::standin
