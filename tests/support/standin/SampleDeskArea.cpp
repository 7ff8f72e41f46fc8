/*
 * Keeps track of which PCs are registered for which account and sends frames to their open desk
 * sockets. Registering records a machine id under the signed-in account, and a socket stays open
 * only if the id in its path is registered for the account behind its token; unregistering forgets
 * the id and closes the matching sockets. All of this lives in one DeskAreaState, which the
 * functions called from outside find again through the store. With the demo switch on, each
 * registration also schedules a sample frame for a minute later.
 */
#include "SampleAreas.h"
#include "SampleDeskArea.h"
#include "SampleStore.h"
#include "StandInLog.h"
#include "StandInServer.h"
#include "WebSocketSession.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace quoven::standin {

namespace {

// The desk channel's close codes: the token is not (or no more) accepted;
// this PC is not registered for the account, or was unregistered.
constexpr int deskTokenRejectedCode = 4001;
constexpr int deskRevokedCode = 4003;

const QString deskTokenPrefix = QStringLiteral("desk:");

// Takes a version 4 UUID in lower-case hex, with dashes and without braces; the same id in
// capitals is refused. Registrations and socket paths are compared as plain text, so one spelling
// per PC matters.
bool isDeskMachineId(const QString &id)
{
    static const QRegularExpression deskIdPattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return deskIdPattern.match(id).hasMatch();
}

// What the desk area keeps: the registered PCs by account, the open desk
// sockets and the demo switch. A child of the store, found by its name.
class DeskAreaState : public QObject
{
public:
    // deskStateOf looks for exactly this name. The class has no Q_OBJECT, so the lookup cannot
    // tell it from other QObjects by type, and no other direct child of the store may use the
    // name.
    explicit DeskAreaState(SampleStore *store) : QObject(store) { setObjectName(QStringLiteral("deskArea")); }

    QHash<QString, QSet<QString>> machinesByAccount;  // account id -> machine ids
    // The pointers turn null when a session is destroyed, so each use checks for that first.
    QList<QPointer<WebSocketSession>> sockets;
    // The account found when the socket was accepted. The key is a raw pointer used for lookup,
    // and its entry is removed when the session is destroyed.
    QHash<WebSocketSession *, QString> socketAccount;
    bool demoToast = false;
};

// Null when the desk area was not installed on this store.
DeskAreaState *deskStateOf(SampleStore &store)
{
    return store.findChild<DeskAreaState *>(QStringLiteral("deskArea"), Qt::FindDirectChildrenOnly);
}

// The machine id of a registration body, checked as the server does.
std::optional<QString> deskMachineOf(const RecordedRequest &request, bool full)
{
    const QJsonObject body = request.json.toObject();
    const QString token = body.value(QStringLiteral("token")).toString();
    if (!token.startsWith(deskTokenPrefix))
        return std::nullopt;
    const QString id = token.mid(deskTokenPrefix.size());
    if (!isDeskMachineId(id))
        return std::nullopt;
    // Only registration asks for the platform and app as well; to unregister, the token alone is
    // enough.
    if (full
        && (body.value(QStringLiteral("platform")).toString() != u"windows"
            || body.value(QStringLiteral("app")).toString() != u"owner"))
        return std::nullopt;
    return id;
}

// Both the account and the machine id in the path must match, so the account's other PCs and the
// same PC under another account stay connected. Several sockets of one PC are all closed.
void closeDeskSocketsOf(DeskAreaState *state, const QString &accountId, const QString &machineId)
{
    for (const QPointer<WebSocketSession> &session : std::as_const(state->sockets)) {
        if (session && session->isOpen() && state->socketAccount.value(session) == accountId
            && session->path() == QStringLiteral("/ws/desk/") + machineId)
            session->close(deskRevokedCode, QStringLiteral("device unregistered"));
    }
}

void acceptDeskSocket(SampleStore *store, DeskAreaState *state, WebSocketSession *session)
{
    static const QString deskPrefix = QStringLiteral("/ws/desk/");
    if (!session->path().startsWith(deskPrefix))
        return;
    const QString machineId = session->path().mid(deskPrefix.size());
    // The token comes before the registration because the machine ids are kept by account. The
    // client can thus tell a rejected token (4001) from a PC that is not registered (4003).
    const std::optional<SampleStore::Account> account = store->accountOf(session->upgradeRequest());
    if (!account) {
        session->close(deskTokenRejectedCode, QStringLiteral("token rejected"));
        return;
    }
    if (!state->machinesByAccount.value(account->id).contains(machineId)) {
        session->close(deskRevokedCode, QStringLiteral("device not registered"));
        return;
    }
    // A null QPointer equals those of destroyed sessions, so this clears them out before the list
    // grows. Sessions that are closed but not yet destroyed stay in it and are skipped by isOpen.
    state->sockets.removeAll(QPointer<WebSocketSession>());
    state->sockets.append(session);
    state->socketAccount.insert(session, account->id);
    // With the state as context, the connection ends when the state is destroyed, so the lambda
    // cannot run on a dead one.
    QObject::connect(session, &QObject::destroyed, state, [state, session] { state->socketAccount.remove(session); });
}

}  // namespace

QJsonObject sampleDeskFrame()
{
    return QJsonObject{{QStringLiteral("title"), QStringLiteral("Đơn mới tại bàn 4")},
                       {QStringLiteral("body"), QStringLiteral("2 × Cà phê sữa đá, 1 × Bánh mì ốp la")},
                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), QStringLiteral("NEW_ORDER")},
                                                            {QStringLiteral("ref_id"), QStringLiteral("ord-demo-1")}}}};
}

// The frame goes to the open sockets of every account, not just one. Returns how many got it, 0
// also when the area is not installed.
int sendDeskFrame(SampleStore &store, const QJsonObject &frame)
{
    DeskAreaState *state = deskStateOf(store);
    if (!state)
        return 0;
    int sent = 0;
    for (const QPointer<WebSocketSession> &session : std::as_const(state->sockets)) {
        if (session && session->isOpen()) {
            session->sendJson(frame);
            ++sent;
        }
    }
    return sent;
}

void setDeskDemoToast(SampleStore &store, bool on)
{
    if (DeskAreaState *state = deskStateOf(store))
        state->demoToast = on;
}

// This PC's desk device: registration and unregistration for the signed-in
// account, and the desk socket "/ws/desk/{machine id}", which takes the
// access token as its bearer header only.
void installDeskArea(SampleStore &store)
{
    SampleStore *owner = &store;
    auto *state = new DeskAreaState(&store);
    // The request handlers hold this guarded pointer rather than the raw one: should the state be
    // gone before them, they answer 400 instead of touching it.
    QPointer<DeskAreaState> guard(state);
    store.on(QStringLiteral("POST"), QStringLiteral("/devices/register"), [owner, guard](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const std::optional<QString> machineId = deskMachineOf(request, true);
        if (!machineId || !guard)
            return Reply::refusal(400, QStringLiteral("INVALID_DEVICE"),
                                  {QStringLiteral("Máy này không hợp lệ."),
                                   QStringLiteral("This device is not valid.")});
        // A set, so registering the same PC again changes nothing; the account's entry is made on
        // its first registration.
        guard->machinesByAccount[account->id].insert(*machineId);
        // The switch is read at this moment, so turning it on later does nothing for PCs already
        // registered. The store is the timer's context: if it is destroyed within the 60 seconds,
        // the frame is dropped.
        if (guard->demoToast) {
            QTimer::singleShot(60 * 1000, owner, [owner] {
                const int sent = sendDeskFrame(*owner, sampleDeskFrame());
                qCInfo(lcStandIn, "[standin] sample desk toast sent to %d PC(s)", sent);
            });
        }
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/devices/register"), [owner, guard](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        const std::optional<QString> machineId = deskMachineOf(request, false);
        if (!machineId || !guard)
            return Reply::refusal(400, QStringLiteral("INVALID_DEVICE"),
                                  {QStringLiteral("Máy này không hợp lệ."),
                                   QStringLiteral("This device is not valid.")});
        // The id goes before the sockets are closed, so a PC that reconnects at once is turned
        // away with 4003. An id that was never registered gets the same empty reply.
        guard->machinesByAccount[account->id].remove(*machineId);
        closeDeskSocketsOf(guard, account->id, *machineId);
        return Reply::empty();
    });
    // Without a server there is nothing to take sockets from, so it has to be set on the store
    // before this runs; the two routes work either way.
    if (StandInServer *server = store.server()) {
        QObject::connect(server, &StandInServer::webSocketConnected, state,
                         [owner, state](WebSocketSession *session) { acceptDeskSocket(owner, state, session); });
    }
}

}  // namespace quoven::standin
